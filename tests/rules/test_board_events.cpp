// Level entry, the game turn, moves, teleports, removals, summons and buff application.
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Drives board-level rule events against a small drawn map and compares what they leave behind:
// log lines, invocation labels, scores, pictures and queued effects. Events go in through the
// shared events router or, for a single rule, through its static check with a rule kit. Much of
// their outcome is only queued on the engine, so the tests read the queue without running it, and
// a unit can still wear a buff whose removal is already pending. The recorders keep growing during
// a test, so exact comparisons depend on clearing them or noting their size first.
class Board : public RulesTest {
protected:
    // Puts the player at (0,0), the ally at (1,0) and the enemy at (1,1), diagonal to the player,
    // which still counts as adjacent in the tests below. Willpower starts at 0; tests that depend
    // on it set their own value.
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@a..", ".E..", "...."});
        u('@').WIL = 0;
    }
};

TEST_F(Board, LevelEntryBranches) {
    WorldState& w = *services().world;
    struct Case {
        std::string what, type, land, tileset;
        int64_t day, floor;
        std::vector<std::string> lines, ends, charges;
        std::vector<double> xp;
    };
    // The entry line takes its place name from the tileset description on the first floor only;
    // floor 2 has the same description but expects no line. The two astrolith rows differ only in
    // land, and only the one in the void ends the run.
    const std::vector<Case> cases = {
        {"first floor", "land", "quelm", "", 2, 1, {"[color=#c0c0c0]You enter the Mossy Hall..."}, {},
         {"+new area", "-new area uninjured"}, {11}},
        {"deeper floor", "land", "quelm", "", 0, 2, {}, {}, {"+new area", "-new area uninjured"}, {5}},
        {"obelisk", "path", "quelm", "obelisk", 1, 0, {"[color=#c0c0c0]You walk the path..."}, {"void"}, {}, {}},
        {"astrolith", "path", "void", "astrolith", 3, 0, {"[color=#c0c0c0]You walk the path..."},
         {"feats", "victory"}, {}, {}},
        {"astrolith at home", "path", "quelm", "astrolith", 3, 0, {"[color=#c0c0c0]You walk the path..."}, {}, {}, {}},
    };
    // One world and one set of recorders serve all the rows, so everything a row reads or compares
    // is reset before the level is entered.
    for (const Case& c : cases) {
        services().messages->clear();
        ends.clear();
        xp.clear();
        invokes.calls.clear();
        w.type = c.type;
        w.land = c.land;
        w.day = c.day;
        w.Floor_Current = c.floor;
        // Without this reset the victory of the astrolith row would carry over and fail the
        // "astrolith at home" row after it.
        w.victorious = false;
        w.tileset.title = c.tileset;
        w.tileset.description = "Mossy Hall";
        events->enter_level(u('@'), u('@').residence);
        EXPECT_EQ(log(), c.lines) << c.what;
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_EQ(invokes.calls, c.charges) << c.what;
        EXPECT_EQ(xp, c.xp) << c.what;
        // The expected value hangs on the row's label, so renaming the "astrolith" row changes
        // what is checked.
        EXPECT_EQ(w.victorious, c.what == "astrolith") << c.what;
    }
    EXPECT_TRUE(services().engine->ACTIVE);  // every entry starts the engine
}

// The bonus at cycle 3 is 75 and goes to both maximum and current life: 100 + 75 = 175 and 75 + 75
// = 150. The label still says injured, which fits the 75 of 100 before the bonus; afterwards 150
// of 175 is about 86 %.
TEST_F(Board, FirstFloorOfARunGivesTheCycleVigour) {
    WorldState& w = *services().world;
    w.type = "land";
    w.day = 0;
    w.Floor_Current = 1;
    services().settings->set("cycle_unlocked", 3);
    services().settings->set("cycle_current", 3);
    services().settings->set("first_play", false);
    u('@').HP = 75;
    events->enter_level(u('@'), u('@').residence);
    EXPECT_EQ(u('@').HP_max, 175);
    EXPECT_EQ(u('@').HP, 150);
    EXPECT_TRUE(logged("[color=#ff5050]You are invigorated by the cycle...[color=#707070] +75 life[/color]"));
    EXPECT_EQ(invokes.calls[1], "+new area injured");  // at exactly 75 %
}

