// A unit's game-turn rows: chants, auras, summoners, pulses and self-heals. Every row only
// queues records; numbers are read now, when the turn runs.
#include "rules/rows_turn.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/buff_queries.h"
#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/tile.h"
#include "core/world_state.h"
#include "rules/rule_kit.h"

namespace quelm {

namespace {

using Row = std::function<void(RuleKit&, Unit&, const TraitMap&)>;

bool foes_present(const RuleKit& k) { return !k.enemies().empty(); }

// "Level times": a fractional level still counts its last part, as the other repeat counts do.
template <class F>
void times(double n, F f) {
    // Counting in doubles makes a started part count: 2.5 gives the steps 0, 1 and 2, so three
    // calls. Zero or less gives none, and the second test stops a huge value at 1000 calls.
    for (double i = 0; i < n && i < 1000; ++i) f();
}

// The clamp happens in 64 bits before the narrowing, so a very large level cannot overflow the
// int, and a negative one becomes range 0.
int range_of(double v) { return static_cast<int>(std::clamp<int64_t>(whole(v), 0, 1000)); }

// The unit is both the target and the caster of the damage.
void self_damage(RuleKit& k, Unit& u, double d, const char* type, const char* sprite, const std::string& msg) {
    k.push(k.damage_on(u, &u, d, type, sprite, msg));
}

// Naming the unit as its own source matters later: the buff rows look up the source's traits, and
// the hand_on rule acts only when source and target are the same unit.
void buff_self(RuleKit& k, Unit& u, const std::string& title, double duration, const std::string& msg) {
    k.push(k.buff_on(title, u, u, duration, msg));
}

// Queues one record per summoned unit, not one record with a number. A level of 1.5 therefore
// summons two.
void summon_ally(RuleKit& k, Unit& u, const std::string& key, double n, const std::string& msg, bool random = false) {
    times(n, [&] { k.push(k.summon(key, u, msg, random)); });
}

// The side is fixed to the enemy whoever holds the trait. The kind is looked up once before the
// loop, and an unknown key or missing tables queue nothing.
void summon_enemy(RuleKit& k, Unit& u, const std::string& key, double n, const std::string& msg,
                  bool random = false) {
    const UnitType* kind = k.s.tables ? k.s.tables->enemy(key) : nullptr;
    if (!kind) return;
    times(n, [&] { k.push(k.summon_kind(*kind, "enemy", u, msg, random)); });
}

// The list names the handler reads: the holder's own side or the side it fights.
std::string own_list(const RuleKit& k, const Unit& u) { return k.in_allies(u) ? "Allies" : "Enemies"; }
// Tests membership of the enemy list and is not simply the reverse of own_list. A unit in neither
// list gets "Enemies" from both functions.
std::string opposing_list(const RuleKit& k, const Unit& u) { return k.in_enemies(u) ? "Allies" : "Enemies"; }

// Reuses the record for chosen targets, with a target count of 0, then renames it so that it works
// on tiles and uses the alliance to say whose units are meant. If no buff of that title can be
// copied, nothing is queued.
void buff_tiles(RuleKit& k, Unit& u, const std::string& sprite, int range, const std::string& alliance,
                const std::string& title, double duration, const std::string& msg) {
    auto b = k.buff_copy(title, u, u, duration);
    if (!b) return;
    Action a = k.buff_targets(u, *b, sprite, 0, range, false, msg);
    a.name = "buff_tiles_in_range";
    a.alliance = alliance;
    k.push(std::move(a));
}

// Affects a limited number of units in range on the side that allied selects, where buff_tiles
// covers the tiles. An unknown title is passed over in the same way.
void buff_some(RuleKit& k, Unit& u, const std::string& sprite, int targets, int range, bool allied,
               const std::string& title, double duration, const std::string& msg) {
    if (auto b = k.buff_copy(title, u, u, duration)) k.push(k.buff_targets(u, *b, sprite, targets, range, allied, msg));
}

// Takes the adjacent-attack record for its attacker and target count, then overrides hit, weapon
// and reach. An empty optional means a blow without a weapon.
void hits_around(RuleKit& k, Unit& u, double hit, const std::optional<Item>& weapon, int range, int targets,
                 const std::string& msg) {
    Action a = k.attack_adjacent(u, targets, msg);
    a.name = "hit_targets_range";
    a.hit = hit;
    a.weapon = weapon;
    a.effect_range = range;
    k.push(std::move(a));
}

Action healing(RuleKit& k, Unit& u, double amount, const std::string& msg) { return k.heal(amount, u, u, msg); }

// Adds up separate buffs of the same name: Dream 2 and Dream 3 give 5. Zero means the unit wears
// none.
int64_t sum_durations(const Unit& u, const std::string& name) {
    int64_t n = 0;
    for (const Buff& b : u.Buffs)
        if (b.name == name) n += b.duration;
    return n;
}

// Returns null when there is no level or the unit stands nowhere, and callers have to test for it
// before reading the ground.
const Tile* tile_of(RuleKit& k, const Unit& u) {
    Level* l = k.level();
    if (!l || u.residence.is_none()) return nullptr;
    return l->tile(u.residence.x, u.residence.y);
}

// A row that runs when the holder has `trait`, and for player rows only on the player.
void row(RuleTables& t, const char* trait, bool player_only, bool needs_foes,
         std::function<void(RuleKit&, Unit&, const Held&)> body) {
    // The trait is taken from the map handed to the row, so nothing is looked up again per row.
    // The checks run from the trait to the player test to the presence of foes, and any failure
    // ends the row. The trait pointer is kept, so it must be a literal or equally long-lived text.
    t.turn.push_back([trait, player_only, needs_foes, body = std::move(body)](RuleKit& k, Unit& u,
                                                                              const TraitMap& traits) {
        Held h = RuleKit::held_in(traits, trait);
        if (!h) return;
        if (player_only && !k.is_player(u)) return;
        if (needs_foes && !foes_present(k)) return;
        body(k, u, h);
    });
}

// Runs for a holder on either side, enemies included, so bodies registered through this must not
// assume that the unit is the player.
void any_row(RuleTables& t, const char* trait, bool needs_foes, std::function<void(RuleKit&, Unit&, const Held&)> b) {
    row(t, trait, false, needs_foes, std::move(b));
}
void player_row(RuleTables& t, const char* trait, bool needs_foes,
                std::function<void(RuleKit&, Unit&, const Held&)> b) {
    row(t, trait, true, needs_foes, std::move(b));
}

// Each turn, offers the buff with duration 3 to up to two units within range 2 on the side that is
// not the holder's. No foes are required for the row to run, and sprite and buff name may differ,
// as with Chill and Freeze.
void aura(RuleTables& t, const char* trait, const char* sprite, const char* buff) {
    any_row(t, trait, false, [sprite, buff](RuleKit& k, Unit& u, const Held& h) {
        buff_some(k, u, sprite, 2, 2, false, buff, 3, h.name());
    });
}

// Most chants share a pattern: an effect that grows with level, paid for with 25 self-damage. The
// cost is often pushed last and is then taken before the effect, since the queue takes the last
// record first.
void add_chants(RuleTables& t) {
    any_row(t, "BloodRetort", true, [](RuleKit& k, Unit& u, const Held& h) {
        summon_ally(k, u, "bleedingdead", h.level(), h.name());
        self_damage(k, u, 25, "blood", "Blood", h.name());
    });
    // At level 2 this queues two attacks and Inflame 10. In the queue's order the psychic cost
    // comes first, then the Inflame, then the attacks.
    any_row(t, "FrenziedChant", true, [](RuleKit& k, Unit& u, const Held& h) {
        times(h.level(), [&] { k.push(k.attack_adjacent(u, 1, h.name())); });
        buff_self(k, u, "Inflame", 5 * h.level(), "Frenzied Chant");
        self_damage(k, u, 25, "psychic", "Psychic", h.name());
    });
    any_row(t, "AuroraChant", true, [](RuleKit& k, Unit& u, const Held& h) {
        // Each Meditate strikes once per level for five times its duration: level 2 with Meditate
        // 6 gives two strikes of 30. The Meditate gained below is not yet worn, so it adds to the
        // damage from a later turn on.
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs)
            if (b.name == "Meditate")
                times(h.level(), [&] {
                    k.push(k.damage_closest(u, 5.0 * static_cast<double>(b.duration), "ice", "Bastral", h.name()));
                });
        self_damage(k, u, 25, "astral", "Bastral", h.name());
        buff_self(k, u, "Meditate", h.level(), "Aurora Chant");
    });
    any_row(t, "Plaguedrinking", true, [](RuleKit& k, Unit& u, const Held& h) {
        // A reference may no longer lead to a unit, so each lookup is tested. The holder is the
        // source of each Plague.
        for (UnitRef r : k.enemies())
            if (Unit* e = k.get(r)) k.push(k.buff_on("Plague", *e, u, 2 * h.level(), "Plague Chant"));
        self_damage(k, u, 25, "poison", "PoisonHit", h.name());
    });
    any_row(t, "ChannelDeath", true, [](RuleKit& k, Unit& u, const Held& h) {
        // Level sets both the reach and the strength: level 2 gives two blasts of 200 at range 2.
        const int range = range_of(h.level());
        k.push(k.damage_tiles(u, 100 * h.level(), "ice", "Ice", range, h.name()));
        k.push(k.damage_tiles(u, 100 * h.level(), "death", "Curse", range, h.name()));
        self_damage(k, u, 25, "ice", "Ice", h.name());
    });
    any_row(t, "LizardLord", true, [](RuleKit& k, Unit& u, const Held& h) {
        // The armour looked at is the player's, while the form goes to the holder of the trait.
        // One piece in all and a filled head slot together mean that only the head is covered.
        const Unit* p = k.player();
        if (!p || p->get_armor_list().size() != 1) return;
        if (!k.s.sheet || !k.s.sheet->armor_head) return;
        buff_self(k, u, "Lizardform", 2, h.name());
    });
    any_row(t, "Acid_Necklace", true, [](RuleKit& k, Unit& u, const Held& h) {
        // A wearer with Corrosion 5 queues 5 fire damage and another Corrosion 5, then the closing
        // Corrosion 5 below. The copy shields the loop from changes to the unit's list.
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs) {
            if (b.name != "Corrosion") continue;
            self_damage(k, u, static_cast<double>(b.duration), "fire", "Flame", h.name());
            buff_self(k, u, "Corrosion", static_cast<double>(b.duration), h.name());
        }
        // Sits outside the loop so that a wearer without Corrosion gets a first dose, which the
        // loop picks up on a later turn.
        buff_self(k, u, "Corrosion", 5, h.name());
    });
    any_row(t, "Yu", true, [](RuleKit& k, Unit& u, const Held& h) {
        buff_self(k, u, "Refraction", u.get_total_WIL(), h.name());
        // Renews the buffs the holder gave itself by a tenth of their duration, in whole numbers:
        // 35 gives 3, and anything below 10 gives 0. The Yu add-on among the buff rows then
        // lengthens each application by 5. The new Refraction is still queued and not part of this
        // list.
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs)
            if (b.source == u.self) buff_self(k, u, b.title, static_cast<double>(b.duration / 10), h.name());
    });
    any_row(t, "Hazar", true, [](RuleKit& k, Unit& u, const Held&) {
        // Lays the same acid as the floor-entry row of this trait in rows_hit.cpp, but with the
        // effect sprite set to "none", and follows the holder to its present tile.
        Action a;
        a.name = "change_tileset_in_area";
        a.tile_target = u.residence;
        a.tileset = "acid";
        a.effect_range = 3;
        a.effect_sprite = "none";
        k.push(std::move(a));
    });
}

