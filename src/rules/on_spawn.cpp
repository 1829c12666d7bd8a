// A unit entering a level: its announcements, the cycle's amplification of an enemy, the
// "gilded" charges, then its traits' spawn hooks (the retinues).
#include "core/cycles.h"
#include "core/services.h"
#include "core/world_state.h"
#include "rules/routers.h"
#include "rules/rule_kit.h"
#include "rules/traits/registry.h"

namespace quelm {

namespace {

Action display_kind(const std::string& name, const UnitType& kind, const std::string& type) {
    Action a;
    a.name = name;
    a.display_type = type;
    a.summon_type = kind;
    return a;
}

}  // namespace

void EventSpawn::check(RuleKit& k, Unit& unit, const std::string& alliance) {
    const bool enemy = unit.object_type == "enemy";
    const UnitType* kind = unit.type();
    const bool dust = k.s.world && k.s.world->land == "dust";
    if (enemy && !dust && kind) {
        if (kind->boss) k.push(display_kind("display_intro", *kind, "intro"));
        if (k.has(unit, "Preta")) k.push(display_kind("display_generic", *kind, "preta"));
    }
    if (enemy) {
        // A kind without a list of amplified values has an empty one: only the damage rises.
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& list = kind ? kind->cycle : kNone;
        CycleRules::apply_cycle_bonus(unit, list, CycleRules::state(k.s), k.s.rng, [&k](Action a) { k.push(std::move(a)); },
                                      k.s.outbox.get());
    }
    if (unit.get_name() == "Gilded Dead") k.recharge("gilded");
    if (k.traits) {
        SpawnEvent e{unit, alliance};
        k.traits->run(k, e);
    }
}

}  // namespace quelm
