#pragma once
// Buffs over time: the damage "Sickness", "Plague" and "Scorch" deal every game turn, the
// spreading of "Plague", and the persistent animation a unit shows while it has a buff.
// The game-turn rules call the damage operations once per turn for each such buff; the
// units' buff tick and the buff-application rules call check / just_draw; the units'
// update calls just_erase.
#include <cstdint>
#include <functional>

#include "core/action.h"
#include "core/outbox.h"
#include "core/unit.h"

namespace quelm {

class Console;
class Level;
class Unit;

using ActionSink = std::function<void(Action)>;

class buff_queries {
public:
    // Adds the buff's persistent animation to the target unless the buff is a form or
    // the unit already shows that animation. The record is kept whether or not a view
    // shows it, so the check stays the same headless.
    static void check(Unit& target, const Buff& buff, Outbox* outbox);
    static void just_draw(Unit& target, const Buff& buff, Outbox* outbox) { check(target, buff, outbox); }

    // "Sickness": duration x 5 poison from the buff's source.
    static void poison(int64_t duration, Unit& target, UnitRef source, const ActionSink& push);
    // "Plague": duration x 10 poison and death, then a spread to the unit's own side
    // (pushed last, so it runs first). Without a "Plague" record only the damage lands.
    static void plague(int64_t duration, Unit& target, UnitRef source, const Level& level, const Buff* plague_record,
                       const ActionSink& push, Console* console);
    // "Scorch": int(duration / 20) + 1 blows of duration x 10 fire; nothing on "MasterScorch".
    static void burn(int64_t duration, Unit& target, UnitRef source, const ActionSink& push);

    // The harmful buffs a trait of the player keeps through Willpower's recovery and
    // through Vigor's cleansing: one table for both.
    static bool kept_by_traits(const TraitMap& traits, const std::string& buff_name);

    // Releases the animations no live buff shows any more, then drops the buffs that ran out.
    static void just_erase(Unit& unit, Outbox* outbox);
};

}  // namespace quelm