void add_summoners(RuleTables& t) {
    any_row(t, "Gala", true, [](RuleKit& k, Unit& u, const Held& h) {
        // Keeps the number of priests down to one: the first non-player ally whose type is a
        // WarPriest ends the whole row, not just the loop. Allies that cannot be resolved or have
        // no type do not count.
        for (UnitRef r : k.allies()) {
            const Unit* a = k.get(r);
            if (!a || k.is_player(*a)) continue;
            if (const UnitType* kind = a->type(); kind && kind->title == "WarPriest") return;
        }
        summon_ally(k, u, "WarPriest", 1, h.name());
    });
    // These rows add to the enemy side, whoever holds the trait, and they run even when no foes
    // are left.
    any_row(t, "VariLapsi", false, [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "lapsi", 2, h.name()); });
    any_row(t, "VariGore", false,
            [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "gore_nymph", 1, h.name()); });
    any_row(t, "VariOkopod", false,
            [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "okopod", 1, h.name()); });
    any_row(t, "VariOkopodBeast", false,
            [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "okopod", 1, h.name()); });
    any_row(t, "VariOkokorpus", false,
            [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "okokorpus", 1, h.name()); });
    // One soldier per buff worn, harmful ones included: three buffs summon three, and none summon
    // nobody.
    any_row(t, "JadeBracers", true, [](RuleKit& k, Unit& u, const Held& h) {
        summon_ally(k, u, "JadeSoldier", static_cast<double>(u.Buffs.size()), h.name());
    });
    any_row(t, "RatBanner", true,
            [](RuleKit& k, Unit& u, const Held& h) { summon_ally(k, u, "ratman_flourisher", 1, h.name()); });
    any_row(t, "ProjectiveForce", false, [](RuleKit& k, Unit& u, const Held& h) {
        // The null weapon asks for the unit's figures without a weapon, for type and damage alike.
        // The record is an ordinary path strike until its name is changed to the delayed kind.
        const std::string type = u.get_DMG_type(nullptr);
        Action a = k.damage_path_range(u, u.get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 1, 99,
                                       h.name());
        a.name = "delayed_magic_damage_tiles_in_path_to_targets_in_range";
        k.push(std::move(a));
    });
    any_row(t, "TealCharge", true,
            [](RuleKit& k, Unit& u, const Held& h) { buff_some(k, u, "Charge", 1, 3, true, "Charge", 5, h.name()); });
    // The tiles are buffed for the holder's own side, so an enemy with this trait charges other
    // enemies. The holder then gets a separate, longer Charge of its own.
    any_row(t, "AuraCharge", true, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Charge", 3, own_list(k, u), "Charge", 2, h.name());
        buff_self(k, u, "Charge", 3, h.name());
    });
    any_row(t, "AuraInflame", true, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Inflame", 2, own_list(k, u), "Inflame", 3, h.name());
        buff_self(k, u, "Inflame", 3, h.name());
    });
    any_row(t, "Fawdaa", true, [](RuleKit& k, Unit& u, const Held& h) { k.push(k.teleport_random(u, h.name())); });
    // Dreams strike from the buff itself, whatever traits the dreamer has.
    t.turn.push_back([](RuleKit& k, Unit& u, const TraitMap&) {
        // Each Dream strikes the closest target twice, once psychic and once ice: a duration of 4
        // gives 40 of each. The buffs are copied before anything is queued.
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs) {
            if (b.name != "Dream") continue;
            const double d = 10.0 * static_cast<double>(b.duration);
            k.push(k.damage_closest(u, d, "psychic", "Psychic", "Dream"));
            k.push(k.damage_closest(u, d, "ice", "Ice", "Dream"));
        }
    });
    any_row(t, "Mehtar", false, [](RuleKit& k, Unit& u, const Held& h) {
        // One round plus one per point of Dream, at most five: a total of 3 gives four rounds, a
        // total of 9 still five. Each round adds a Dream of 1, so the count tends to grow from
        // turn to turn.
        const int64_t count = std::min<int64_t>(5, 1 + sum_durations(u, "Dream"));
        // Read once before the loop. Without foes the blows are left out, but the phantasms and
        // the Dream still come.
        const bool foes = foes_present(k);
        for (int64_t i = 0; i < count; ++i) {
            if (foes) hits_around(k, u, 10, u.weapon_main, 4, 1, h.name());
            summon_ally(k, u, "phantasm", 1, h.name(), true);
            buff_self(k, u, "Dream", 1, h.name());
        }
    });
    // A Wisp for each point of Treeform, counted per buff and capped at 30, so a very long form
    // cannot flood the level in one turn.
    player_row(t, "Arborus", false, [](RuleKit& k, Unit& u, const Held& h) {
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs)
            if (b.name == "Treeform")
                summon_ally(k, u, "Wisp", static_cast<double>(std::min<int64_t>(b.duration, 30)), h.name());
    });
    player_row(t, "MassMind", false, [](RuleKit& k, Unit& u, const Held& h) {
        summon_ally(k, u, "GlintingBlade", h.level(), h.name());
        // The ally count is taken now, before the blades queued above exist: level 2 with three
        // allies gives 5 x 2 x 3 = 30, however many blades are on their way.
        const double d = 5 * h.level() * static_cast<double>(k.allies().size());
        k.push(k.damage_range(u, d, "psychic", "Psychic", 300, range_of(h.level()), h.name()));
    });
}

