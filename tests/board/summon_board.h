#pragma once
// A player on a plain level calling allies: the board under the summon bonuses and the
// inheritance, shared by the board's tests and the trait rules' tests.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "board/player.h"
#include "board/unit_factory.h"
#include "board/unit_test_world.h"

namespace quelm::test {

inline UnitType summon_kind(const std::string& name, double hp = 100) {
    UnitType t;
    t.title = t.name = name;
    t.name_color = "[color=#ff0000]" + name + "[/color]";
    t.hp = hp;
    t.speed = 2;
    t.arm = 10;
    t.dodge = {3, 10};
    t.accuracy = {4, 10};
    t.damage = {6, 10};
    t.deflect = {2, 8, 5};
    return t;
}

struct SummonBoard {
    Level lv{1};
    FakeWorld w;
    Player* p = nullptr;
    SummonBoard(int level, std::initializer_list<std::pair<const char*, double>> traits) {
        w.lv = &lv;
        SheetData sheet;
        sheet.level = level;
        sheet.WIL = 10;
        sheet.DEX = 4;
        for (const auto& [t, l] : traits) {
            Trait tr = trait(t, l);
            tr.Name = std::string("[color=#30ff30]") + t + "[/color]";
            sheet.abilities[t] = tr;
        }
        p = UnitFactory::create_player(lv, w, sheet, TileRef{});
        w.effects.clear();
    }
    std::vector<std::string> bonuses() const {
        std::vector<std::string> out;
        for (const Action& a : w.effects)
            if (a.name == "apply_bonus")
                out.push_back(a.bonus_type + " " + std::to_string(static_cast<int64_t>(a.amount)) + " " + a.msg);
        return out;
    }
};

}  // namespace quelm::test
