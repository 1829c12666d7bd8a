#pragma once
// A small ASCII board for the effect-primitive tests: '#' wall, '.' ground, '@' the
// player, a-z allies, A-Z enemies (all on ground). Ground joins in reading order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/magic_maker.h"
#include "core/services.h"
#include "test_stat_mods_unit.h"

namespace quelm::testing {

struct MagicBoard {
    Level level{11};
    std::map<char, ModsUnit*> units;
    std::vector<Action> pushed;
    std::vector<std::string> log;  // colour + text

    explicit MagicBoard(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
                const char ch = rows[y][x];
                Tile* t = level.tile(x, y);
                if (ch == '#' || ch == ' ') {
                    t->kind = TileType::WALL;
                    level.join_wall(t->ref);
                    continue;
                }
                t->kind = TileType::GROUND;
                level.join_ground(t->ref);
                if (ch == '.') continue;
                auto p = std::make_unique<ModsUnit>();
                ModsUnit& u = *p;
                u.name = std::string(1, ch);
                u.object_type = ch == '@' ? "player" : (ch >= 'a' && ch <= 'z') ? "ally" : "enemy";
                UnitRef r = level.add_unit(std::move(p));
                u.residence = t->ref;
                t->resident = r;
                if (ch == '@') level.Allies.insert(level.Allies.begin(), r);
                else if (u.object_type == "ally") level.Allies.push_back(r);
                else level.Enemies.push_back(r);
                units[ch] = &u;
            }
        }
    }
    ModsUnit& unit(char c) { return *units.at(c); }
    TileRef at(int x, int y) const { return level.tile_ref(x, y); }

    void install(ToolMagicMaker& m) {
        m.ports.level = [this] { return &level; };
        m.ports.push = [this](Action a) { pushed.push_back(std::move(a)); };
        m.ports.log = [this](const std::string& c, const std::string& t) { log.push_back(c + t); };
    }
    char who(UnitRef r) const {
        const Unit* u = level.get(r);
        return u ? u->get_name()[0] : '-';
    }
    // "D:x" for a damage record on unit x, "E:x,y" for an animation record at tile (x, y).
    std::vector<std::string> trace() const {
        std::vector<std::string> out;
        for (const Action& a : pushed) {
            if (a.name == "magic_damage_target") out.push_back(std::string("D:") + who(a.target));
            else if (a.name == "create_effect")
                out.push_back("E:" + std::to_string(a.tile.x) + "," + std::to_string(a.tile.y));
            else out.push_back(a.name);
        }
        return out;
    }
};

inline ServicesConfig quiet_config(uint64_t seed = 99) {
    ServicesConfig c;
    c.seed = seed;
    c.headless = true;
    return c;
}

}  // namespace quelm::testing