void add_player_pulses(RuleTables& t) {
    player_row(t, "Stormbringer", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_tiles(u, 100, "ice", "Ice", 4, h.name()));
        k.push(k.damage_tiles(u, 100, "lightning", "Zap", 4, h.name()));
    });
    player_row(t, "Exultite", true, [](RuleKit& k, Unit& u, const Held& h) {
        // Ten damage per point of Inflame worn: a total of 3 gives 30 fire and 30 blood. With
        // none, only the new Inflame is queued, which feeds the blasts of a later turn.
        const double d = 10.0 * static_cast<double>(sum_durations(u, "Inflame"));
        if (d > 0) {
            k.push(k.damage_tiles(u, d, "fire", "Flame", 3, h.name()));
            k.push(k.damage_tiles(u, d, "blood", "Blood", 3, h.name()));
        }
        buff_self(k, u, "Inflame", 2, h.name());
    });
    // Level counts twice, in damage and in reach: level 2 at weight 10 gives 5 x 2 x 10 = 100 at
    // range 2.
    player_row(t, "Frostpulse", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_tiles(u, 5 * h.level() * u.get_total_weight(), "ice", "Ice", range_of(h.level()), h.name()));
    });
    // Turns missing life into damage: 70 of 120 life at level 2 gives 50 x 2 = 100. At full life
    // the blast is still sent for 1.
    player_row(t, "GoreTide", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_tiles(u, std::max(1.0, (u.HP_max - u.HP) * h.level()), "blood", "Blood", 3, h.name()));
    });
    player_row(t, "Lash", false, [](RuleKit& k, Unit& u, const Held& h) {
        // One blow per entry in the allied list, made with the off-hand weapon, or with none if
        // that hand is empty. The size is read before the loop.
        const size_t n = k.allies().size();
        for (size_t i = 0; i < n; ++i) hits_around(k, u, 25, u.weapon_off, 3, 1, h.name());
    });
    player_row(t, "Doomsayer", false, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Doom", 3, opposing_list(k, u), "Doom", 15, h.name());
    });
    player_row(t, "Formus", true, [](RuleKit& k, Unit& u, const Held& h) {
        // The bounds of the roll have to follow the array: four names, so indexes 0 to 3. Change
        // both together. KingSummon and Secutor draw from their lists in the same way.
        static const char* const kinds[] = {"AntPoison", "AntFire", "AntBlood", "AntAstral"};
        summon_ally(k, u, kinds[k.roll(0, 3)], 1, h.name());
    });
    player_row(t, "Overgrowth", true, [](RuleKit& k, Unit& u, const Held& h) {
        for (UnitRef r : k.allies()) {
            Unit* a = k.get(r);
            if (!a || k.is_player(*a)) continue;
            // A plant is known by a tag that must match in full, colour markup included, so
            // rewording that tag in the unit data would silently end this bonus. Units without a
            // type are skipped.
            const UnitType* kind = a->type();
            if (!kind || std::find(kind->tags.begin(), kind->tags.end(), "[color=#00a000]Plant[/color]") ==
                             kind->tags.end())
                continue;
            Action b;
            b.name = "apply_bonus";
            b.msg = h.name();
            b.origin = u.self;
            b.target = a->self;
            b.bonus_type = "life";
            // Five percent of the ally's maximum life per level, never more than 1000: 300 life at
            // level 2 gives 30.
            b.amount = std::min(1000.0, 0.05 * h.level() * a->HP_max);
            k.push(std::move(b));
        }
        // The new units cannot share in this turn's bonus, because its targets were picked in the
        // loop above, before any of them existed.
        summon_ally(k, u, "Gisa", h.level(), h.name());
    });
    player_row(t, "EarthMage", true, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Entangle", 2, opposing_list(k, u), "Entangle", 5, h.name());
        summon_ally(k, u, "gorse", 2, h.name());
    });
    player_row(t, "Necromancer", true,
               [](RuleKit& k, Unit& u, const Held& h) { summon_ally(k, u, "skeleton", 2, h.name()); });
    player_row(t, "Gallus", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_tiles(u, u.get_total_weight(), "blunt", "Bash", 4, h.name()));
    });
    player_row(t, "Destroyer", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_tiles(u, 50, "death", "Curse", 99, h.name()));
        k.push(k.damage_tiles(u, 50, "astral", "Astral", 99, h.name()));
    });
    // Poise goes both to the holder's side over the tiles and to the holder by a record of its
    // own, each lasting five per level.
    player_row(t, "WarChant", true, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Poise", 3, own_list(k, u), "Poise", 5 * h.level(), h.name());
        buff_self(k, u, "Poise", 5 * h.level(), h.name());
    });
    player_row(t, "AmplifiedHealing", true,
               [](RuleKit& k, Unit& u, const Held& h) { k.push(healing(k, u, 50 * h.level(), h.name())); });
    player_row(t, "Geistform", true, [](RuleKit& k, Unit& u, const Held&) {
        // The trait does nothing by itself; it works through each Crystalform worn. A duration of
        // 4 heals the player for 4 and freezes each enemy for 4, at any distance.
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs) {
            if (b.name != "Crystalform") continue;
            const double d = static_cast<double>(b.duration);
            k.push(healing(k, u, d, "Crystalform"));
            for (UnitRef r : k.enemies())
                if (Unit* e = k.get(r)) k.push(k.buff_on("Freeze", *e, u, d, "Crystalform"));
        }
    });
}

