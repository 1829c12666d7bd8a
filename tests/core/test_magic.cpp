/*
 * Runs the effect primitives on small ASCII boards and checks which tiles and units they pick, the
 * order of the records they push, and what happens when nothing fits. Each test draws a
 * MagicBoard, on which @ and the lowercase letters are one side and the uppercase letters the
 * other. After install(), calls on m end up in b.pushed and b.log, and trace() shortens the pushed
 * records to strings. Rules beyond the primitives, such as buff removal or teleporting, are stood
 * in for by port lambdas that note their arguments. The last two tests skip install() to exercise
 * missing and default ports.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/range_queries.h"
#include "core/effect_primitives.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "support/outbox_recorder.h"
#include "core/text.h"
#include "test_engine_support.h"
#include "test_magic_board.h"

namespace quelm {
namespace {

using testing::MagicBoard;
using V = std::vector<std::string>;

// Gives each test fresh Services, so ports replaced in one test do not carry over to the next.
struct Magic : ::testing::Test {
    Services s{testing::quiet_config()};
    // Bound from s, so it has to be declared after it: members are initialized in declaration
    // order.
    EffectPrimitives& m = *s.magic;
    void SetUp() override { s.console.set_echo(false); }
};

TEST_F(Magic, AreaOnTheCastersTileDamagesItLastEachDamageBeforeItsAnimation) {
    MagicBoard b({
        "#####",
        "#.A.#",
        "#B@.#",
        "#####",
    });
    // The installed lambdas hold the board's address, so the board must stay where it is and
    // outlive the calls made on m. Only level, push and log are replaced; the other ports keep
    // what they had.
    b.install(m);
    Unit& me = b.unit('@');
    m.magic_damage_tiles_in_area(me, 4, "fire", "Flame", 1, me.residence, "Fireball");
    // Tiles go row by row from the top left, except that the caster's own tile (2,2) is held back
    // to the end. An empty tile gives only its animation. The parentheses around V{...} are needed
    // because the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(b.trace(), (V{"E:1,1", "D:A", "E:2,1", "E:3,1", "D:B", "E:1,2", "E:3,2", "D:@", "E:2,2"}));
    // Index 1 is the damage on A; index 0 is the animation of the empty tile (1,1).
    const Action& first = b.pushed[1];
    EXPECT_EQ(first.caster, me.self);
    EXPECT_DOUBLE_EQ(first.damage, 4);
    EXPECT_EQ(first.damage_type, "fire");
    EXPECT_EQ(first.effect_sprite, "Flame");
    EXPECT_EQ(first.msg, "Fireball");
    // Positions are in pixels with 32 to a tile, so tile (1,1) sits at 32,32.
    EXPECT_DOUBLE_EQ(b.pushed[0].position_x, 32);
    EXPECT_DOUBLE_EQ(b.pushed[0].position_y, 32);
}

TEST_F(Magic, RangeNeverHitsTheCasterAndNoneSpritePushesNoAnimation) {
    MagicBoard b({
        "#####",
        "#.A.#",
        "#B@.#",
        "#####",
    });
    b.install(m);
    // The same board and reach as the area test, but the caster's tile gets neither damage nor
    // animation.
    m.magic_damage_tiles_in_range(b.unit('@'), 4, "ice", "Ice", 1, "Frost");
    EXPECT_EQ(b.trace(), (V{"E:1,1", "D:A", "E:2,1", "E:3,1", "D:B", "E:1,2", "E:3,2"}));
    // Records pile up across calls and trace() reads all of them, so the list is emptied before
    // the next effect is checked.
    b.pushed.clear();
    m.magic_damage_tiles_in_range(b.unit('@'), 4, "ice", "none", 1, "Frost");
    EXPECT_EQ(b.trace(), (V{"D:A", "D:B"}));
}

TEST_F(Magic, LineAndPathRunFromTheTargetEnd) {
    MagicBoard b({
        "#######",
        "#@.A.B#",
        "#######",
    });
    b.install(m);
    // B stands at x 5 and the caster at x 1, so the tiles run 5, 4, 3, 2 and stop short of the
    // caster. A, standing in between, is damaged too.
    m.magic_damage_tiles_in_line(&b.unit('B'), b.unit('@'), 2, "lightning", "Zap", "Bolt");
    EXPECT_EQ(b.trace(), (V{"D:B", "E:5,1", "E:4,1", "D:A", "E:3,1", "E:2,1"}));
    b.pushed.clear();
    m.magic_damage_tiles_in_path(&b.unit('A'), b.unit('@'), 2, "lightning", "Zap", "Bolt");
    EXPECT_EQ(b.trace(), (V{"D:A", "E:3,1", "E:2,1"}));
    b.pushed.clear();
    m.magic_damage_tiles_in_path_to_furthest(b.unit('@'), 2, "lightning", "Zap", "Bolt");
    EXPECT_EQ(b.trace(), (V{"D:B", "E:5,1", "E:4,1", "D:A", "E:3,1", "E:2,1"}));
    b.pushed.clear();
    // Sides are relative to the caster: cast by A, the effect runs from @ at x 1 to x 2 and never
    // touches B, which is on A's own side.
    m.magic_damage_tiles_in_path_to_furthest(b.unit('A'), 2, "lightning", "Zap", "Bolt");  // furthest ally: @
    EXPECT_EQ(b.trace(), (V{"D:@", "E:1,1", "E:2,1"}));
}

// The arguments of one create_delayed call, copied so that they can be checked after the primitive
// has returned.
struct Delayed {
    TileRef tile;
    UnitRef source;
    int duration;
    Action stored;
};

TEST_F(Magic, DelayedDamageOnEveryTileInRangeThenLandsDamageAnimationRemoval) {
    MagicBoard b({
        "#####",
        "#.A.#",
        "#.@##",
        "#####",
    });
    b.install(m);
    std::vector<Delayed> made;
    std::vector<int> removed;
    m.ports.create_delayed = [&](TileRef t, UnitRef src, int d, Action a) {
        // Nodes are numbered from 1 in order of creation, and the number goes into the record
        // before it is copied. The record for (2,1), at index 1, therefore carries node 2, which
        // is what the removal check further down relies on.
        a.delayed_node = static_cast<int>(made.size()) + 1;
        made.push_back({t, src, d, a});
        return a.delayed_node;
    };
    m.ports.remove_delayed = [&](int node) { removed.push_back(node); };
    Unit& me = b.unit('@');
    m.delayed_magic_damage_tiles_in_range(me, 6, "astral", "Astral", 1, 1, "Starfall");
    // An ASSERT, because the lines below index into made and must not run if it is shorter.
    ASSERT_EQ(made.size(), 4u);  // (1,1) (2,1) (3,1) (1,2): empty tiles too, never its own
    // Placing the delayed records pushes no damage or animation; that comes only when one of them
    // lands.
    EXPECT_TRUE(b.pushed.empty());
    const Action& rec = made[1].stored;
    EXPECT_EQ(rec.name, "delayed_damage_tile");
    EXPECT_EQ(rec.caster, me.self);
    EXPECT_EQ(rec.target_tile, b.at(2, 1));
    EXPECT_DOUBLE_EQ(rec.damage, 6);
    EXPECT_EQ(rec.msg, "Starfall");
    EXPECT_EQ(made[1].duration, 1);
    EXPECT_EQ(made[1].source, me.self);

    // Plays the landing by feeding the stored record back in. It pushes damage and then the
    // animation for the occupied tile and removes node 2; the empty tile below gives only an
    // animation and removes node 1.
    m.delayed_damage_tile(&me, rec.damage, rec.damage_type, rec.effect_sprite, rec.target_tile, rec.delayed_node,
                          rec.msg);
    m.delayed_damage_tile(&me, 6, "astral", "Astral", made[0].tile, 1, "Starfall");  // empty tile
    EXPECT_EQ(b.trace(), (V{"D:A", "E:2,1", "E:1,1"}));
    EXPECT_EQ(removed, (std::vector<int>{2, 1}));

    made.clear();
    // Aimed at a unit, the delayed damage is still laid on a tile: the one A stands on, (2,1).
    m.delayed_damage_target(b.unit('A'), &me, 3, "fire", "Flame", 1, "Mark");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].tile, b.at(2, 1));
}

TEST_F(Magic, DelayedPathListsTheRouteThenTheTargetsSurroundsEachKeptOneInSix) {
    MagicBoard b({
        "##########",
        "#@.......#",
        "#......A.#",
        "#........#",
        "##########",
    });
    b.install(m);
    std::vector<TileRef> made;
    m.ports.create_delayed = [&](TileRef t, UnitRef, int, Action) {
        made.push_back(t);
        return 1;
    };
    // Candidates: the route and the target's tiles within range 2 (its own included).
    std::set<std::pair<int, int>> candidates;
    for (TileRef t : range_queries::get_tiles_in_ground_path_to_target(b.level, b.f.tile_of('@'), b.f.tile_of('A')))
        candidates.insert({t.x, t.y});
    for (TileRef t : range_queries::get_all_tiles_in_range(b.level, b.f.tile_of('A'), 2)) candidates.insert({t.x, t.y});
    ASSERT_GE(candidates.size(), 15u);  // a route of six, twelve tiles around the target, some shared
    int total = 0, runs = 300;
    // Collects what survived in any run. At one chance in six, a given candidate missing from all
    // 300 runs has odds of about (5/6)^300, so the full set is expected to turn up.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < runs; ++i) {
        made.clear();
        m.delayed_magic_damage_tiles_in_path(b.unit('A'), b.unit('@'), 5, "death", "Curse", 1, "Doom");
        std::set<std::pair<int, int>> once;
        for (TileRef t : made) {
            EXPECT_TRUE(candidates.count({t.x, t.y})) << t.x << "," << t.y;
            // The route and the target's surroundings overlap, so a tile in both must not be laid
            // twice in the same run.
            EXPECT_TRUE(once.insert({t.x, t.y}).second) << "listed twice";
            seen.insert({t.x, t.y});
        }
        total += static_cast<int>(made.size());
    }
    EXPECT_EQ(seen, candidates);  // every candidate can survive
    // Mean share of candidates kept per run, ideally 1/6 or about 0.167. With at least 15
    // candidates over 300 runs there are 4500 or more draws, so the bounds of 0.10 and 0.24 leave
    // ample room for chance.
    const double share = static_cast<double>(total) / (runs * static_cast<double>(candidates.size()));
    EXPECT_GT(share, 0.10);
    EXPECT_LT(share, 0.24);
}

TEST_F(Magic, ReduceBuffLogLinesAndRemovalCause) {
    MagicBoard b({"#@A#"});
    b.install(m);
    Unit& me = b.unit('@');
    // The removal rule words its line from the raw cause, as the router does.
    m.ports.remove_buff = [&](Unit& u, const Buff& buff, const std::string& cause) {
        std::string line = "You [color=#c05050]remove[/color] " + buff.color + buff.name + "[/color] from yourself";
        if (!cause.empty()) line += "[color=#707070] <- " + cause + "[/color]";
        b.log.push_back("[color=#c0c0c0]" + line);
        // The primitive leaves the actual removal to this port, so the empty list checked below is
        // the work of this line. It matches by id, not by name.
        std::erase_if(u.Buffs, [&](const Buff& x) { return x.id == buff.id; });
    };
    int drawer = 0;
    m.ports.write_buffs = [&] { ++drawer; };
    Buff freeze;
    freeze.name = "Freeze";
    freeze.color = "[color=#50a0ff]";
    freeze.duration = 3;
    freeze.id = 17;
    me.Buffs = {freeze};

    // The duration starts at 3 and goes to 5, stays at 5, then 4, then 0, which triggers the
    // removal. A negative amount is worded as an increase, an amount of 0 logs nothing, and an
    // empty cause leaves off the arrow suffix.
    m.reduce_buff(me, freeze, -2, "Winter");
    m.reduce_buff(me, freeze, 0, "Winter");
    m.reduce_buff(me, freeze, 1, "");
    m.reduce_buff(me, freeze, 4, "non-attack action");
    EXPECT_EQ(b.log, (V{
                         "[color=#c0c0c0]Your [color=#50a0ff]Freeze[/color] is increased by 2"
                         "[color=#707070] <- Winter[/color]",
                         "[color=#c0c0c0]Your [color=#50a0ff]Freeze[/color] is reduced by 1",
                         "[color=#c0c0c0]Your [color=#50a0ff]Freeze[/color] is reduced by 4"
                         "[color=#707070] <- non-attack action[/color]",
                         "[color=#c0c0c0]You [color=#c05050]remove[/color] [color=#50a0ff]Freeze[/color] from "
                         "yourself[color=#707070] <- non-attack action[/color]",
                     }));
    EXPECT_TRUE(me.Buffs.empty());
    EXPECT_EQ(drawer, 4);

    // Other units: the duration changes and nothing is logged.
    b.log.clear();
    Unit& foe = b.unit('A');
    freeze.id = 18;
    freeze.duration = 3;
    foe.Buffs = {freeze};
    m.reduce_buff(foe, freeze, 2, "Winter");
    EXPECT_TRUE(b.log.empty());
    ASSERT_EQ(foe.Buffs.size(), 1u);
    EXPECT_EQ(foe.Buffs[0].duration, 1);
    // Still 4 from the calls on the player's unit: changing another unit's buff does not redraw
    // the buff list.
    EXPECT_EQ(drawer, 4);
}

TEST_F(Magic, ReduceByExactlyTheDurationRemovesWithTheRawCause) {
    MagicBoard b({"#@#"});
    b.install(m);
    std::vector<std::string> causes;
    // Only notes the cause and leaves the buff on the unit, so the direct remove_buff call below
    // still has something to act on.
    m.ports.remove_buff = [&](Unit&, const Buff&, const std::string& c) { causes.push_back(c); };
    Buff buff;
    buff.name = "Poise";
    buff.duration = 3;
    buff.id = 5;
    b.unit('@').Buffs = {buff};
    // The boundary case: 3 less 3 is 0, and a buff at 0 is removed rather than kept. The cause
    // arrives without colour tags or arrow.
    m.reduce_buff(b.unit('@'), buff, 3, "Ice Ward");
    EXPECT_EQ(causes, V{"Ice Ward"});
    m.remove_buff(b.unit('@'), buff, "Purge");
    EXPECT_EQ(causes, (V{"Ice Ward", "Purge"}));
}

TEST_F(Magic, TargetCountsAndSides) {
    MagicBoard b({
        "#######",
        "#.AB..#",
        "#a@...#",
        "#....C#",
        "#######",
    });
    b.install(m);
    Unit& me = b.unit('@');
    const auto enemies = m.get_enemies(me);
    EXPECT_EQ(enemies.size(), 3u);
    // The third argument caps the count and the fourth is the range. A and B are 1 away, B
    // diagonally, while C is 3 away, so a cap of 3 yields two units, a cap of 1 yields one and a
    // cap of 0 none.
    EXPECT_EQ(m.get_number_of_enemy_targets_in_range(me, enemies, 3, 1).size(), 2u);
    EXPECT_TRUE(m.get_number_of_enemy_targets_in_range(me, enemies, 0, 1).empty());
    EXPECT_EQ(m.get_number_of_enemy_targets_in_range(me, enemies, 1, 1).size(), 1u);
    EXPECT_EQ(m.get_enemies(b.unit('A')), b.level.Allies);
    // With true the asking unit is left out, so A gets B and C but not itself.
    const auto own = m.get_targets_of_alliance(b.unit('A'), true);
    EXPECT_EQ(own, (std::vector<UnitRef>{b.unit('B').self, b.unit('C').self}));
    EXPECT_EQ(m.get_targets_of_alliance(me, true), std::vector<UnitRef>{b.unit('a').self});
    EXPECT_EQ(m.get_closest_enemy(me, enemies), b.unit('A').self);  // A and B both 1 away: A listed first
    EXPECT_EQ(m.get_furthest_enemy(me, enemies), b.unit('C').self);
    // No candidates gives an empty reference, which tests as false.
    EXPECT_FALSE(m.get_closest_enemy(me, {}));
}

TEST_F(Magic, TeleportLandsOnTheNearestFreeTileOrStays) {
    MagicBoard b({
        "#####",
        "#.A.#",
        "##@##",
        "#####",
    });
    b.install(m);
    std::vector<TileRef> landed;
    // Records the destination without moving anyone, so both calls below start from the same
    // board.
    m.ports.teleport = [&](Unit&, TileRef t, const std::string&) { landed.push_back(t); };
    m.teleport(b.unit('@'), b.unit('A').residence, "Blink");
    m.teleport(b.unit('@'), b.at(1, 1), "Blink");
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_EQ(landed[0], b.at(1, 1));  // (1,1) and (3,1) are both 32 px away: first in the list
    EXPECT_EQ(landed[1], b.at(1, 1));

    MagicBoard full({"#@A#"});
    // Points the level port at the full board; the teleport port set above stays and keeps filling
    // landed.
    full.install(m);
    landed.clear();
    m.teleport(full.unit('@'), full.unit('A').residence, "Blink");
    m.teleport_random(full.unit('@'), "Blink");
    ASSERT_EQ(landed.size(), 2u);
    // With no free tile the teleport port is still called, but with an empty tile. Whoever
    // implements the port has to accept that as staying put.
    EXPECT_FALSE(landed[0]);
    EXPECT_FALSE(landed[1]);
}

TEST_F(Magic, AChosenTypeAndItsAnimationAreDrawnAgainForEveryTarget) {
    MagicBoard b({"#@A#"});
    b.install(m);
    testing::RecordingEvents rules(s);
    bool draw = false;  // as a caster's trait would
    // Takes the damage type by reference and may overwrite it; the return value tells whether it
    // did.
    rules.dealt = [&](Unit&, std::string& t) {
        if (draw) t = kDamageTypes[s.rng.index(11)];
        return draw;
    };
    s.events = &rules;
    const test::OutboxRecorder told(*s.outbox);
    struct {
        test::OutboxLines shown;
    } fx{test::OutboxLines(told, OutboxEvent::Kind::animation, [](const OutboxEvent& e) { return e.name; })};
    std::vector<std::string> types;
    m.ports.on_damage = [&](double, const std::string& t, Unit*, Unit&, const std::string&) { types.push_back(t); };
    Unit& me = b.unit('@');
    m.damage_target(b.unit('A'), &me, 3, "fire", "Flame", "Bolt");
    EXPECT_EQ(types, V{"fire"});
    EXPECT_EQ(fx.shown, V{"Flame"});
    draw = true;
    for (int i = 0; i < 60; ++i) m.damage_target(b.unit('A'), &me, 3, "fire", "Flame", "Bolt");
    // Skips the first entry, which was dealt before drawing was switched on and is plain fire.
    // More than five distinct types can only appear if the type is drawn per call rather than
    // once.
    std::set<std::string> distinct(types.begin() + 1, types.end());
    EXPECT_GT(distinct.size(), 5u);
    // Each hit so far showed one animation, so the two lists line up by index and every animation
    // must match the type drawn for that same hit.
    for (size_t i = 1; i < types.size(); ++i) EXPECT_EQ(fx.shown[i], translate::dmgtype_to_animation(types[i]));
    // An immune target is still handed to the damage rule, but shows nothing.
    fx.shown.clear();
    b.unit('A').add_trait("DamageImmune");
    m.damage_target(b.unit('A'), &me, 3, "fire", "Flame", "Bolt");
    EXPECT_TRUE(fx.shown.empty());
    // The list was not cleared: 1 plain hit, 60 drawn ones and the one on the immune unit.
    EXPECT_EQ(types.size(), 62u);
    // rules is local to this test while s lives on in the fixture, so the pointer is taken back
    // before rules is destroyed.
    s.events = nullptr;
}

TEST_F(Magic, BuffsSpreadToTheirSideAndHealsSkipEnemies) {
    MagicBoard b({
        "#####",
        "#aA.#",
        "#@Bb#",
        "#####",
    });
    b.install(m);
    Buff ward;
    ward.name = "Protection";
    ward.duration = 2;
    // Within 1 of @ stand a, A and B; b is 2 away. The side filter then leaves a here and A and B
    // in the second call.
    m.buff_tiles_in_range(&b.unit('@'), "", 1, ward, "Allies");
    ASSERT_EQ(b.pushed.size(), 1u);  // a; not the caster, not b (out of range), not enemies
    EXPECT_EQ(b.pushed[0].name, "add_buff");
    EXPECT_EQ(b.pushed[0].buff->target, b.unit('a').self);
    EXPECT_EQ(b.pushed[0].buff->name, "Protection");
    b.pushed.clear();
    m.buff_tiles_in_range(&b.unit('@'), "", 1, ward, "Enemies");
    ASSERT_EQ(b.pushed.size(), 2u);
    EXPECT_EQ(b.pushed[0].buff->target, b.unit('A').self);
    EXPECT_EQ(b.pushed[1].buff->target, b.unit('B').self);
    b.pushed.clear();
    // The healer is not among its own targets: only A gets a record, although B is on the same
    // side.
    m.heal_allies_in_range(b.unit('B'), 7, 1, "Mend");  // B's side: A (a, @ and b are its enemies)
    ASSERT_EQ(b.pushed.size(), 1u);
    EXPECT_EQ(b.pushed[0].name, "heal");
    EXPECT_EQ(b.pushed[0].healed_unit, b.unit('A').self);
    EXPECT_EQ(b.pushed[0].healer_unit, b.unit('B').self);
    EXPECT_DOUBLE_EQ(b.pushed[0].amount, 7);
    EXPECT_EQ(b.pushed[0].msg, "Mend");
}

TEST_F(Magic, AttacksAndHitsOnTargetsInRange) {
    MagicBoard b({
        "######",
        "#@A.B#",
        "######",
    });
    b.install(m);
    Item spear;
    spear.title = spear.name = "spear";
    b.unit('@').weapon_main = spear;
    b.unit('@').range_attack = 2;
    // Reach comes from the attacker's range_attack of 2, so A at 1 is attacked and B at 3 is not.
    // The 5 does not extend it.
    m.attack_targets(b.unit('@'), 5, "Cleave");
    ASSERT_EQ(b.pushed.size(), 1u);
    const Action& a = b.pushed[0];
    EXPECT_EQ(a.name, "attack_extra");
    EXPECT_EQ(a.attacker, b.unit('@').self);
    EXPECT_EQ(a.defender, b.unit('A').self);
    EXPECT_EQ(a.tile_start, b.at(1, 1));
    EXPECT_EQ(a.tile_end, b.at(2, 1));
    EXPECT_EQ(a.tile_range, 2);
    ASSERT_TRUE(a.weapon.has_value());
    EXPECT_EQ(a.weapon->title, "spear");
    b.pushed.clear();
    // Here the reach is passed in instead of taken from range_attack, so B is hit as well.
    m.hit_targets_range(b.unit('@'), 9, nullptr, 5, 3, "Volley");
    ASSERT_EQ(b.pushed.size(), 2u);
    for (const Action& h : b.pushed) {
        EXPECT_EQ(h.name, "hit_target");
        EXPECT_DOUBLE_EQ(h.hit, 9);
        EXPECT_EQ(h.msg, "Volley");
    }
    const Item* used = nullptr;
    m.ports.on_hit = [&](Unit&, Unit&, const Item* w, double, const std::string&) { used = w; };
    Item club;
    // The club has no title set, so a spear seen by the port can only have come from weapon_main.
    m.hit_target(b.unit('@'), b.unit('A'), 9, &club, "Volley");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->title, "spear");  // always the main weapon, whatever the record names
}

TEST_F(Magic, RetilingAnimatesEachTileAndIgnoresUnknownTilesets) {
    MagicBoard b({
        "####",
        "#..#",
        "#.@#",
        "####",
    });
    b.install(m);
    std::vector<TileRef> redone;
    m.ports.retile = [&](TileRef t) { redone.push_back(t); };
    m.ports.tileset_exists = [](const std::string& k) { return k == "ninhurs"; };
    // Of the nine tiles around (2,2) only the four ground tiles are changed; the walls are skipped
    // without an animation.
    m.change_tileset_in_area(b.at(2, 2), "ninhurs", 1, "Power");
    EXPECT_EQ(b.trace(), (V{"E:1,1", "E:2,1", "E:1,2", "E:2,2"}));
    EXPECT_EQ(redone.size(), 4u);
    EXPECT_EQ(b.level.tile(1, 1)->tileset, "ninhurs");
    EXPECT_EQ(b.level.Tile_Ground.size(), 4u);  // no tile listed twice
    redone.clear();
    // An unknown name is turned down before anything changes: one warning, no retile call, and the
    // tile keeps the tileset set above.
    m.change_tileset_in_area(b.at(2, 2), "nowhere", 0, "Power");
    EXPECT_TRUE(redone.empty());
    EXPECT_EQ(b.level.tile(2, 2)->tileset, "ninhurs");
    EXPECT_EQ(s.console.warn_count(), 1);
}

TEST_F(Magic, NoLevelNoQueueNoCrash) {
    MagicBoard b({"#@A#"});
    m.magic_damage_tiles_in_range(b.unit('@'), 1, "fire", "Flame", 1, "x");  // no current level
    m.teleport_random(b.unit('@'), "x");
    m.ports.level = [&] { return &b.level; };
    m.ports.push = nullptr;
    m.add_damage_event(b.unit('A'), &b.unit('@'), 1, "fire", "Flame", "x");  // no queue: one warning
    m.add_damage_event(b.unit('A'), &b.unit('@'), 1, "fire", "Flame", "x");
    // The count covers the whole test: the two calls without a level stay silent, and the missing
    // queue is reported the first time only.
    EXPECT_EQ(s.console.warn_count(), 1);
}

TEST_F(Magic, WiredToTheEngineQueueByDefault) {
    MagicBoard b({"#@A#"});
    // Only the level is supplied. The push port keeps its default, which is what leads the records
    // into the engine's queue.
    m.ports.level = [&] { return &b.level; };
    ASSERT_EQ(s.engine->hooks.magic, &m);
    m.magic_damage_tiles_in_range(b.unit('@'), 3, "fire", "Flame", 1, "Burst");
    // Two records, both for A; the caster's tile adds none.
    ASSERT_EQ(s.engine->queue_effects.size(), 2u);
    // The newest record is at the front: the animation, pushed after the damage.
    EXPECT_EQ(s.engine->queue_effects[0].name, "create_effect");
    EXPECT_EQ(s.engine->queue_effects[1].name, "magic_damage_target");
    EXPECT_EQ(s.engine->queue_effects[1].target, b.f.ref('A'));
}

}  // namespace
}  // namespace quelm