// Three buffs separate the exemptions: one harmful buff that may be shaken off, one protected by a
// trait and one that is not harmful. Exactly one removal may be queued.
TEST_F(Board, GameTurnLineAndTheWillpowerExemptions) {
    auto& p = u('@');
    p.WIL = 101;
    p.Buffs = {buff("Freeze", p, u('E'), 3), buff("Bleed", p, u('E'), 3), buff("Grace", p, p, 3)};
    p.add_trait("Damunja");
    events->turn();
    EXPECT_TRUE(logged("[color=#505050]A game turn passes..."));
    EXPECT_EQ(score("game_turns"), 1);
    // Freeze is shaken off, Bleed is kept by Damunja, Grace is not harmful.
    EXPECT_EQ(queued(), (std::vector<std::string>{"remove_buff Willpower recovery"}));
    // The queued text gives only the reason for the removal, so the buff it carries is checked
    // separately.
    EXPECT_EQ(services().engine->queue_effects.front().buff->name, "Freeze");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+adjacent enemy"}));

    // The turn queued the removal without running it, so the old entry has to go before an empty
    // queue can show that Torturer stops the recovery.
    services().engine->queue_effects.clear();
    p.add_trait("Torturer");
    EventTurn::check(kit(), p);
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

// The traits that matter sit on different units: Doomsayer is on the player who cast Doom, not on
// the enemy who wears it.
TEST_F(Board, GameTurnNaturalRecoveryAndDamageOverTime) {
    auto& e = u('E');
    e.kind = UnitType{};
    e.kind->size = 101;
    e.Buffs = {buff("Doom", e, u('@'), 2), buff("Scorch", e, u('@'), 20)};
    u('@').add_trait("Doomsayer");
    EventTurn::check(kit(), e);
    // Scorch of 20 burns twice; Doom stays under Doomsayer, Scorch recovers (logged at once).
    EXPECT_EQ(queued(), (std::vector<std::string>{"magic_damage_target Scorch", "magic_damage_target Scorch",
                                                  "remove_buff Natural recovery"}));
    // Scorch can still be read at index 1 because its removal is only queued, although the
    // recovery line is already in the log.
    EXPECT_EQ(last_line(), "[color=#707070][color=#ff0000]E[/color] [color=#9010cf]recovers[/color] from " +
                               e.Buffs[1].color + "Scorch[/color]");
    // The burn is credited to the unit that applied Scorch, not to the one that suffers it.
    EXPECT_EQ(services().engine->queue_effects.front().caster, u('@').self);
}

// A swap is two separate moves, and the enemy at (1,1) borders both tiles, so its Vigilance
// answers both of them.
TEST_F(Board, StepSwapOrderAndNeighbourReactions) {
    auto& p = u('@');
    auto& a = u('a');
    auto& e = u('E');
    e.add_trait("Vigilance", 1, "Vigil");
    p.Buffs = {buff("Beastform", p, p, 3)};
    p.Buffs[0].id = 77;
    // The player swaps with the ally: the player's move first, then the ally's.
    events->move(p, p.residence, a.residence);
    // The player already stands on (1,0) when the ally leaves it. The ally's move must therefore
    // not empty that tile, which the resident check on (1,0) proves.
    events->move(a, level->tile_ref(1, 0), level->tile_ref(0, 0));
    EXPECT_EQ(level->tile(1, 0)->resident, p.self);
    EXPECT_EQ(level->tile(0, 0)->resident, a.self);
    EXPECT_EQ(p.residence, level->tile_ref(1, 0));
    // Last queued runs first: the ally's reactions, then the player's, the Beastform reduction last.
    EXPECT_EQ(queued(), (std::vector<std::string>{"attack_extra Vigil", "attack_extra Vigil",
                                                  "reduce_buff non-attack action"}));
    // The id ties the reduction to the very Beastform entry worn by the player, and the defenders
    // at index 1 and 0 show whose step set off which reaction.
    EXPECT_EQ(services().engine->queue_effects[2].buff->id, 77u);
    EXPECT_EQ(services().engine->queue_effects[1].defender, p.self);
    EXPECT_EQ(services().engine->queue_effects[0].defender, a.self);
    // Two units moved but only one line is expected: the ally's step is not logged.
    EXPECT_EQ(log(), (std::vector<std::string>{"[color=#c0c0c0]You take a step"}));
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+step", "+step adjacent"}));
    const std::vector<OutboxEvent>& shown = told->events();
    // Searching from the back finds the player's latest slide even if older ones were recorded.
    // Inside the lambda, e is the outbox event and hides the enemy of the same name. Column 1 is
    // expected at x = 32.
    const auto slide = std::find_if(shown.rbegin(), shown.rend(), [&](const OutboxEvent& e) {
        return e.kind == OutboxEvent::Kind::slide && e.unit == p.self;
    });
    ASSERT_NE(slide, shown.rend());
    EXPECT_DOUBLE_EQ(slide->to.x, 32);

    invokes.calls.clear();
    // Equal start and end tiles mean standing still, which has its own line, labels and score
    // instead of those of a step.
    events->move(p, p.residence, p.residence);
    EXPECT_EQ(last_line(), "[color=#c0c0c0]You stand still");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+stand still adjacent", "+stand still"}));
    EXPECT_EQ(score("times_stood"), 1);
}

// Standing still logs its own line first, so the trait's line is at index 1. The "+adjacent enemy"
// label shows that the turn actions really ran, while the game turn score stays at 0.
TEST_F(Board, StandStillTraitsRunTheGameTurnAtOnce) {
    auto& p = u('@');
    p.add_trait("Kairos_Sash", 1, "Kairos Sash");
    events->move(p, p.residence, p.residence);
    EXPECT_EQ(log()[1], "[color=#c07070]Kairos Sash performs your 'game turn' actions...");
    EXPECT_EQ(invokes.calls.back(), "+adjacent enemy");
    EXPECT_EQ(score("game_turns"), 0);  // no game turn of its own
}

// Covers the player's teleport with a source and a trait, then the enemy's with no target tile, in
// stasis, and in stasis with the trait that overrides it.
TEST_F(Board, TeleportFormatsStasisAndQamar) {
    auto& p = u('@');
    p.add_trait("Qamar", 1, "[color=#a0a0ff]Qamar[/color]");
    events->teleport(p, level->tile_ref(3, 2), "[color=#ff0000]Blink[/color]");
    // The source is passed in with red markup but appears as plain text inside the grey suffix.
    EXPECT_EQ(last_line(), "[color=#c0c0c0]You [color=#a030b0]teleport[/color]![color=#707070] <- Blink");
    EXPECT_EQ(p.residence, level->tile_ref(3, 2));
    EXPECT_EQ(level->tile(3, 2)->resident, p.self);
    EXPECT_TRUE(level->tile(0, 0)->resident.is_none());
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+teleport"}));
    auto q = queued();
    ASSERT_EQ(q.size(), 6u);  // five path blasts with no armour, the Stasis beneath them
    // Effects run from the front of the queue, so the buff at the back comes after the five
    // blasts.
    EXPECT_EQ(q.back(), "add_buff Teleporting");
    EXPECT_EQ(q.front(), "magic_damage_tiles_in_path_to_targets_in_range [color=#a0a0ff]Qamar[/color]");

    auto& e = u('E');
    // An empty tile reference still produces the line, without a suffix because the source is
    // empty, but moves nobody: the enemy is found at (1,1) further down.
    events->teleport(e, TileRef{}, "");
    EXPECT_EQ(last_line(), "[color=#c0c0c0][color=#ff0000]E[/color] [color=#a030b0]teleports[/color]!");
    e.Buffs.push_back(buff("Stasis", e, e, 2));
    const size_t lines = log().size();
    events->teleport(e, level->tile_ref(3, 0), "");
    EXPECT_EQ(log().size(), lines);  // held in stasis: nothing at all
    EXPECT_EQ(e.residence, level->tile_ref(1, 1));
    // Stasis is still worn here, so the move that follows is due to Starjumper alone.
    e.add_trait("Starjumper");
    events->teleport(e, level->tile_ref(3, 0), "");
    EXPECT_EQ(e.residence, level->tile_ref(3, 0));
}

// The return value tells whether an entry was really taken off, and the log line depends on it.
// The second call passes the same Dream with id 5, finds it gone and returns false.
TEST_F(Board, RemovalLinesOnlyWhenABuffWasRemoved) {
    auto& p = u('@');
    auto& e = u('E');
    Buff dream = buff("Dream", p, p, 3);
    dream.id = 5;
    p.Buffs = {dream};
    EXPECT_TRUE(EventRemoveBuff::check(kit(), p, dream, "Stepping"));
    EXPECT_EQ(last_line(), "[color=#c0c0c0]You [color=#c05050]remove[/color] " + dream.color +
                               "Dream[/color] from yourself[color=#707070] <- Stepping[/color]");
    EXPECT_TRUE(p.Buffs.empty());
    const size_t lines = log().size();
    EXPECT_FALSE(EventRemoveBuff::check(kit(), p, dream, "Stepping"));  // stale: no line
    EXPECT_EQ(log().size(), lines);

    Buff bleed = buff("Bleed", e, p, 3);
    bleed.id = 6;
    // The twin differs from the first Bleed only by its id, so a match by name or duration could
    // take off the wrong entry.
    Buff twin = bleed;
    twin.id = 7;
    e.Buffs = {bleed, twin};
    EventRemoveBuff::check(kit(), e, twin, "[color=#00ff00]Purify[/color]");
    EXPECT_EQ(e.Buffs.size(), 1u);
    EXPECT_EQ(e.Buffs[0].id, 6u);  // that very entry, not an equal one
    EXPECT_EQ(last_line(), "[color=#c0c0c0][color=#ff0000]E[/color] [color=#c05050]removes[/color] " + bleed.color +
                               "Bleed[/color] from itself[color=#707070] <- Purify[/color]");
    // An empty reason leaves out the whole arrow suffix.
    EventRemoveBuff::check(kit(), e, bleed, "");
    EXPECT_TRUE(last_line().ends_with("from itself"));
}

// The spawned list only records requests here; the ally count grows when the test adds a unit
// itself. Three requests get through in all: a skeleton, the Wisp and the enemy's skeleton.
TEST_F(Board, SummonLimitCountsNoFamiliars) {
    auto& p = u('@');
    p.WIL = 2;  // the ally already present is one of two
    UnitType imp;
    imp.title = "skeleton";
    UnitType fam;
    fam.title = "Wisp";
    fam.abilities = {"Familiar"};
    const TileRef t = level->tile_ref(3, 2);
    events->summon("ally", imp, t, p, "");
    EXPECT_EQ(spawned.size(), 1u);
    add("b", "ally", 2, 2);  // the new ally joins the list
    events->summon("ally", imp, t, p, "");
    EXPECT_EQ(spawned.size(), 1u);  // 2 of 2 non-familiars: refused
    EXPECT_EQ(last_line(), "[color=#ff3090]Summoning failed! Not enough Willpower...");
    EXPECT_EQ(std::vector<std::string>(pictures.end() - 3, pictures.end()),
              (std::vector<std::string>{"CorpsePurp@3,2", "Summon@3,2", "Astral@3,2"}));
    const size_t lines = log().size();
    events->summon("ally", imp, t, p, "");
    EXPECT_EQ(log().size(), lines);  // the same failure is not repeated among the last lines
    // The limit is still reached at this point, so the Wisp gets through only because of its
    // Familiar ability.
    events->summon("ally", fam, t, p, "");
    EXPECT_EQ(spawned.back(), "ally Wisp 3,2");
    auto& w = add("w", "ally", 3, 1);
    w.kind = fam;
    EXPECT_EQ(services().current->get_allies_size_minus_familiars(), 3);
    events->summon("enemy", imp, t, u('E'), "");  // other summoners have no limit
    EXPECT_EQ(spawned.back(), "enemy skeleton 3,2");
    // With Willpower 2 and Dexterity 4, Saurian gives 2 + 4 = 6, and Ikshana then adds 20 to make
    // 26.
    p.add_trait("Saurian");
    p.DEX = 4;
    EXPECT_DOUBLE_EQ(EventSummon::summon_limit(kit(), p), 6);
    p.add_trait("Ikshana");
    EXPECT_DOUBLE_EQ(EventSummon::summon_limit(kit(), p), 26);
    events->summon("ally", imp, TileRef{}, p, "");  // no open tile: nothing, silently
    EXPECT_EQ(spawned.size(), 3u);
}

// Unique buffs add their turns to the entry already worn, here 5 + 3 = 8, while others are kept as
// separate entries. The line names the turns just applied, 3, not the total.
TEST_F(Board, BuffStackingFormsAndCaps) {
    auto& e = u('E');
    auto& p = u('@');
    Buff poise = buff("Anqarak", e, e, 5);  // unique, not a form
    ASSERT_TRUE(poise.unique);
    events->apply_buff(poise);
    poise.duration = 3;
    events->apply_buff(poise);
    ASSERT_EQ(e.Buffs.size(), 1u);
    EXPECT_EQ(e.Buffs[0].duration, 8);
    EXPECT_EQ(last_line(), "[color=#707070][color=#ff0000]E[/color] applies [color=#9f9f50]3[/color] " + poise.color +
                               "Anqarak[/color] to itself");

    Buff bleed = buff("Bleed", e, p, 2);
    ASSERT_FALSE(bleed.unique);
    {
        // Two equal applications leave two entries on the unit but share one log line, which gains
        // the x2 counter.
        events->apply_buff(bleed);
        events->apply_buff(bleed);
        EXPECT_EQ(e.count_buff("Bleed"), 2);
        EXPECT_EQ(last_line(), "[color=#c0c0c0]You apply [color=#9f9f50]2[/color] " + bleed.color +
                                   "Bleed[/color] to the [color=#ff0000]E[/color] [color=#505050]x2[/color]");
    }
    const size_t lines = log().size();
    // A buff of 0 turns is dropped without a line.
    Buff none = buff("Freeze", e, p, 0);
    events->apply_buff(none);
    EXPECT_EQ(log().size(), lines);

    // The general cap halves the 2000000 turns, and the score records the capped number, not the
    // requested one.
    Buff big = buff("Freeze", e, p, 2000000);
    big.msg = "Frost";
    events->apply_buff(big);
    EXPECT_EQ(e.Buffs.back().duration, 1000000);
    EXPECT_TRUE(last_line().ends_with("[color=#707070] <- Frost (set to max 1000000)[/color]")) << last_line();
    EXPECT_EQ(score("highest_stack_effect"), 1000000);

    // Protection has a cap of its own: 1 + 1 would be 2, but it stays at 1 and the line says so.
    Buff prot = buff("Protection", p, p, 1);
    events->apply_buff(prot);
    events->apply_buff(prot);
    ASSERT_TRUE(prot.unique);
    EXPECT_EQ(p.Buffs.back().duration, 1);
    EXPECT_TRUE(last_line().ends_with(" (set to max 1)[/color]")) << last_line();

    // A unique form replaces the other form and takes over its turns.
    Buff wolf = buff("Beastform", p, p, 4);
    Buff crow = buff("Crowform", p, p, 3);
    ASSERT_TRUE(wolf.form && wolf.unique && crow.form && crow.unique);
    // Leftovers from the earlier steps would break the exact comparisons of queue and pictures
    // below.
    services().engine->queue_effects.clear();
    pictures.clear();
    events->apply_buff(wolf);
    // Crowform brings 3 turns and inherits 4 from Beastform, hence 7. The old form's removal is
    // only queued. The double space in the expected line comes from the empty source text before
    // the bracket.
    events->apply_buff(crow);
    EXPECT_EQ(p.Buffs.back().name, "Crowform");
    EXPECT_EQ(p.Buffs.back().duration, 7);
    EXPECT_TRUE(last_line().ends_with("[color=#707070] <-  (+4 stacks inherited from Beastform)[/color]")) << last_line();
    EXPECT_EQ(queued(), (std::vector<std::string>{"remove_buff transformation replaced"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"Transform@0,0", "Transform@0,0"}));

    // With detailed logging the source is followed by the turns applied, 4, not by the total the
    // enemy now has.
    services().settings->set("log_detail", true);
    poise.duration = 4;
    poise.msg = "Focus";
    events->apply_buff(poise);
    EXPECT_TRUE(last_line().ends_with("[color=#707070] <- Focus 4[/color]")) << last_line();

    // The trait sits on the target, so the player's Plague never becomes an entry.
    Buff plague = buff("Plague", e, p, 3);
    e.add_trait("Plaguemancer");
    const size_t n = e.Buffs.size();
    events->apply_buff(plague);
    EXPECT_EQ(e.Buffs.size(), n);
}

}  // namespace
}  // namespace quelm::rules_test

namespace quelm::rules_test {
namespace {

TEST_F(RulesTest, APlayersBuffTickRedrawsTheDrawerOnceATurn) {
    draw({"@.E", "..."});
    int redraws = 0;
    // Counts the redraw requests across both turns. The enemy wears a buff in the first turn and
    // the player none, so a redraw for the enemy's tick as well would give 2 instead of 1.
    events->ports.write_buffs = [&] { ++redraws; };
    u('E').Buffs = {buff("Bleed", u('E'), u('@'), 3)};
    events->turn();
    EXPECT_EQ(redraws, 1);  // the player's own tick, even without buffs; not the enemy's
    u('@').Buffs = {buff("Grace", u('@'), u('@'), 3)};
    events->turn();
    EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace quelm::rules_test
