// The move: a step onto another tile or a stand-still on the same one, the slide, the
// board change, the neighbours' reactions and the step charges.
#include <cstdlib>

#include "core/level.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/tile.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

void EventMove::add_score(RuleKit& k, Unit& unit) {
    if (k.is_player(unit) && k.s.sheet) k.s.sheet->score_add("times_stood", 1);
}

void EventMove::check(RuleKit& k, Unit& unit, TileRef start, TileRef end) {
    // Queuing changes no buff: the list is read where it stands.
    for (const Buff& b : unit.Buffs)
        if (b.name == "Beastform") k.push(k.reduce(unit, b, 1, "non-attack action"));
    const bool still = start == end;
    if (still) {
        check_wait(k, unit);
    } else {
        check_move(k, unit, start, end);
        k.sound("Move");
        if (unit.object_type == "enemy" && k.roll(1, 5) == 5 && k.ports.create_speech) k.ports.create_speech(unit);
    }
    k.s.outbox->slide(unit.self, tile_position(start), tile_position(end));
    if (Level* l = k.level())
        if (Tile* t = l->get(end)) t->resident = unit.self;
    unit.residence = end;
    if (still) return;
    check_end(k, unit);
    if (k.is_player(unit)) {
        const auto& foes = k.enemies_in_place();
        if (k.adjacent_to_any(unit, foes)) k.recharge("step adjacent");
        else if (!foes.empty()) k.recharge("step not adjacent");
    }
}

void EventMove::check_end(RuleKit& k, Unit& unit) {
    Level* l = k.level();
    if (!l || unit.residence.is_none() || !k.traits) return;
    const std::vector<UnitRef>& foes = k.opposing_in_place(unit);
    auto opposing = [&](UnitRef r) {
        for (UnitRef f : foes)
            if (f == r) return true;
        return false;
    };
    // The neighbours' hooks only queue records: no tile, resident or residence changes
    // while they run, so the neighbours are found first, in the ground list's order.
    std::vector<TileRef> beside;
    for (TileRef t : l->Tile_Ground)
        if (std::abs(t.x - unit.residence.x) <= 1 && std::abs(t.y - unit.residence.y) <= 1 && t != unit.residence)
            beside.push_back(t);
    for (TileRef t : beside) {
        const Tile* tile = l->get(t);
        Unit* n = tile ? l->get(tile->resident) : nullptr;
        if (!n || n == &unit) continue;
        BesideEvent e{*n, unit, opposing(n->self)};
        k.traits->run(k, e);
    }
}

void EventMove::check_move(RuleKit& k, Unit& unit, TileRef start, TileRef end) {
    if (k.is_player(unit)) {
        if (!k.enemies_in_place().empty()) k.recharge("step");
        k.log("[color=#c0c0c0]", "You take a step");
    }
    if (unit.object_type == "enemy" && unit.has_buff("Corrosion")) k.recharge("dudar step");
    if (!k.traits) return;
    StepEvent e{unit, start, end};
    k.traits->run(k, e);
}

void EventMove::check_wait(RuleKit& k, Unit& unit) {
    add_score(k, unit);
    if (k.is_player(unit)) {
        k.log("[color=#c0c0c0]", "You stand still");
        const auto& foes = k.enemies_in_place();
        if (k.adjacent_to_any(unit, foes)) k.recharge("stand still adjacent");
        if (!foes.empty()) k.recharge("stand still");
    }
    if (!k.traits) return;
    WaitEvent e{unit};
    k.traits->run(k, e);
}

}  // namespace quelm
