// The traits of enemy and ally kinds.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

namespace {

// The enemy kinds a unit calls as it enters, onto its own side; a count of 0 stands for
// the trait's `base`. Each newcomer passes the spawn event in its turn.
TraitHook<SpawnEvent> retinue(std::vector<std::pair<std::string, int>> kinds) {
    return [kinds = std::move(kinds)](RuleKit& k, SpawnEvent& e, const Held& h) {
        for (const auto& [key, count] : kinds) {
            const UnitType* kind = k.s.tables ? k.s.tables->enemy(key) : nullptr;  // a missing kind is logged
            if (!kind) continue;
            const int64_t n = count > 0 ? count : whole(h.base());
            for (int64_t i = 0; i < n; ++i) k.push(k.summon_kind(*kind, e.alliance, e.unit, h.name()));
        }
    };
}

}  // namespace

void add_unit_traits(TraitRegistry& r) {
    r.trait("DeathBreath")
        .on<AttackEvent>("DeathBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "death", "Curse", 50, 3, h.name()));
        });

    r.trait("DisgorgeFireSnake")
        .on<AttackEvent>("DisgorgeFireSnake", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon_enemy("fire_snake", e.attacker, h.name()));
        })
        .on<SpawnEvent>("DisgorgeFireSnake", by::unit, retinue({{"fire_snake", 2}}));

    r.trait("DisgorgeWretch")
        .on<AttackEvent>("DisgorgeWretch", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon_enemy("golden_wretch", e.attacker, h.name()));
        });

    r.trait("FireBreath")
        .on<AttackEvent>("FireBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 50, 3, h.name()));
        });

    r.trait("PsychicRetort")
        .on<AttackEvent>("PsychicRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 5 * h.level(), h.name()));
        });

    // The retinues: kinds called onto the caller's side as it enters.
    r.trait("FleshRetinue").on<SpawnEvent>("FleshRetinue", by::unit, retinue({{"dancing_flesh", 4}}));
    r.trait("Hobgang").on<SpawnEvent>("Hobgang", by::unit, retinue({{"hobgoblin", 2}}));
    r.trait("KingSummon").on<SpawnEvent>("KingSummon", by::unit, retinue({{"arbiter", 3}}));
    r.trait("Packmaster").on<SpawnEvent>("Packmaster", by::unit, retinue({{"hound", 0}}));
    r.trait("RatKing").on<SpawnEvent>("RatKing", by::unit, retinue({{"ratman_phalangite", 5}}));
    r.trait("Slaghmaster").on<SpawnEvent>("Slaghmaster", by::unit, retinue({{"slagh_skirmisher", 0}}));
    r.trait("SummonAcroserpents").on<SpawnEvent>("SummonAcroserpents", by::unit, retinue({{"acroserpent", 4}}));
    r.trait("SummonAgarites").on<SpawnEvent>("SummonAgarites", by::unit, retinue({{"agarite", 7}}));
    r.trait("SummonAstropedes").on<SpawnEvent>("SummonAstropedes", by::unit, retinue({{"astropede", 5}}));
    r.trait("SummonBloodGuard").on<SpawnEvent>("SummonBloodGuard", by::unit, retinue({{"BloodWretch", 10}}));
    r.trait("SummonBramble").on<SpawnEvent>("SummonBramble", by::unit, retinue({{"Bramble", 2}}));
    r.trait("SummonBrungles").on<SpawnEvent>("SummonBrungles", by::unit, retinue({{"Brungle", 4}}));
    r.trait("SummonBuds").on<SpawnEvent>("SummonBuds", by::unit, retinue({{"GlimmeringBud", 3}}));
    r.trait("SummonBurningBody").on<SpawnEvent>("SummonBurningBody", by::unit, retinue({{"BurningBody", 2}}));
    r.trait("SummonCrestGuard").on<SpawnEvent>("SummonCrestGuard", by::unit, retinue({{"FeyBlueCrest", 1}, {"FeyRedCrest", 1}}));
    r.trait("SummonEldite").on<SpawnEvent>("SummonEldite", by::unit, retinue({{"Eldite", 2}}));
    r.trait("SummonFerod").on<SpawnEvent>("SummonFerod", by::unit, retinue({{"Fera", 6}}));
    r.trait("SummonGehen").on<SpawnEvent>("SummonGehen", by::unit, retinue({{"Gehen", 2}}));
    r.trait("SummonGiliot").on<SpawnEvent>("SummonGiliot", by::unit, retinue({{"gore_idol", 1}, {"giliot", 3}}));
    r.trait("SummonGoldDemons").on<SpawnEvent>("SummonGoldDemons", by::unit, retinue({{"demongold", 3}}));
    r.trait("SummonGranga").on<SpawnEvent>("SummonGranga", by::unit, retinue({{"GrangaGutSpiller", 1}, {"GrangaRadiant", 1}}));
    r.trait("SummonIcePriests").on<SpawnEvent>("SummonIcePriests", by::unit, retinue({{"icepriest", 5}}));
    r.trait("SummonImps").on<SpawnEvent>("SummonImps", by::unit, retinue({{"impred", 9}}));
    r.trait("SummonIrga").on<SpawnEvent>("SummonIrga", by::unit, retinue({{"irga_guard", 3}}));
    r.trait("SummonKiggak").on<SpawnEvent>("SummonKiggak", by::unit, retinue({{"Kiggak", 2}}));
    r.trait("SummonMaskedZealot").on<SpawnEvent>("SummonMaskedZealot", by::unit, retinue({{"MaskedZealot", 2}}));
    r.trait("SummonMindPalms").on<SpawnEvent>("SummonMindPalms", by::unit, retinue({{"MindPalm", 3}}));
    r.trait("SummonMouth").on<SpawnEvent>("SummonMouth", by::unit, retinue({{"gibbousmouth", 6}}));
    r.trait("SummonOrchidWretch").on<SpawnEvent>("SummonOrchidWretch", by::unit, retinue({{"orchidwretch", 3}}));
    r.trait("SummonRatArchers").on<SpawnEvent>("SummonRatArchers", by::unit, retinue({{"ratman_archer", 2}}));
    r.trait("SummonRukThralls").on<SpawnEvent>("SummonRukThralls", by::unit, retinue({{"RukThrall", 10}}));
    r.trait("SummonScouts").on<SpawnEvent>("SummonScouts", by::unit, retinue({{"fey_scout", 4}}));
    r.trait("SummonSebek").on<SpawnEvent>("SummonSebek", by::unit, retinue({{"sebek_warrior", 1}}));
    r.trait("SummonSebekPriest").on<SpawnEvent>("SummonSebekPriest", by::unit, retinue({{"sebek_priest", 1}}));
    r.trait("SummonSkinPriest").on<SpawnEvent>("SummonSkinPriest", by::unit, retinue({{"skin_priest", 1}}));
    r.trait("SummonSurtmirs").on<SpawnEvent>("SummonSurtmirs", by::unit, retinue({{"surtmir", 3}}));
    r.trait("SummonThunderPriest").on<SpawnEvent>("SummonThunderPriest", by::unit, retinue({{"thunder_priest", 2}}));
    r.trait("SummonUmbralith").on<SpawnEvent>("SummonUmbralith", by::unit, retinue({{"umbralith", 4}}));
    r.trait("SummonZahrat").on<SpawnEvent>("SummonZahrat", by::unit, retinue({{"Zahrat", 2}}));
    r.trait("SummonZealots").on<SpawnEvent>("SummonZealots", by::unit, retinue({{"moroidzealot", 6}}));
    r.trait("VariAstropede").on<SpawnEvent>("VariAstropede", by::unit, retinue({{"astropede", 2}}));
    r.trait("VariOkokorpus").on<SpawnEvent>("VariOkokorpus", by::unit, retinue({{"okokorpus", 1}}));
    r.trait("VariOkopod").on<SpawnEvent>("VariOkopod", by::unit, retinue({{"okopod", 3}}));
    r.trait("VariOkopodBeast").on<SpawnEvent>("VariOkopodBeast", by::unit, retinue({{"okopod", 3}}));
    r.trait("VariTaggla").on<SpawnEvent>("VariTaggla", by::unit, retinue({{"taggla", 2}}));
}

}  // namespace quelm