void add_any_pulses(RuleTables& t) {
    any_row(t, "gorse", true, [](RuleKit& k, Unit& u, const Held& h) { k.push(healing(k, u, 0.25 * u.HP_max, h.name())); });
    // The Entangle spread here is what the Chuluma hit row in rows_hit.cpp turns into blood
    // damage. It lasts three per level and reaches at most two units.
    any_row(t, "Chuluma", false, [](RuleKit& k, Unit& u, const Held& h) {
        buff_some(k, u, "Entangle", 2, 3, false, "Entangle", 3 * h.level(), h.name());
    });
    any_row(t, "SummonBuds", false,
            [](RuleKit& k, Unit& u, const Held& h) { summon_enemy(k, u, "GlimmeringBud", 5, h.name()); });
    // Drawn on the game's generator so that one seed gives one game.
    any_row(t, "KingSummon", false, [](RuleKit& k, Unit& u, const Held& h) {
        static const char* const kinds[] = {"demongreen", "demonred", "demonwhite", "demongold", "demonviolet"};
        summon_enemy(k, u, kinds[k.roll(0, 4)], 1, h.name(), true);
    });
    any_row(t, "SikuApak", false, [](RuleKit& k, Unit& u, const Held& h) {
        buff_some(k, u, "Chill", 2, 3, false, "Freeze", 5 * h.level(), h.name());
    });
    // The side is chosen relative to the holder, so an enemy that burns scorches the player's
    // side.
    any_row(t, "Immolation", false, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Burn", 1, opposing_list(k, u), "Scorch", 10 * h.level(), h.name());
    });
    // Protection lasts a single point and is renewed each turn. The floor-entry row of the same
    // trait covers the time before the first turn.
    any_row(t, "Ihra", false, [](RuleKit& k, Unit& u, const Held& h) { buff_self(k, u, "Protection", 1, h.name()); });
    any_row(t, "Static", false, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.damage_path_range(u, 10, "lightning", "Zap", 1, 99, h.name()));
    });
    // Units standing nowhere (not yet placed) have no ground to be caught by.
    any_row(t, "Ninhurs", false, [](RuleKit& k, Unit& u, const Held& h) {
        // Distance to the holder plays no part: an enemy is caught wherever it stands on this
        // ground. The tiles are those laid by the Ninhurs floor-entry row.
        for (UnitRef r : k.enemies()) {
            Unit* e = k.get(r);
            const Tile* tile = e ? tile_of(k, *e) : nullptr;
            if (tile && tile->tileset == "ninhurs") k.push(k.buff_on("Entangle", *e, u, 10, h.name()));
        }
    });
    any_row(t, "IceShah", false, [](RuleKit& k, Unit& u, const Held& h) {
        for (UnitRef r : k.enemies()) {
            Unit* e = k.get(r);
            const Tile* tile = e ? tile_of(k, *e) : nullptr;
            if (!tile || tile->tileset != "iceshah") continue;
            // The ice damage is pushed after the Entangle and therefore strikes before it. Enemies
            // on other ground, or on none, were passed over above.
            k.push(k.buff_on("Entangle", *e, u, 5, h.name()));
            k.push(k.damage_on(*e, &u, 200, "ice", "Ice", h.name()));
        }
    });
    player_row(t, "Oozemancer", true, [](RuleKit& k, Unit& u, const Held& h) { summon_ally(k, u, "ooze", 1, h.name()); });
    player_row(t, "BloodMage", false, [](RuleKit& k, Unit& u, const Held& h) {
        buff_tiles(k, u, "Bleed", 3, opposing_list(k, u), "Bleed", 6, h.name());
    });
    player_row(t, "Warrior", false, [](RuleKit& k, Unit& u, const Held& h) { buff_self(k, u, "Poise", 7, h.name()); });
    player_row(t, "Secutor", true, [](RuleKit& k, Unit& u, const Held& h) {
        static const char* const kinds[] = {"Poise", "Evasion", "Inflame", "Anoint"};
        // The largest of the three attributes becomes the duration of the drawn buff: 12, 9 and 7
        // give 12.
        const double high = std::max({u.get_total_STR(), u.get_total_DEX(), u.get_total_WIL()});
        int64_t longest = 0;
        for (const Buff& b : u.Buffs) longest = std::max(longest, b.duration);
        buff_self(k, u, kinds[k.roll(0, 3)], high, h.name());
        // Heals for the longest single buff worn before this row's own is applied. A unit without
        // buffs has a longest of 0 and is not healed.
        if (longest > 0) k.push(healing(k, u, static_cast<double>(longest), h.name()));
    });
    player_row(t, "MasterRepulsion", false,
               [](RuleKit& k, Unit& u, const Held& h) { buff_self(k, u, "Repulsion", 10 * h.level(), h.name()); });
    // A flat 100 plus ten per point of DEX: DEX 8 heals 180.
    player_row(t, "Albaz", true, [](RuleKit& k, Unit& u, const Held& h) {
        k.push(healing(k, u, 100 + 10 * u.get_total_DEX(), h.name()));
    });
    player_row(t, "greenhead", true,
               [](RuleKit& k, Unit& u, const Held& h) { k.push(healing(k, u, 0.05 * u.HP_max, h.name())); });
    aura(t, "AuraFreeze", "Chill", "Freeze");
    // The strike at others is pushed last and so goes out before the holder takes its own 500,
    // which may well kill it.
    any_row(t, "Worshipper", false, [](RuleKit& k, Unit& u, const Held& h) {
        self_damage(k, u, 500, "astral", "Astral", h.name());
        k.push(k.damage_range(u, 500, "astral", "Astral", 1, 1, h.name()));
    });
    aura(t, "CorrosionAura", "Corrode", "Corrosion");
    aura(t, "DoomAura", "Doom", "Doom");
    aura(t, "EntangleAura", "Entangle", "Entangle");
    aura(t, "AuraScorch", "Burn", "Scorch");
    aura(t, "AuraSick", "Poison", "Sickness");
    aura(t, "AuraBleed", "Bleed", "Bleed");
}

