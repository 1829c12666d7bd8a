#pragma once
// The slots where the per-trait rule rows of each event go. A row is one test of the
// holder's traits or buffs that queues its records; each list runs in its order, so the
// rows of a table stay in the order their Parts give. The routers' fixed steps run
// around these lists.
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class RuleKit;

struct RuleTables {
    template <class... A>
    using Rows = std::vector<std::function<void(RuleKit&, A...)>>;

    // One unit's game-turn rules, given its traits as read at the start of its turn.
    Rows<Unit&, const TraitMap&> turn;
    // Buff application: the existing entry (the incoming copy itself for a new entry),
    // the incoming copy (rules change its duration), repeated, the detail texts.
    Rows<Buff&, Buff&, bool, std::vector<std::string>&> buff;
    Rows<Unit&, Unit&, const Item*> dodge;
    Rows<Unit&, Unit&, const Item*, double> block;
    Rows<Unit&, Unit&, const Item*, double> shrug;
    Rows<Unit&, Unit&, const Item*, double> hit;          // attacker, defender, weapon, hit
    Rows<double, const std::string&, Unit*, Unit&> damage;  // final damage, type, attacker, defender
    Rows<Unit&, Unit*> death;                              // dying unit, killer (may be none)
    Rows<Unit&> level_entry;                               // the player
    Rows<Unit&, TileRef, TileRef> step;                     // mover, start, end (before it is placed)
    Rows<Unit&> wait;                                      // the unit standing still
    Rows<const std::string&, const UnitType&, TileRef, Unit&> on_summon;  // alliance, kind, tile, summoner
    Rows<Unit&, const std::string&> spawn;                 // the new unit, its side
    Rows<const std::string&> invoke;                       // the recited invocation's label
    Rows<Unit&> levelup;
    Rows<Item&> pickup;
};

}  // namespace quelm
