#pragma once
// The game's own player unit on a level with the invocation service installed and the
// shipped tables, for the invocation tests: charges, recitals, effects and the bar.
#include <memory>
#include <string>
#include <vector>

#include "board/player.h"
#include "board/services_unit_world.h"
#include "core/action.h"
#include "core/data_tables.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/text.h"
#include "display/hover.h"
#include "board/invokes.h"
#include "display_fixture.h"
#include "rules/traits/registry.h"

namespace quelm {

class InvokeTest : public DisplayTest {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        o.data_dir = test_data_dir() + "/../../data";  // the shipped tables: every name must be there
        return o;
    }

    void SetUp() override {
        DisplayTest::SetUp();
        add_all_traits(traits);
        services().stat_table = &traits.stat_table();  // the modifiers the player's statistics read
        world = std::make_unique<ServicesUnitWorld>(services());
        tool = install_invokes(services());
        fresh_level();
    }
    // A new open level with only the player, at 5,5 with 1000 life.
    void fresh_level() {
        Level& lv = services().current->new_level();
        auto p = std::make_unique<Player>(*world);
        player = p.get();
        player->services = &services();
        player->object_type = "player";
        player->HP = player->HP_max = 1000;
        player->god = Json{{"title", "Ashem"}, {"name", "Ashem"}};
        UnitRef r = lv.add_unit(std::move(p));
        // An open floor, so that range and line of fire reach every unit placed.
        for (int x = 1; x < 12; ++x)
            for (int y = 1; y < 9; ++y) {
                lv.tile(x, y)->kind = TileType::GROUND;
                lv.tile(x, y)->ref = lv.tile_ref(x, y);
                lv.join_ground(lv.tile_ref(x, y));
            }
        lv.link_neighbours();
        lv.place(r, lv.tile_ref(5, 5));
        lv.Allies.insert(lv.Allies.begin(), r);
        services().current->player_ref = r;
        queue().clear();
    }
    void TearDown() override {
        services().invokes = nullptr;
        services().stat_table = nullptr;
        DisplayTest::TearDown();
    }

    // The player's invocations become fresh copies of these table records, in this order.
    void give(const std::vector<std::string>& keys) {
        player->invokes.clear();
        for (const std::string& k : keys) player->invokes.push_back(*services().tables->invoke(k));
    }
    Invoke& iv(const std::string& key) { return *player->find_invoke(key); }
    // A copy of the table's buff held by the player, from itself.
    void hold(const std::string& buff, int64_t duration) {
        Buff b = *services().tables->buff(buff);
        b.target = b.source = player->self;
        b.duration = duration;
        player->Buffs.push_back(b);
    }
    TypedUnit& foe(int x, int y, const std::string& name = "foe") {
        TypedUnit& u = add_unit("enemy", x, y);
        u.name = name;
        u.services = &services();
        u.HP = u.HP_max = 500;
        return u;
    }
    TypedUnit& friend_at(int x, int y, const std::string& name) {
        TypedUnit& u = add_unit("ally", x, y);
        u.name = name;
        u.services = &services();
        u.HP = u.HP_max = 100;
        return u;
    }

    std::deque<Action>& queue() { return services().engine->queue_effects; }
    // The pushed records, oldest push first, as short texts; the cause is added where it
    // is not `tag`.
    std::vector<std::string> pushed(const std::string& tag) {
        std::vector<std::string> out;
        for (auto it = queue().rbegin(); it != queue().rend(); ++it) out.push_back(describe(*it, tag));
        return out;
    }
    std::string who(UnitRef r) {
        if (r == player->self) return "@player";
        Unit* u = services().current->get(r);
        return u ? "@" + u->get_name() : "@none";
    }
    std::string describe(const Action& a, const std::string& tag) {
        std::string s = a.name;
        const std::string& n = a.name;
        if (n == "heal") s += " " + fmt_num(a.amount) + (a.healed_unit == player->self ? "" : " @other");
        else if (n == "heal_allies_in_range") s += " " + fmt_num(a.amount) + " r" + std::to_string(a.effect_range);
        else if (n.starts_with("magic_damage")) {
            s += " " + fmt_num(a.damage) + " " + a.damage_type + " " + a.effect_sprite;
            if (a.effect_range) s += " r" + std::to_string(a.effect_range);
            if (a.number_of_targets) s += " t" + std::to_string(a.number_of_targets);
            if (n == "magic_damage_target") s += " " + who(a.target);
        } else if (n == "add_buff" && a.buff) {
            s += " " + a.buff->name + " " + std::to_string(a.buff->duration) + " " + who(a.buff->target);
        } else if (n == "remove_buff" && a.buff) {
            s += " " + a.buff->name + " " + std::to_string(a.buff->duration);
        } else if ((n == "summon" || n == "summon_random") && a.summon_type) {
            s += " " + a.summon_type->title;
        } else if (n == "apply_bonus") {
            s += " " + a.bonus_type + " " + fmt_num(a.amount) + " " + who(a.target);
        } else if (n == "teleport_random") {
            s += " " + who(a.unit);
        } else if (n == "teleport") {
            s += " " + who(a.unit) + " to " + std::to_string(a.tile_target.x) + "," + std::to_string(a.tile_target.y);
        } else if (n == "attack_targets") {
            s += " t" + std::to_string(a.number_of_targets);
        } else if (n == "change_tileset_in_area") {
            s += " " + a.tileset + " r" + std::to_string(a.effect_range) + " " + a.effect_sprite + " at " +
                 std::to_string(a.tile_target.x) + "," + std::to_string(a.tile_target.y);
        }
        if (a.msg != tag) s += " <-" + a.msg;
        return s;
    }
    // The log's lines without markup, from `from` on.
    std::vector<std::string> lines(size_t from = 0) {
        std::vector<std::string> out;
        const auto& log = services().messages->message_array;
        for (size_t i = from; i < log.size(); ++i) out.push_back(textstrip::strip_bbcode(log[i]));
        return out;
    }
    size_t log_size() { return services().messages->message_array.size(); }

    TraitRegistry traits;
    std::unique_ptr<ServicesUnitWorld> world;
    std::unique_ptr<Invocations> tool;
    Player* player = nullptr;
};

}  // namespace quelm