// ---- Buff application ----

// One application as the rows see it. The stacked duration is fixed before any row runs.
struct Applying {
    // The references below point into the call in progress, so the record is valid only while the
    // buff rows of that one application run.
    RuleKit& k;
    // On a repeat, entry holds the duration already in place and in the part now arriving. Rows
    // lengthen in, not entry.
    Buff& entry;
    Buff& in;
    bool repeated;
    std::vector<std::string>& detail;
    // Source and target may each be null. A row must test tgt before using it, while src is
    // covered once source_has has succeeded.
    Unit* src;
    Unit* tgt;
    // Duration in place plus duration arriving, without any later add-on: 4 worn and 3 arriving
    // give 7 even if rows then lengthen the 3. Use this for the combined total and incoming() for
    // the arriving part.
    int64_t stacked;

    bool is(const char* name) const { return in.name == name; }
    // Gives an empty result without a source, so a filled one proves that src is not null. Many
    // rows below use *a.src on the strength of that.
    Held source_has(const char* trait) const { return src ? k.held(*src, trait) : Held{}; }
    bool target_has(const char* trait) const { return tgt && k.has(*tgt, trait); }
    // Reads the duration as it stands when the row runs, add-ons of earlier rows included. A row
    // that depends on it must therefore come after the rows that lengthen the buff.
    double incoming() const { return static_cast<double>(in.duration); }

    // Changes the arriving buff directly and notes the reason for the player, for instance the
    // holder's name followed by +3. It is the one helper here that alters the application; the
    // others queue separate records.
    void lengthen(const Held& h, double amount) {
        in.duration = whole(static_cast<double>(in.duration) + amount);
        detail.push_back(h.name() + " +" + whole_text(amount));
    }
    // The buff's source is the source of the current application, and without one nothing is
    // given. Such a buff is a new application, to which these rows apply in turn.
    void give(const char* title, Unit& to, double duration, const Held& h) {
        if (src) k.push(k.buff_on(title, to, *src, duration, h.name()));
    }
    // The target is taken by reference, so the calling row must have made sure that it exists. The
    // caster is passed as a pointer.
    void hit(Unit& on, Unit* caster, double d, const char* type, const char* sprite, const Held& h) {
        k.push(k.damage_on(on, caster, d, type, sprite, h.name()));
    }
    // Checks both ends itself, because a path needs a start and an end. The callers can therefore
    // leave out their own test of the target.
    void path_hit(double d, const char* type, const char* sprite, const Held& h) {
        if (!src || !tgt) return;
        Action a = k.damage_on(*tgt, src, d, type, sprite, h.name());
        a.name = "magic_damage_tiles_in_path";
        k.push(std::move(a));
    }
    // No target is set, as the ally is chosen when the record is carried out. An application
    // without a source leaves an empty origin.
    void bonus_random_ally(const char* type, double amount, const Held& h) {
        Action a;
        a.name = "apply_bonus_random_ally";
        a.msg = h.name();
        a.origin = src ? src->self : UnitRef{};
        a.bonus_type = type;
        a.amount = amount;
        k.push(std::move(a));
    }
    void bonus(Unit& on, const char* type, double amount, const Held& h) {
        Action a;
        a.name = "apply_bonus";
        a.msg = h.name();
        a.origin = src ? src->self : UnitRef{};
        a.target = on.self;
        a.bonus_type = type;
        a.amount = amount;
        k.push(std::move(a));
    }
    // Matches on the full name, so renaming such a unit in the data would cut it off from the
    // rules that name it. No match gives an empty list, and the loops over it do nothing.
    std::vector<Unit*> allies_named(const char* name) const {
        std::vector<Unit*> out;
        for (UnitRef r : k.allies())
            if (Unit* a = k.get(r); a && a->get_name() == name) out.push_back(a);
        return out;
    }
};

