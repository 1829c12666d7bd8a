// Dispatch of action records and the filter run before every step.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/action_dispatch.h"
#include "test_engine_support.h"
#include "core/ui_state.h"

namespace quelm::testing {
namespace {

// Stands in for the magic primitives: an action is logged as one line of text, in call order, and
// has no effect on the board. The two queries log nothing and return the lists a test has put in
// enemies and targets, whatever they are asked.
struct RecordingMagic : IMagic {
    std::vector<std::string> calls;
    std::vector<UnitRef> enemies, targets;
    void rec(const std::string& c) { calls.push_back(c); }
    void add_attack(Unit& a, Unit& d, const std::string& m) override {
        rec("add_attack " + a.get_name() + ">" + d.get_name() + " " + m);
    }
    std::vector<UnitRef> get_enemies(Unit&) override { return enemies; }
    // The range arguments are ignored, so a test decides who is in reach by filling targets, not
    // by moving units.
    std::vector<UnitRef> get_number_of_enemy_targets_in_range(Unit&, const std::vector<UnitRef>&, int, int) override {
        return targets;
    }
    void add_buff(const Buff& b) override { rec("add_buff " + b.name + " " + b.msg.value_or("<none>")); }
    void remove_buff(Unit&, const Buff& b, const std::string& m) override { rec("remove_buff " + b.name + " " + m); }
    void reduce_buff(Unit&, const Buff& b, int64_t d, const std::string&) override {
        rec("reduce_buff " + b.name + " " + std::to_string(d));
    }
    void buff_tiles_in_range(Unit*, const std::string&, int, const Buff& b, const std::string&) override {
        rec("buff_tiles_in_range " + b.msg.value_or(""));
    }
    void buff_targets_range_is_allied(Unit&, const std::string&, int, int, const Buff&, bool) override {
        rec("buff_targets_range_is_allied");
    }
    void heal_allies_in_range(Unit&, double, int, const std::string&) override { rec("heal_allies_in_range"); }
    void teleport(Unit&, TileRef, const std::string&) override { rec("teleport"); }
    void teleport_random(Unit&, const std::string&) override { rec("teleport_random"); }
    void attack_targets(Unit&, int, const std::string&) override { rec("attack_targets"); }
    void hit_target(Unit&, Unit&, double, const Item*, const std::string&) override { rec("hit_target"); }
    void hit_targets_range(Unit&, double, const Item*, int, int, const std::string&) override {
        rec("hit_targets_range");
    }
    void delayed_damage_tile(Unit*, double, const std::string&, const std::string&, TileRef, int,
                             const std::string&) override {
        rec("delayed_damage_tile");
    }
    void magic_damage_targets_range(Unit&, double, const std::string&, const std::string&, int, int,
                                    const std::string&) override {
        rec("magic_damage_targets_range");
    }
    void magic_damage_tiles_in_range(Unit&, double, const std::string&, const std::string&, int,
                                     const std::string&) override {
        rec("magic_damage_tiles_in_range");
    }
    void magic_damage_tiles_in_area(Unit&, double, const std::string&, const std::string&, int, TileRef,
                                    const std::string&) override {
        rec("magic_damage_tiles_in_area");
    }
    void magic_damage_tiles_in_line(Unit*, Unit&, double, const std::string&, const std::string&,
                                    const std::string&) override {
        rec("magic_damage_tiles_in_line");
    }
    void magic_damage_tiles_in_path(Unit* t, Unit&, double, const std::string&, const std::string&,
                                    const std::string&) override {
        // The target may be null in this call, so the log writes "none" in place of a name.
        rec("magic_damage_tiles_in_path " + (t ? t->get_name() : std::string("none")));
    }
    void magic_damage_tiles_in_path_to_furthest(Unit&, double, const std::string&, const std::string&,
                                                const std::string&) override {
        rec("magic_damage_tiles_in_path_to_furthest");
    }
    void delayed_magic_damage_tiles_in_path(Unit& t, Unit&, double, const std::string&, const std::string&, int d,
                                            const std::string&) override {
        // The delay is part of the log line, so a test sees the value the dispatch passed on and
        // not just that the call was made.
        rec("delayed_magic_damage_tiles_in_path " + t.get_name() + " " + std::to_string(d));
    }
    void delayed_magic_damage_tiles_in_range(Unit&, double, const std::string&, const std::string&, int, int d,
                                             const std::string&) override {
        rec("delayed_magic_damage_tiles_in_range " + std::to_string(d));
    }
    void delayed_damage_target(Unit&, Unit*, double, const std::string&, const std::string&, int d,
                               const std::string&) override {
        rec("delayed_damage_target " + std::to_string(d));
    }
    void damage_target_closest(Unit&, double, const std::string&, const std::string&, const std::string&) override {
        rec("damage_target_closest");
    }
    void damage_target(Unit&, Unit*, double, const std::string&, const std::string&, const std::string&) override {
        rec("damage_target");
    }
    void change_tileset_in_area(TileRef, const std::string&, int, const std::string&) override {
        rec("change_tileset_in_area");
    }
    void change_tileset_in_path(TileRef, TileRef, const std::string&, const std::string&) override {
        rec("change_tileset_in_path");
    }
    void create_effect_animated(double, double, const std::string& s) override { rec("create_effect " + s); }
};

// Logs what would be shown. A generic display leaves only its type, a unit its type and title, an
// item its name after the word "item".
struct RecordingDisplay : IDisplay {
    std::vector<std::string> calls;
    void spawn_display(const Json&, const std::string& type) override { calls.push_back(type); }
    void spawn_display_unit(const UnitType& k, const std::string& type) override {
        calls.push_back(type + " " + k.title);
    }
    void spawn_display_item(const Item& i) override { calls.push_back("item " + i.name); }
    void unit_kinds_changed() override {}
};

// An engine world with the recorders plugged in and two opponents side by side: Bob at (0,0) and
// Rat at (1,0). Many cases rest on that adjacency and on both being alive at the start, and change
// only the one thing they test.
struct DispatchWorld : EngineWorld {
    RecordingMagic magic;
    RecordingDisplay display;
    // Tests add more units later and go on using these pointers, so they rely on add leaving the
    // existing units in place.
    TestUnit* player;
    TestUnit* rat;
    DispatchWorld() {
        s.engine->hooks.magic = &magic;
        s.display = &display;
        player = &add("Bob", "player", 0, 0);
        rat = &add("Rat", "enemy", 1, 0);
    }
    // Builds a record with nothing but its name, so the fields a test leaves out keep their
    // defaults. Several cases depend on that, such as a teleport without a tile.
    Action rec(const std::string& name) {
        Action a;
        a.name = name;
        return a;
    }
    // Reduces a queue to its names, which lets a test compare what was kept and in which order in
    // a single check.
    std::vector<std::string> names(const std::deque<Action>& q) {
        std::vector<std::string> out;
        for (const Action& a : q) out.push_back(a.name);
        return out;
    }
};

TEST(Dispatch, KnowsEveryActionName) {
    std::vector<std::string> want{"add_message",
                                  "level_up",
                                  "display_generic",
                                  "display_intro",
                                  "display_item",
                                  "create_effect",
                                  "attack_extra",
                                  "apply_bonus",
                                  "apply_bonus_random_ally",
                                  "apply_bonus_ally_random_of_tag",
                                  "add_buff",
                                  "buff_tiles_in_range",
                                  "buff_targets_in_range",
                                  "remove_random_buff",
                                  "remove_buff",
                                  "reduce_buff",
                                  "teleport",
                                  "teleport_random",
                                  "heal",
                                  "heal_allies_in_range",
                                  "delayed_damage_tile",
                                  "attack_targets",
                                  "hit_target",
                                  "hit_targets_range",
                                  "magic_damage_targets_range",
                                  "magic_damage_tiles_in_range",
                                  "magic_damage_tiles_in_area",
                                  "magic_damage_tiles_in_line",
                                  "magic_damage_tiles_in_path",
                                  "magic_damage_tiles_in_path_to_targets_in_range",
                                  "magic_damage_tiles_in_path_to_furthest",
                                  "delayed_magic_damage_tiles_in_path_to_targets_in_range",
                                  "delayed_magic_damage_tiles_in_range",
                                  "delayed_damage_target",
                                  "magic_damage_target_closest",
                                  "magic_damage_target",
                                  "summon",
                                  "summon_random",
                                  "change_tileset_in_area",
                                  "change_tileset_in_path"};
    // The list above is grouped by topic while names() is compared in sorted order. An action
    // added to or removed from the dispatch has to be changed here too.
    std::ranges::sort(want);
    EXPECT_EQ(ActionDispatch::names(), want);
}

// One row: a record, whether its unit is dead, and what the dispatch reached.
struct CheckCase {
    const char* name;
    // Gets the world so that it can also wound, move or add units before it returns the record.
    std::function<Action(DispatchWorld&)> make;
    std::vector<std::string> reached;  // magic, events and display calls, in order
};

// GoogleTest finds this through the namespace of CheckCase and prints the row's name instead of
// its raw bytes when a row fails.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class DispatchTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(DispatchTable, ReachesItsPrimitiveOrSkips) {
    DispatchWorld w;
    // The argument is built in full before check runs, so whatever make changes in the world is in
    // place by the time the record is dispatched.
    ActionDispatch::check(w.s, GetParam().make(w));
    std::vector<std::string> got = w.magic.calls;
    // The three logs are joined by recorder, not by time: magic first, then events, then display.
    // A row can prove the order within one recorder but not between two. An empty result means
    // that none of them was reached.
    got.insert(got.end(), w.events.calls.begin(), w.events.calls.end());
    got.insert(got.end(), w.display.calls.begin(), w.display.calls.end());
    EXPECT_EQ(got, GetParam().reached);
}

// Target and source are the same unit, so the buff counts as the unit's own; a case that needs a
// foreign one sets source itself. The id tells apart two buffs that are alike in everything else.
Buff buff_on(Unit& u, const std::string& name, uint64_t id) {
    Buff b;
    b.name = name;
    b.target = u.self;
    b.source = u.self;
    b.id = id;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, DispatchTable,
    ::testing::Values(
        CheckCase{"AddBuffTakesTheCause",
                  [](DispatchWorld& w) {
                      Action a = w.rec("add_buff");
                      a.msg = "Ember";
                      a.buff = buff_on(*w.rat, "Scorch", 1);
                      return a;
                  },
                  {"add_buff Scorch Ember"}},
        CheckCase{"AddBuffOnTheDeadSkips",
                  [](DispatchWorld& w) {
                      Action a = w.rec("add_buff");
                      a.buff = buff_on(*w.rat, "Scorch", 1);
                      w.rat->HP = 0;
                      return a;
                  },
                  {}},
        CheckCase{"RemoveBuffNeedsThatVeryBuff",
                  [](DispatchWorld& w) {
                      w.rat->Buffs.push_back(buff_on(*w.rat, "Stasis", 7));
                      Action a = w.rec("remove_buff");
                      a.target = w.rat->self;
                      a.buff = buff_on(*w.rat, "Stasis", 8);  // an equal-looking other copy
                      return a;
                  },
                  {}},
        CheckCase{"RemoveBuffCarried",
                  [](DispatchWorld& w) {
                      w.rat->Buffs.push_back(buff_on(*w.rat, "Stasis", 7));
                      Action a = w.rec("remove_buff");
                      a.target = w.rat->self;
                      // A copy of the carried buff, id included, is enough to match it.
                      a.buff = w.rat->Buffs[0];
                      a.msg = "Purge";
                      return a;
                  },
                  {"remove_buff Stasis Purge"}},
        CheckCase{"RemoveRandomExternalBuff",
                  [](DispatchWorld& w) {
                      w.rat->Buffs.push_back(buff_on(*w.rat, "Own", 1));
                      Buff other = buff_on(*w.rat, "Foreign", 2);
                      // Only this buff comes from another unit, so the external filter leaves one
                      // candidate and the random pick has a fixed result. The record has no
                      // message, hence the trailing space in the expected line.
                      other.source = w.player->self;
                      w.rat->Buffs.push_back(other);
                      Action a = w.rec("remove_random_buff");
                      a.target = w.rat->self;
                      a.external = true;
                      return a;
                  },
                  {"remove_buff Foreign "}},
        CheckCase{"HealNeedsBothAlive",
                  [](DispatchWorld& w) {
                      Action a = w.rec("heal");
                      a.healer_unit = w.player->self;
                      a.healed_unit = w.rat->self;
                      a.amount = 12;
                      // The healed unit is alive and the amount is set, so the dead healer alone
                      // makes the heal fall away.
                      w.player->HP = 0;
                      return a;
                  },
                  {}},
        CheckCase{"HealRaisesTheEvent",
                  [](DispatchWorld& w) {
                      // The rat is at full life, and check raises the event all the same: dropping
                      // a useless heal is the work of clean.
                      Action a = w.rec("heal");
                      a.healer_unit = w.player->self;
                      a.healed_unit = w.rat->self;
                      a.amount = 12;
                      return a;
                  },
                  {"heal 12 Rat"}},
        CheckCase{"ApplyBonusNotOnThePlayer",
                  [](DispatchWorld& w) {
                      Action a = w.rec("apply_bonus");
                      a.target = w.player->self;
                      // The bonus type is filled in, so the skip can only come from the target
                      // being the player.
                      a.bonus_type = "life";
                      return a;
                  },
                  {}},
        CheckCase{"ApplyBonusRandomAllyOfTag",
                  [](DispatchWorld& w) {
                      UnitType wolf;
                      wolf.tags = {"beast"};
                      // Dog is an ally without the tag. With Wolf as the only match the random
                      // choice has one possible result.
                      w.add("Dog", "ally", 3, 3);
                      w.add("Wolf", "ally", 4, 3).kind = wolf;
                      Action a = w.rec("apply_bonus_ally_random_of_tag");
                      a.tag = "beast";
                      a.bonus_type = "damage";
                      return a;
                  },
                  {"apply_bonus damage Wolf"}},
        CheckCase{"ApplyBonusRandomAllyNeedsOne",
                  [](DispatchWorld& w) {
                      // The world holds just Bob and Rat, and neither is eligible: the player does
                      // not count as a random ally.
                      Action a = w.rec("apply_bonus_random_ally");
                      a.bonus_type = "damage";
                      return a;
                  },
                  {}},
        CheckCase{"SummonTakesTheClosestOpenTile",
                  [](DispatchWorld& w) {
                      Action a = w.rec("summon");
                      a.summoner = w.player->self;
                      a.alliance = "ally";
                      UnitType k;
                      k.title = "Imp";
                      a.summon_type = k;
                      // Marks the tile as taken by writing the handle alone; the rat's own
                      // residence stays (1,0). With both straight neighbours of (0,0) blocked, the
                      // diagonal (1,1) is the closest open tile.
                      w.level->tile(0, 1)->resident = w.rat->self;  // (1,0) and (0,1) taken
                      return a;
                  },
                  {"summon ally Imp 1,1"}},
        CheckCase{"PathToTargetsInRange",
                  [](DispatchWorld& w) {
                      // The primitive for a single path runs for the listed target. The record
                      // sets no delay, so the 1 in the expected line is what the dispatch passes
                      // on by default.
                      w.magic.targets = {w.rat->self};
                      Action a = w.rec("delayed_magic_damage_tiles_in_path_to_targets_in_range");
                      a.caster = w.player->self;
                      return a;
                  },
                  {"delayed_magic_damage_tiles_in_path Rat 1"}},
        CheckCase{"CasterDeadSkips",
                  [](DispatchWorld& w) {
                      Action a = w.rec("magic_damage_tiles_in_range");
                      a.caster = w.rat->self;
                      // Life below 1 counts as dead, so half a point left does not let the caster
                      // act.
                      w.rat->HP = 0.5;
                      return a;
                  },
                  {}},
        CheckCase{"TeleportNeedsATile",
                  [](DispatchWorld& w) {
                      Action a = w.rec("teleport");
                      a.unit = w.rat->self;
                      return a;
                  },
                  {}},
        CheckCase{"DisplayItemGlows",
                  [](DispatchWorld& w) {
                      Action a = w.rec("display_item");
                      Item i;
                      i.name = "Sword";
                      a.item = i;
                      return a;
                  },
                  {"item Sword"}},
        CheckCase{"AttackExtraOutOfReachSkips",
                  [](DispatchWorld& w) {
                      Action a = w.rec("attack_extra");
                      a.attacker = w.player->self;
                      a.defender = w.rat->self;
                      a.tile_range = 1;
                      // Only the unit's residence is moved, not the tile's resident. That is
                      // enough to put the rat out of reach, so the distance follows the residence.
                      w.rat->residence = w.level->tile_ref(5, 5);
                      return a;
                  },
                  {}},
        CheckCase{"AttackExtraFights",
                  [](DispatchWorld& w) {
                      Action a = w.rec("attack_extra");
                      a.attacker = w.player->self;
                      a.defender = w.rat->self;
                      a.tile_range = 1;
                      a.msg = "Riposte";
                      // Taking the low end of each roll makes the fight come out the same every
                      // time; the expected damage depends on it.
                      w.s.fight->set_roller([](int64_t lo, int64_t) { return lo; });
                      return a;
                  },
                  {"attack Bob>Rat Riposte", "hit 10 Attack"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Dispatch, UnknownNamesAndMissingPrimitivesSayItOnce) {
    DispatchWorld w;
    // Without the magic hook teleport_random is a known name with nothing to carry it out, a
    // different failure from an unknown name.
    w.s.engine->hooks.magic = nullptr;
    int warns = w.s.console.warn_count();
    for (int i = 0; i < 2; ++i) {
        ActionDispatch::check(w.s, w.rec("no_such_action"));
        Action a = w.rec("teleport_random");
        // The unit is alive and set, so the record gets as far as the missing primitive instead of
        // being skipped for its target.
        a.unit = w.rat->self;
        ActionDispatch::check(w.s, a);
    }
    // Two kinds of failure over two rounds add 2 warnings, not 4: a repeat of the same failure
    // stays silent.
    EXPECT_EQ(w.s.console.warn_count(), warns + 2);
}

TEST(Dispatch, LevelUpReachesThePlayer) {
    DispatchWorld w;
    ActionDispatch::check(w.s, w.rec("level_up"));
    EXPECT_EQ(w.player->level_ups, 1);
    EXPECT_TRUE(w.s.ui->inv_glow == false);
}

// ---- clean ----

TEST(Clean, TeleportAheadKeepsTheAdjacentAttack) {
    DispatchWorld w;
    w.rat->residence = w.level->tile_ref(9, 9);  // nobody next to the rat
    // The player is listed as an enemy, yet stands far from (9,9), so the attack has nobody next
    // to it. It is kept only if a teleport of the same unit comes earlier in the queue, since the
    // attacker may stand elsewhere by the time the attack runs.
    w.magic.enemies = {w.player->self};
    Action attack = w.rec("attack_targets");
    attack.attacker = w.rat->self;
    Action tp = w.rec("teleport");
    tp.unit = w.rat->self;
    tp.tile_target = w.level->tile_ref(1, 1);
    EXPECT_EQ(w.names(ActionDispatch::clean(w.s, {tp, attack})), (std::vector<std::string>{"teleport", "attack_targets"}));
    // The same attack with no teleport ahead of it is dropped.
    EXPECT_TRUE(ActionDispatch::clean(w.s, {attack}).empty());
    Action tp_nowhere = w.rec("teleport");
    tp_nowhere.unit = w.rat->self;
    EXPECT_TRUE(ActionDispatch::clean(w.s, {tp_nowhere, attack}).empty()) << "a teleport without a tile is no teleport";
    // Back at (1,0) the rat is next to the player at (0,0), and the attack needs no teleport to be
    // kept.
    w.rat->residence = w.level->tile_ref(1, 0);
    EXPECT_EQ(ActionDispatch::clean(w.s, {attack}).size(), 1u);
}

TEST(Clean, DropsWhatCanNoLongerApply) {
    DispatchWorld w;
    std::deque<Action> q;
    Action prot = w.rec("add_buff");
    prot.buff = buff_on(*w.rat, "Protection", 3);
    // The carried Protection has id 2 and the new one id 3. The name decides here, unlike in
    // remove_buff, where the id must match.
    w.rat->Buffs.push_back(buff_on(*w.rat, "Protection", 2));
    q.push_back(prot);  // a second Protection
    Action heal_full = w.rec("heal");
    heal_full.healed_unit = w.rat->self;
    q.push_back(heal_full);
    Action heal_hurt = w.rec("heal");
    heal_hurt.healed_unit = w.player->self;
    // Wounded, so this heal has something to restore and is the one that stays.
    w.player->HP = 50;
    q.push_back(heal_hurt);
    Action no_sprite = w.rec("create_effect");
    q.push_back(no_sprite);  // "none"
    Action dead_hit = w.rec("hit_target");
    dead_hit.defender = w.add("Ghost", "enemy", 7, 7).self;
    // Killed through its handle after the record was made: the handle still finds the unit, and
    // its life is what rules the record out.
    w.s.current->get(dead_hit.defender)->HP = 0;
    q.push_back(dead_hit);
    Action live_hit = w.rec("hit_target");
    live_hit.defender = w.rat->self;
    q.push_back(live_hit);
    Action lvl = w.rec("level_up");
    q.push_back(lvl);
    // The survivors keep their order. The four dropped records stand between and before them, so a
    // filter that swapped records to close gaps would show up here.
    EXPECT_EQ(w.names(ActionDispatch::clean(w.s, q)), (std::vector<std::string>{"heal", "hit_target", "level_up"}));
    // A level_up record names no unit; whether it is kept depends on the player being alive.
    w.player->HP = 0;
    EXPECT_EQ(w.names(ActionDispatch::clean(w.s, {lvl})), std::vector<std::string>{});
}

TEST(Clean, CasterOnItsOwnDelayedTileCancelsIt) {
    DispatchWorld w;
    Action d = w.rec("delayed_damage_tile");
    d.caster = w.rat->self;
    d.target_tile = w.rat->residence;
    // add returns the id of the marker, and the record carries it so that clean can remove the
    // marker together with the record. Dropping the record alone would leave a marker for damage
    // that never comes.
    d.delayed_node = w.play->delayed_events.add(d.target_tile, w.rat->self, 1, Action{});
    const int other = w.play->delayed_events.add(w.level->tile_ref(5, 5), w.rat->self, 1, Action{});
    EXPECT_TRUE(ActionDispatch::clean(w.s, {d}).empty());
    EXPECT_EQ(w.play->delayed_events.find(d.delayed_node), nullptr);
    EXPECT_NE(w.play->delayed_events.find(other), nullptr) << "only the cancelled marker goes";
    // Same caster, but the tile is no longer the one it stands on, so both the record and its
    // marker are kept.
    d.target_tile = w.level->tile_ref(5, 5);
    d.delayed_node = other;
    EXPECT_EQ(ActionDispatch::clean(w.s, {d}).size(), 1u);
    EXPECT_NE(w.play->delayed_events.find(other), nullptr);
}

TEST(Clean, SummonsAfterTheFloorIsClearedFailWithALineEach) {
    DispatchWorld w;
    // A cleared floor is what makes the summons fail; neither record needs a summoner or a type
    // for that. The message record passes through untouched.
    w.play->mark_cleared();
    Action s1 = w.rec("summon");
    Action s2 = w.rec("summon_random");
    EXPECT_TRUE(ActionDispatch::clean(w.s, {s1, s2, w.rec("add_message")}).size() == 1);
    // One line per summon: the log folds the second into the first.
    EXPECT_EQ(w.log(), std::vector<std::string>{
                           "[color=#707070]Summoning failed, enemies vanquished... [color=#505050]x2[/color]"});
}

TEST(Clean, ShortAnimationsRunAtOnceOrVanish) {
    DispatchWorld w;
    // With short animations clean does more than filter: it carries out some records itself, so
    // calls show up in the recorders although nothing was dispatched.
    w.s.engine->hooks.setting = [](SettingFlag k) { return k == SettingFlag::short_animation; };
    Action bonus = w.rec("apply_bonus");
    bonus.target = w.rat->self;
    bonus.bonus_type = "armor";
    Action on_unit = w.rec("create_effect");
    on_unit.tile = w.rat->residence;
    on_unit.effect_sprite = "Zap";
    // Four fates follow. The bonus is applied at once, the effect on the rat's tile is played at
    // once, the effect on the empty tile (6,6) vanishes, and the effect with no tile stays in the
    // queue.
    Action on_empty = on_unit;
    on_empty.tile = w.level->tile_ref(6, 6);
    on_empty.effect_sprite = "Flame";
    Action loose = w.rec("create_effect");
    loose.effect_sprite = "Heal";
    auto kept = ActionDispatch::clean(w.s, {bonus, on_unit, on_empty, loose});
    EXPECT_EQ(w.names(kept), std::vector<std::string>{"create_effect"});
    EXPECT_EQ(kept[0].effect_sprite, "Heal");
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"apply_bonus armor Rat"});
    EXPECT_EQ(w.magic.calls, std::vector<std::string>{"create_effect Zap"});
}

TEST(Clean, ImmuneTargetsAndMissingTargetsAreDropped) {
    DispatchWorld w;
    // Immunity is tied to the target alone, so swapping target and caster flips the result: the
    // damage to the rat goes and the damage to the player stays.
    w.s.engine->hooks.check_immune = [&](Unit& t, Unit&) { return &t == w.rat; };
    Action dmg = w.rec("magic_damage_target");
    dmg.target = w.rat->self;
    dmg.caster = w.player->self;
    Action dmg2 = dmg;
    dmg2.target = w.player->self;
    dmg2.caster = w.rat->self;
    auto kept = ActionDispatch::clean(w.s, {dmg, dmg2});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].target, w.player->self);
    // With no unit reported in range a ranged hit has nothing to strike and is dropped before it
    // runs.
    w.magic.targets.clear();
    Action range = w.rec("hit_targets_range");
    range.attacker = w.player->self;
    EXPECT_TRUE(ActionDispatch::clean(w.s, {range}).empty());
}


