/*
 * Turns a unit's buffs into queued actions and keeps its list of shown animations in step with
 * them. The damage operations build Action records and hand them to the caller's push sink,
 * changing nothing on the unit themselves. check and just_erase are the two ends of an animation's
 * life: one adds an entry to Effects, the other drops it once no buff with time left names it.
 */
#include "core/buff_queries.h"

#include <algorithm>

#include "core/level.h"
#include "core/unit.h"
#include "platform/console.h"

namespace quelm {

namespace {

// (trait of the player, harmful buff kept); an empty buff keeps every harmful buff.
const std::pair<const char*, const char*> kKeptByTraits[] = {
    {"Parafrost", "Freeze"},    {"VoidMage", "Freeze"},         {"MasterEntangle", "Entangle"},
    {"MasterScorch", "Scorch"}, {"MasterDoom", "Doom"},         {"MasterBleed", "Bleed"},
    {"Damunja", "Bleed"},       {"Acid_Necklace", "Corrosion"}, {"Torturer", ""},
};

}  // namespace

// A trait counts as soon as its key is in the map. With Parafrost, Freeze is kept and Bleed is
// not; with Torturer, both are.
bool buff_queries::kept_by_traits(const TraitMap& traits, const std::string& buff_name) {
    for (const auto& [trait, buff] : kKeptByTraits)
        if (traits.count(trait) && (*buff == '\0' || buff_name == buff)) return true;
    return false;
}

namespace {

Action damage_record(const Unit& target, UnitRef source, double damage, const char* type, const char* sprite,
                     const char* cause) {
    Action a;
    a.name = "magic_damage_target";
    a.msg = cause;
    a.target = target.self;
    a.caster = source;
    a.damage = damage;
    a.damage_type = type;
    a.effect_sprite = sprite;
    return a;
}

bool in_list(const std::vector<UnitRef>& list, UnitRef u) { return std::find(list.begin(), list.end(), u) != list.end(); }

}  // namespace

void buff_queries::check(Unit& target, const Buff& buff, Outbox* outbox) {
    if (buff.form || buff.animation.empty() || buff.animation == "none") return;
    // Effects are matched by name, so two buffs with the same animation share one entry and the
    // view is told only about the first.
    for (const UnitEffect& e : target.Effects)
        if (e.effect_name == buff.animation) return;
    if (outbox) {
        const EffectPos pos = target.residence ? tile_position(target.residence) : EffectPos{};
        outbox->persistent(target.self, pos, buff.animation);
    }
    target.Effects.push_back(UnitEffect{buff.animation, false});
}

void buff_queries::poison(int64_t duration, Unit& target, UnitRef source, const ActionSink& push) {
    if (!push) return;
    push(damage_record(target, source, static_cast<double>(duration) * 5, "poison", "PoisonHit", "Sickness"));
}

void buff_queries::plague(int64_t duration, Unit& target, UnitRef source, const Level& level, const Buff* plague_record,
                       const ActionSink& push, Console* console) {
    if (!push) return;
    const double dmg = static_cast<double>(duration) * 10;
    push(damage_record(target, source, dmg, "poison", "PoisonHit", "Plague"));
    push(damage_record(target, source, dmg, "death", "Curse", "Plague"));
    if (!plague_record) {
        if (console) console->warn_once("buff_queries:Plague", "No \"Plague\" buff record: the plague does not spread");
        return;
    }
    Buff spread = *plague_record;
    spread.target = target.self;
    // The carrier becomes the source of the plague it spreads, in place of the unit that infected
    // it.
    spread.source = target.self;
    spread.duration = duration;
    spread.id = 0;  // a fresh instance once applied
    Action a;
    a.name = "buff_tiles_in_range";
    a.msg = "Plague spread";
    a.caster = target.self;
    a.effect_sprite = "Plague";
    a.effect_range = 1;
    // A unit missing from Allies is taken as an enemy; the list alone decides the side.
    a.alliance = in_list(level.Allies, target.self) ? "Allies" : "Enemies";
    a.buff = std::move(spread);
    push(std::move(a));
}

void buff_queries::burn(int64_t duration, Unit& target, UnitRef source, const ActionSink& push) {
    if (!push || target.has_trait("MasterScorch")) return;
    // Both the number of blows and the damage of each grow with the duration: 19 gives one blow of
    // 190, 20 gives two of 200, 45 gives three of 450.
    const int64_t blows = duration / 20 + 1;
    for (int64_t i = 0; i < blows; ++i)
        push(damage_record(target, source, static_cast<double>(duration) * 10, "fire", "Flame", "Scorch"));
}

void buff_queries::just_erase(Unit& unit, Outbox* outbox) {
    // One buff with time left is enough to keep an effect, so when two buffs share an animation,
    // the first to run out does not remove it.
    auto shown = [&unit](const UnitEffect& e) {
        for (const Buff& b : unit.Buffs)
            if (b.duration > 0 && b.animation == e.effect_name) return true;
        return false;
    };
    // Most steps every effect is still shown and no buff ran out: nothing to drop.
    const auto expired = [](const Buff& b) { return b.duration <= 0; };
    // Both tests are needed: a buff that ran out may have no entry in Effects, and would otherwise
    // stay in Buffs.
    if (std::all_of(unit.Effects.begin(), unit.Effects.end(), shown) &&
        std::none_of(unit.Buffs.begin(), unit.Buffs.end(), expired))
        return;
    std::vector<UnitEffect> kept;
    for (UnitEffect& e : unit.Effects) {
        if (shown(e)) {
            kept.push_back(std::move(e));
        } else {
            e.temp = true;
            if (outbox) outbox->release(unit.self, e.effect_name);
        }
    }
    unit.Effects = std::move(kept);
    std::erase_if(unit.Buffs, [](const Buff& b) { return b.duration <= 0; });
}

}  // namespace quelm