using BuffRow = std::function<void(Applying&)>;

// The player in exactly one armour piece, and that piece on the head.
bool head_piece_only(RuleKit& k, const Unit* u) {
    // A null unit gives false, so callers may pass the source or the player untested. The sheet
    // belongs to the player, so other units are turned away before it is read.
    if (!u || !k.is_player(*u) || k.armour_pieces(*u) != 1) return false;
    return k.s.sheet && k.s.sheet->armor_head.has_value();
}

// Every buff row shares one record of the application, made by the first row.
void add_buff_rows(RuleTables& t) {
    // The rows are stored in the tables and outlive this function, so they share ownership of one
    // slot. The first row fills it, the last one empties it, and the rules registered in between
    // find it filled. Keep that first and last row in their places.
    auto now = std::make_shared<std::optional<Applying>>();
    t.buff.push_back([now](RuleKit& k, Buff& entry, Buff& in, bool repeated, std::vector<std::string>& detail) {
        Unit* tgt = k.get(in.target);
        Unit* src = k.get(in.source);
        // Computed before anything lengthens the buff, including the Amplification below, so later
        // rows agree on one total whatever their order.
        const int64_t stacked = repeated ? entry.duration + in.duration : in.duration;
        now->emplace(Applying{k, entry, in, repeated, detail, src, tgt, stacked});
        if (tgt) buff_queries::just_draw(*tgt, in, k.s.effects);
        // Only a first Paralysis sets the target's tick to 1.0; adding to one already worn leaves
        // the tick alone.
        if (tgt && in.name == "Paralysis" && !tgt->has_buff("Paralysis")) tgt->tick = 1.0;
        // From here on the row deals with Amplification alone. Leaving early is harmless to the
        // other rows, since the shared record has already been made.
        if (!src || src->object_type != "enemy" || !k.s.world) return;
        const int multi = CycleRules::get_multi(CycleRules::state(k.s));
        // After day 0 a multiplier above 1 is needed; on day 0 it is the land "dust" that counts.
        // A multiplier of 1 there rolls from 1 to 1 and adds exactly 1, while a multiplier of 3
        // adds 1 to 3.
        const bool amplified = k.s.world->day > 0 ? multi > 1 : k.s.world->land == "dust";
        // No multiplier at all (between floors) leaves nothing to roll.
        if (!amplified || multi < 1) return;
        const int64_t r = k.roll(1, multi);
        in.duration += r;
        detail.push_back("Amplification +" + std::to_string(r));
    });
    auto rule = [&t, now](BuffRow body) {
        // The stored row holds its body and the shared slot by value. Only the helper itself
        // refers to t, so it may be used inside this function but not kept beyond it.
        t.buff.push_back([now, body = std::move(body)](RuleKit&, Buff&, Buff&, bool, std::vector<std::string>&) {
            if (*now) body(**now);
        });
    };
    // A duration add-on of the source's trait for the named buffs (none: every buff).
    auto longer = [&rule](const char* trait, std::vector<std::string> buffs, std::function<double(Applying&, const Held&)> amount) {
        // The amount is worked out when the row runs, on a duration that earlier rows may already
        // have lengthened. It is asked for only after the source is known to hold the trait, so an
        // amount function may use a.src freely.
        rule([trait, buffs = std::move(buffs), amount = std::move(amount)](Applying& a) {
            if (!buffs.empty() && std::find(buffs.begin(), buffs.end(), a.in.name) == buffs.end()) return;
            if (Held h = a.source_has(trait)) a.lengthen(h, amount(a, h));
        });
    };
    auto fixed = [](double n) { return [n](Applying&, const Held&) { return n; }; };
    auto by_level = [](Applying&, const Held& h) { return h.level(); };

    // Adds half the duration, at most 100: 9 gains 4 and 300 gains 100. Standing first among the
    // add-ons, it halves the amplified duration but none of the flat bonuses below; moving it down
    // would make those grow too.
    longer("Priest", {}, [](Applying& a, const Held&) {
        return static_cast<double>(std::min<int64_t>(100, a.in.duration / 2));
    });
    longer("Warrior", {"Poise"}, fixed(3));
    longer("Arjana", {"Blind", "Freeze"}, [](Applying& a, const Held&) { return a.src->get_total_DEX(); });
    longer("Yu", {}, fixed(5));
    longer("Warlock", {"Inflame"}, fixed(2));
    longer("Ascetic", {"Meditate"}, fixed(1));
    // Not tied to a name: any buff that carries a form is lengthened by 1 if the source is a
    // Shapeshifter.
    rule([](Applying& a) {
        if (Held h = a.source_has("Shapeshifter"); h && a.in.form) a.lengthen(h, 1);
    });
    rule([](Applying& a) {
        Held h = a.source_has("PaintedLoincloth");
        if (!h || !a.in.form) return;
        // Bare skin lengthens the form: one armour piece adds 3, none add 4, and from four pieces
        // on nothing is added or noted.
        if (const int n = 4 - a.k.armour_pieces(*a.src); n > 0) a.lengthen(h, n);
    });
    // Counts the player's armour, whoever the source is. Without a player the full 4 is added.
    longer("BerserkerAxe", {"Berserk"}, [](Applying& a, const Held&) {
        const Unit* p = a.k.player();
        return 4.0 - (p ? a.k.armour_pieces(*p) : 0);
    });
    longer("ThunderMask", {"Charge"}, fixed(1));
    longer("Mask_Flame", {"Scorch"}, fixed(3));
    longer("Mask_Vine", {"Entangle"}, fixed(2));
    // The Repulsion add-ons are separate rows and add up: a source with Psychonaut, Mesmer and
    // MasterRepulsion at level 2 gains 3 + 3 + 2 = 8.
    longer("Psychonaut", {"Repulsion"}, fixed(3));
    longer("Mesmer", {"Repulsion"}, fixed(3));
    longer("MasterRepulsion", {"Repulsion"}, by_level);
    longer("helm_blue", {"Freeze", "Meditate"}, [](Applying& a, const Held&) { return a.src->get_total_inflex(); });
    longer("Mask_Acid", {"Corrosion"}, fixed(3));
    longer("BloodMask", {"Bleed"}, fixed(3));
    longer("SkullHelm", {"Doom"}, fixed(2));

    // 20, 21: a self-made buff handed on to one unit of a side.
    auto hand_on = [&rule](const char* trait, bool harmful, bool allied) {
        rule([trait, harmful, allied](Applying& a) {
            Held h = a.source_has(trait);
            // Applies only to a buff the unit put on itself, of the wanted kind, and not a form.
            // Buffs received from others are not passed on.
            if (!h || a.in.harmful != harmful || a.in.form || !a.tgt || a.tgt != a.src) return;
            // The copy is made to look like a fresh buff: source and target are the holder, the
            // message is dropped and the id set to 0. Its duration is taken from entry, not from
            // the arriving part.
            Buff copy = a.in;
            copy.target = copy.source = a.src->self;
            copy.duration = a.entry.duration;
            copy.msg.reset();
            copy.id = 0;
            a.k.push(a.k.buff_targets(*a.src, copy, a.in.animation, 1, 99, allied, h.name()));
        });
    };
    // Paragon shares its helpful buffs with one ally, and Torturer passes its harmful ones to one
    // opponent.
    hand_on("Paragon", false, true);
    hand_on("Torturer", true, false);
    rule([](Applying& a) {
        if (Held h = a.source_has("Snakeform"); h && a.is("Sickness")) a.give("Snakeform", *a.src, 2 * h.level(), h);
    });
    // 23, the "dreaming" charge, is raised by the router itself.
    rule([](Applying& a) {
        // The Sickness laid by the PoisonPalm hit row in rows_hit.cpp comes through here. Level 2
        // then deals 60 to the target and queues another 60 in range of the source.
        Held h = a.source_has("PoisonPalm");
        if (!h || !a.is("Sickness") || !a.tgt) return;
        a.hit(*a.tgt, a.src, 30 * h.level(), "poison", "PoisonHit", h);
        a.k.push(a.k.damage_range(*a.src, 30 * h.level(), "poison", "PoisonHit", 3, 1, h.name()));
    });
    // This Evasion goes to the source, where the Dianmai hit row turns it into pierce damage.
    rule([](Applying& a) {
        if (Held h = a.source_has("Dianmai"); h && a.is("Sickness")) a.give("Evasion", *a.src, 2, h);
    });
    // Uses the combined total: 4 worn and 3 arriving give 70 poison damage. path_hit does nothing
    // if either end is missing.
    rule([](Applying& a) {
        if (Held h = a.source_has("knifepoison"); h && a.is("Sickness"))
            a.path_hit(10.0 * static_cast<double>(a.stacked), "poison", "PoisonHit", h);
    });
    rule([](Applying& a) {
        // The trait is the player's, but any allied source sets it off, and the player is named as
        // the caster. A target with MasterEntangle is spared.
        Unit* p = a.k.player();
        if (!p || !a.is("Entangle") || !a.src || !a.tgt || !a.k.in_allies(*a.src)) return;
        Held h = a.k.held(*p, "Vinakinesis");
        if (!h || a.target_has("MasterEntangle")) return;
        a.hit(*a.tgt, p, 30 * h.level(), "poison", "PoisonHit", h);
    });
    rule([](Applying& a) {
        Held h = a.source_has("SummonRedDragon");
        if (!h || !a.is("Inflame")) return;
        // One ally drawn at random gains damage, and separately each ally of the given name gets a
        // heal record. The bonus is queued even when no such ally is present.
        a.bonus_random_ally("damage", 3 * h.level(), h);
        for (Unit* d : a.allies_named("Red Dragon")) a.k.push(a.k.heal(20 * h.level(), *a.src, *d, h.name()));
    });
    rule([](Applying& a) {
        Held h = a.source_has("SummonGrika");
        if (!h || !(a.is("Freeze") || a.is("Poise"))) return;
        a.bonus_random_ally("armor", 30 * h.level(), h);
        for (Unit* g : a.allies_named("Grika")) {
            a.bonus(*g, "damage", h.level(), h);
            a.k.push(a.k.heal(30 * h.level(), *a.src, *g, h.name()));
        }
    });
    // Kept ahead of the Daruq and Surtmir rows, which read incoming(): the Doom and Scorch they
    // give thus include this extension.
    longer("Parafrost", {"Freeze"}, by_level);
    rule([](Applying& a) {
        if (Held h = a.source_has("Daruq"); h && a.is("Freeze") && a.tgt) a.give("Doom", *a.tgt, a.incoming(), h);
    });
    rule([](Applying& a) {
        if (Held h = a.source_has("FrostKnight"); h && a.is("Freeze")) a.give("Poise", *a.src, 1, h);
    });
    // 33-37: frost damage spares a Parafrost target, and 34-37 a VoidMage one too.
    rule([](Applying& a) {
        Held h = a.source_has("Surtmir");
        if (!h || !a.is("Freeze") || !a.tgt) return;
        if (!a.target_has("Parafrost")) {
            // Starts from the combined Freeze and adds the Scorch and Freeze found in the target's
            // list. With Freeze 4 and Scorch 5 there and 3 more arriving, that is 7 + 4 + 5 = 16.
            double d = static_cast<double>(a.stacked);
            for (const Buff& b : a.tgt->Buffs)
                if (b.name == "Scorch" || b.name == "Freeze") d += static_cast<double>(b.duration);
            a.hit(*a.tgt, a.src, d, "fire", "Flame", h);
        }
        // Outside the Parafrost test, so a target spared the damage is still scorched for the
        // arriving duration.
        a.give("Scorch", *a.tgt, a.incoming(), h);
    });
    // Gathers the conditions common to the frost rows, so that a body runs only with a source and
    // a target in hand and may use both without testing.
    auto frost = [&rule](const char* trait, std::function<void(Applying&, const Held&)> body) {
        rule([trait, body = std::move(body)](Applying& a) {
            Held h = a.source_has(trait);
            if (!h || !a.is("Freeze") || !a.tgt || a.target_has("Parafrost") || a.target_has("VoidMage")) return;
            body(a, h);
        });
    };
    frost("CrushingFrost", [](Applying& a, const Held& h) {
        a.hit(*a.tgt, a.src, static_cast<double>(a.stacked), "blunt", "Bash", h);
    });
    // Any Freeze from a holder sets this off, including the one the Inuk hit row queues, so a hit
    // can deal the ice damage twice over.
    frost("Inuk", [](Applying& a, const Held& h) { a.hit(*a.tgt, a.src, 35 * h.level(), "ice", "Ice", h); });
    frost("IceNecklace",
          [](Applying& a, const Held& h) { a.path_hit(10.0 * static_cast<double>(a.stacked), "ice", "Ice", h); });
    frost("Angiok", [](Applying& a, const Held& h) { a.path_hit(10 * a.src->get_total_WIL(), "ice", "Ice", h); });
    // Trait and buff share a name. The source gains the buff for as long as the Freeze or Bleed it
    // has just applied.
    rule([](Applying& a) {
        if (Held h = a.source_has("Anqarak"); h && (a.is("Freeze") || a.is("Bleed")))
            a.give("Anqarak", *a.src, a.incoming(), h);
    });
    // The blast is the source's and not the target's, and ten times the combined Corrosion: 5 worn
    // and 2 arriving give 70.
    rule([](Applying& a) {
        if (Held h = a.source_has("AcidKnife"); h && a.is("Corrosion"))
            a.k.push(a.k.damage_tiles(*a.src, 10.0 * static_cast<double>(a.stacked), "fire", "Flame", 1, h.name()));
    });
    rule([](Applying& a) {
        Held h = a.source_has("Bloodcalling");
        if (!h || !a.is("Bleed")) return;
        a.bonus_random_ally("speed", h.level(), h);
        for (Unit* g : a.allies_named("Hemogoblin")) a.bonus(*g, "damage", 2 * h.level(), h);
    });
    rule([](Applying& a) {
        if (Held h = a.source_has("knifebleed"); h && a.is("Bleed"))
            a.k.push(a.k.damage_range(*a.src, 10.0 * static_cast<double>(a.stacked), "blood", "Blood", 2, 1, h.name()));
    });
    rule([](Applying& a) {
        if (Held h = a.source_has("Hemokinesis"); h && a.is("Bleed"))
            a.k.push(a.k.damage_path_range(*a.src, 30 * h.level(), "blood", "Blood", 2, 4, h.name()));
    });
    rule([](Applying& a) {
        if (Held h = a.source_has("MalaTora"); h && a.is("Bleed") && a.tgt) a.give("Doom", *a.tgt, a.incoming(), h);
    });
    // The source must be the player wearing a single head piece, while the form goes to the target
    // of the Berserk.
    rule([](Applying& a) {
        Held h = a.source_has("UrBeast");
        if (h && a.is("Berserk") && a.tgt && head_piece_only(a.k, a.src)) a.give("Beastform", *a.tgt, 1, h);
    });
    // Targets that are themselves Plaguemancers do not catch the Plague.
    rule([](Applying& a) {
        Held h = a.source_has("Plaguemancer");
        if (h && (a.is("Sickness") || a.is("Doom")) && a.tgt && !a.target_has("Plaguemancer"))
            a.give("Plague", *a.tgt, 1, h);
    });
    rule([](Applying& a) {
        Held h = a.source_has("PoisonFamiliar");
        if (!h || !(a.is("Sickness") || a.is("Corrosion"))) return;
        a.bonus_random_ally("dodge", 3 * h.level(), h);
        for (Unit* s : a.allies_named("Tsuchigumo")) {
            // Each familiar strikes in its own name and with its own main-weapon damage, once per
            // level, and a started level counts in full: level 1.5 gives two strikes apiece.
            const double d = s->get_DMG_total(RuleKit::main_weapon(*s));
            times(h.level(), [&] { a.k.push(a.k.damage_range(*s, d, "poison", "PoisonHit", 1, 1, h.name())); });
        }
    });
    // Triggered for each Bleed application from the source, so the BloodMage turn row, which
    // spreads Bleed, can set it off. A maximum life of 250 gives 25 damage.
    rule([](Applying& a) {
        if (Held h = a.source_has("BloodMage"); h && a.is("Bleed"))
            a.k.push(a.k.damage_tiles(*a.src, 0.1 * a.src->HP_max, "blood", "Blood", 2, h.name()));
    });
    // The ArchMagus hit row gives the attacker Meditate 1, so each landed hit leads to this strike
    // as well.
    rule([](Applying& a) {
        if (Held h = a.source_has("ArchMagus"); h && a.is("Meditate"))
            a.k.push(a.k.damage_path_range(*a.src, 100, "astral", "Astral", 1, 99, h.name()));
    });
    rule([](Applying& a) {
        if (Held h = a.source_has("Hat_Astral"); h && a.is("Meditate"))
            a.k.push(a.k.damage_range(*a.src, 25, "astral", "Astral", 1, 99, h.name()));
    });
    rule([](Applying& a) {
        // The head-piece test is made on the player, even if the source is another unit.
        Held h = a.source_has("NightCrow");
        if (!h || !a.is("Meditate") || !head_piece_only(a.k, a.k.player())) return;
        // Only a Crowform already worn strikes: a total of 4 deals 20 to the closest target and
        // costs the source 15. The first Meditate merely grants the form, which the line after
        // this block renews on later ones.
        if (a.src->has_buff("Crowform")) {
            const double d = 5.0 * static_cast<double>(sum_durations(*a.src, "Crowform"));
            a.k.push(a.k.damage_closest(*a.src, d, "death", "Curse", h.name()));
            a.hit(*a.src, a.src, 15, "astral", "Astral", h);
        }
        a.give("Crowform", *a.src, 2, h);
    });
    // The record must not outlive the application it describes.
    t.buff.push_back([now](RuleKit&, Buff&, Buff&, bool, std::vector<std::string>&) { now->reset(); });
}

}  // namespace

// The first four helpers fill the turn list, where registration order decides queue order and
// later rows take effect earlier. add_buff_rows fills the separate buff list. Run this once per
// set of tables, or each row would act twice.
void add_turn_rows(RuleTables& t) {
    add_chants(t);
    add_summoners(t);
    add_player_pulses(t);
    add_any_pulses(t);
    add_buff_rows(t);
}

}  // namespace quelm
