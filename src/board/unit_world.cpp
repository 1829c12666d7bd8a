/*
 * Drops run-out buffs and passes animation requests to the outbox, staying silent when nobody
 * watches or the animation name is empty.
 */
#include "board/unit_world.h"

#include <algorithm>

#include "core/unit.h"

namespace quelm {

void UnitWorld::just_erase(Unit& unit) {
    auto& b = unit.Buffs;
    // A duration of exactly 0 counts as run out; the survivors keep their order.
    b.erase(std::remove_if(b.begin(), b.end(), [](const Buff& x) { return x.duration <= 0; }), b.end());
}

void UnitWorld::animate(const Unit& unit, const std::string& animation) const {
    if (Outbox* o = outbox(); o && !animation.empty()) o->unit_animation(unit.self, animation);
}

void UnitWorld::animate_spread(const Unit& unit, const std::string& animation) const {
    if (Outbox* o = outbox(); o && !animation.empty()) o->unit_animation(unit.self, animation, true);
}

}  // namespace quelm