// The engine sifts its queue in place: what a record run during the sift pushes comes first,
// and the records kept past the dropped ones still carry their weapon and buff.
TEST(Clean, AnEngineStepRunsWhatTheSiftPushedFirst) {
    DispatchWorld w;
    // Pushes a new record from inside the sift. The engine must take it in while it is still going
    // through its queue, without losing it or mixing it up with the records being moved.
    struct PushingEvents : RecordingEvents {
        using RecordingEvents::RecordingEvents;
        Services* s = nullptr;
        void apply_bonus(Unit*, Unit& t, const std::string& type, double, const std::string&) override {
            s->engine->add_effect({.name = "add_message", .color = "[color=#ffffff]", .message = type + " for " + t.get_name()});
        }
    } ev(w.s);
    ev.s = &w.s;
    w.s.events = &ev;
    // This setting is what makes the bonus run during the sift; otherwise it would wait in the
    // queue and push nothing yet.
    w.s.engine->hooks.setting = [](SettingFlag k) { return k == SettingFlag::short_animation; };
    Action bonus = w.rec("apply_bonus");
    bonus.target = w.rat->self;
    bonus.bonus_type = "armor";
    Action full = w.rec("heal");
    full.healed_unit = w.rat->self;  // at full life: dropped
    Action strike = w.rec("hit_target");
    strike.attacker = w.player->self;
    strike.defender = w.rat->self;
    // Gives the strike a weapon to carry. A record moved badly into an earlier slot could keep its
    // name and lose such optional parts, so they are checked one by one below.
    strike.weapon.emplace().name = "Short Sword";
    Action weaken = w.rec("remove_buff");
    weaken.target = w.rat->self;
    weaken.buff = buff_on(*w.rat, "Weakness", 2);
    TurnEngine& engine = *w.s.engine;
    // Dropped records lie before and between the kept ones: strike moves up from slot 2 and weaken
    // from slot 4, so both have to be shifted, by different distances.
    engine.queue_effects = {bonus, full, strike, full, weaken};
    engine.ACTIVE = true;

    engine.step_once();
    // The pushed message has already run in this same step, ahead of strike, which was queued long
    // before it. Only one record runs per step, so the two kept ones are still waiting.
    EXPECT_EQ(w.log(), std::vector<std::string>{"[color=#ffffff]armor for Rat"});
    ASSERT_EQ(w.names(engine.queue_effects), (std::vector<std::string>{"hit_target", "remove_buff"}));
    ASSERT_TRUE(engine.queue_effects[0].weapon);
    EXPECT_EQ(engine.queue_effects[0].weapon->name, "Short Sword");
    ASSERT_TRUE(engine.queue_effects[1].buff);
    EXPECT_EQ(engine.queue_effects[1].buff->name, "Weakness");

    // The next step sifts again from an empty spare: nothing of the first sift comes back.
    engine.step_once();
    EXPECT_EQ(w.magic.calls, std::vector<std::string>{"hit_target"});
    // The rat does not carry this Weakness, yet the record is still queued: the sift keeps it, and
    // the match against carried buffs is made only on dispatch.
    EXPECT_EQ(w.names(engine.queue_effects), std::vector<std::string>{"remove_buff"});
}

}  // namespace
}  // namespace quelm::testing
