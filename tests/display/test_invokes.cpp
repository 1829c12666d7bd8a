// Invocation charges and the recital: labels that give and take charges, the caps and
// Glory levels, the flat recharges of the traits, the order of a cast.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/current_level.h"
#include "core/action_dispatch.h"
#include "core/sheet.h"
#include "invoke_fixture.h"
#include "support/outbox_recorder.h"
#include "rules/event_routers.h"

namespace quelm {
namespace {

// One row holds the state of a single invocation before the call, which of the two calls is made,
// and what must come out: the charges left and the line logged. The loop in the test writes the
// numbers straight over the table's values, so a row reads without knowing the shipped data.
struct ChargeCase {
    const char* what;
    double use, use_max, gain, level_required;
    int player_level;
    bool lose;  // lose_charge, else recharge
    // The loop sets "kill" as the recharge label and "heal" as the lose label, so a row tests a
    // match or a mismatch through this field alone.
    const char* label;
    double use_after;
    const char* line;  // "" for none
};

// Worked rows: 2 charges of 3 with a gain of 3 stop at 3, yet the line says +3, because it shows
// the gain and not the difference. A gain of 0.25 is kept in full but shown as +0. With 5 of 3 the
// count is cut to 3 and nothing is logged. A loss from 0.5 stops at 0 and still logs -1, while a
// loss from 0 is silent. Level 3 required at Glory 2 blocks gain and loss alike.
TEST_F(InvokeTest, LabelsGiveAndTakeChargesWithinTheCapAndTheGloryLevel) {
    const ChargeCase cases[] = {
        {"gain under the cap", 0, 3, 1, 1, 1, false, "kill", 1, "Med Vohu +1  kill"},
        {"the cap takes part, the line shows it all", 2, 3, 3, 1, 1, false, "kill", 3, "Med Vohu +3  kill"},
        {"a fraction of a gain", 0, 1, 0.25, 1, 1, false, "kill", 0.25, "Med Vohu +0  kill"},
        {"full: nothing", 3, 3, 1, 1, 1, false, "kill", 3, ""},
        {"above the cap is cut, silently", 5, 3, 1, 1, 1, false, "kill", 3, ""},
        {"another label", 0, 3, 1, 1, 1, false, "dodge", 0, ""},
        {"out of reach: no gain", 0, 3, 1, 3, 2, false, "kill", 0, ""},
        {"reached at that level", 0, 3, 1, 3, 3, false, "kill", 1, "Med Vohu +1  kill"},
        {"a loss", 2, 3, 1, 1, 1, true, "heal", 1, "Med Vohu -1  heal"},
        {"nothing left to lose", 0, 3, 1, 1, 1, true, "heal", 0, ""},
        {"a fraction never goes below nothing", 0.5, 3, 1, 1, 1, true, "heal", 0, "Med Vohu -1  heal"},
        {"out of reach: no loss", 2, 3, 1, 3, 2, true, "heal", 2, ""},
        {"another lose label", 2, 3, 1, 1, 1, true, "kill", 2, ""},
    };
    for (const ChargeCase& c : cases) {
        give({"meditate"});
        // The reference is taken after give and used only to prepare the row; the check below
        // looks the invocation up again.
        Invoke& v = iv("meditate");
        v.use = c.use;
        v.use_max = c.use_max;
        v.use_gain = c.gain;
        v.level_required = c.level_required;
        v.use_recharge_type = "kill";
        v.use_lose = "heal";
        player->level = c.player_level;
        services().messages->clear();  // a line like the last one would fold into it
        // Marks the end of the log after the clear, so that lines(from) gives just what this row's
        // call adds.
        const size_t from = log_size();
        if (c.lose) tool->lose_charge(c.label);
        else tool->recharge(c.label);
        EXPECT_DOUBLE_EQ(iv("meditate").use, c.use_after) << c.what;
        const std::vector<std::string> logged = lines(from);
        if (*c.line) {
            // An ASSERT, because the next check reads logged[0]; with no line logged the test must
            // stop here.
            ASSERT_EQ(logged.size(), 1u) << c.what;
            EXPECT_EQ(logged[0], c.line) << c.what;
            // The compared lines carry no colour tags, so the grey is checked on the raw message.
            // The tag "[color=#707070]" is 15 characters long.
            EXPECT_EQ(services().messages->message_array.back().substr(0, 15), "[color=#707070]") << c.what;
        } else {
            // The streamed front() is evaluated only when the check fails, which means that logged
            // holds a line; an empty vector is never read.
            EXPECT_TRUE(logged.empty()) << c.what << ": " << logged.front();
        }
    }
}

// One event can feed and drain the same invocation, so the order of the two calls decides the
// result at the cap: recharge first is cut off at use_max, and the loss then leaves use_max - 1.
// The other way round would end at use_max.
TEST_F(InvokeTest, AKillGivesThenTakesAndEachInvocationAnswersItsOwnLabels) {
    give({"leget", "alu", "musma"});
    player->level = 3;
    // leget: recharged by "stand still", loses by "kill"; alu by "kill on grass".
    iv("leget").use = 1;
    // With both of its labels now "kill", leget goes 1 + 1 - 1 = 1. This needs a cap of at least
    // 2, or the gain would be cut off before the loss.
    iv("leget").use_recharge_type = "kill";
    iv("leget").use_gain = 1;
    iv("alu").use_recharge_type = "kill";
    iv("alu").use = 0;
    tool->recharge("kill");
    tool->lose_charge("kill");
    EXPECT_DOUBLE_EQ(iv("leget").use, 1);  // gained and lost: where it started
    EXPECT_DOUBLE_EQ(iv("alu").use, 1);
    // At the cap the gain is lost but the loss still comes.
    iv("leget").use = iv("leget").use_max;
    tool->recharge("kill");
    tool->lose_charge("kill");
    EXPECT_DOUBLE_EQ(iv("leget").use, iv("leget").use_max - 1);
    // The lines come in the order of the invocations.
    services().messages->clear();
    // musma was given too but answers neither call here, so two lines are expected, leget before
    // alu as in the give above.
    const size_t from = log_size();
    iv("leget").use = 0;
    iv("alu").use = 0;
    tool->recharge("kill");
    EXPECT_EQ(lines(from), (std::vector<std::string>{"Leget Mhor +1  kill", "Uttuk Alu +1  kill"}));
}

// really_dead stops the labelled recharge, but neither the labelled loss nor a trait's flat
// recharge. The table gives meditate the label "kill", as the last check shows, so its staying at
// 0 comes from the death and not from a label that fails to match.
TEST_F(InvokeTest, OnceTheDeathIsFinalOnlyRechargesStop) {
    give({"meditate", "awe"});
    iv("meditate").use = 0;
    iv("meditate").use_lose = "heal";
    iv("awe").use = 2;
    iv("awe").use_lose = "heal";
    iv("awe").level_required = 1;
    player->really_dead = true;
    tool->recharge("kill");
    tool->recharge("glory");
    EXPECT_DOUBLE_EQ(iv("meditate").use, 0);
    // Both invocations lose by "heal", but meditate has nothing left, so the effect shows on awe:
    // 2 to 1.
    tool->lose_charge("heal");
    EXPECT_DOUBLE_EQ(iv("awe").use, 1);
    tool->acolyte_recharge();
    EXPECT_DOUBLE_EQ(iv("meditate").use, 1);
    // Without a player on the board the sheet's invocations answer.
    services().current->player_ref = {};
    services().sheet->invokes = {*services().tables->invoke("meditate")};
    // The sheet's copy keeps the table's own gain, a quarter of a charge for meditate. The dead
    // flag sits on the player that is no longer referred to, so this recharge goes through.
    services().sheet->invokes[0].use = 0;
    tool->recharge("kill");
    EXPECT_DOUBLE_EQ(services().sheet->invokes[0].use, 0.25);
}

struct FlatCase {
    const char* what;
    // A pointer to a member, so that one loop can call a different trait method for each row.
    void (Invocations::*op)();
    double level_required;
    int player_level;
    double use, use_max, use_after;
    const char* line;
};

// Uhrata looks at the level the invocation requires and not at the player's: required level 2 gets
// nothing even at Glory 5. Zealot adds 3 to 1, stops at the cap of 3 and still logs +3. The name
// in the line is not always that of the method: alhaja_recharge logs "Aistihdar" and
// morlock_recharge logs "Med-Mora".
TEST_F(InvokeTest, FlatRechargesOfTheTraits) {
    const FlatCase cases[] = {
        {"Uhrata: the first invocations", &Invocations::uhrata, 1, 1, 0, 3, 1, "Med Vohu +1  Uhrata"},
        {"Uhrata never reaches further ones", &Invocations::uhrata, 2, 5, 0, 3, 0, ""},
        {"Zealot gives three, capped", &Invocations::zealot_recharge, 1, 1, 1, 3, 3, "Med Vohu +3  Zealot"},
        {"Zealot out of reach", &Invocations::zealot_recharge, 3, 2, 1, 3, 1, ""},
        {"Acolyte", &Invocations::acolyte_recharge, 2, 2, 0, 3, 1, "Med Vohu +1  Acolyte"},
        {"Alhaja", &Invocations::alhaja_recharge, 1, 1, 0, 3, 1, "Med Vohu +1  Aistihdar"},
        {"Liturgist", &Invocations::liturgist_recharge, 1, 1, 0, 3, 1, "Med Vohu +1  Liturgist"},
        {"Morlock", &Invocations::morlock_recharge, 1, 1, 0, 3, 1, "Med Vohu +1  Med-Mora"},
        {"full: no line", &Invocations::morlock_recharge, 1, 1, 3, 3, 3, ""},
    };
    for (const FlatCase& c : cases) {
        give({"meditate"});
        Invoke& v = iv("meditate");
        v.level_required = c.level_required;
        v.use = c.use;
        v.use_max = c.use_max;
        player->level = c.player_level;
        services().messages->clear();
        const size_t from = log_size();
        (tool.get()->*c.op)();
        EXPECT_DOUBLE_EQ(iv("meditate").use, c.use_after) << c.what;
        const std::vector<std::string> logged = lines(from);
        // Comparing the whole vector also fails if a second line was logged.
        if (*c.line) EXPECT_EQ(logged, std::vector<std::string>{c.line}) << c.what;
        else EXPECT_TRUE(logged.empty()) << c.what;
    }
}

// There are two forms: with a key one invocation pays, with just a cause every invocation pays
// once. Neither looks at the lose label, and neither takes a charge below 0.
TEST_F(InvokeTest, ForcedLossesNameTheirCause) {
    give({"meditate", "awe", "vendi"});
    iv("meditate").use = 1;
    iv("awe").use = 2;   // out of reach at Glory 1
    iv("vendi").use = 0;
    const size_t from = log_size();
    // The cause is passed with its colour and goes into the message as given; the line compared
    // below has the tags taken out.
    tool->force_lose_charge("meditate", "[color=#ff0000]Horror[/color]");
    EXPECT_DOUBLE_EQ(iv("meditate").use, 0);
    EXPECT_EQ(lines(from), std::vector<std::string>{"Med Vohu -1  Horror"});
    iv("meditate").use = 1;
    // With Glory raised to 3, awe gives up one of its two charges in the call that names no key.
    player->level = 3;
    static_cast<IInvokes&>(*tool).force_lose_charge("Horror");  // every invocation once
    EXPECT_DOUBLE_EQ(iv("meditate").use, 0);
    EXPECT_DOUBLE_EQ(iv("awe").use, 1);
    EXPECT_DOUBLE_EQ(iv("vendi").use, 0);
    tool->force_lose_charge("nothing", "Horror");  // no such key: nothing
}

// The recital's order: its line, the god's picture, the invocation rules (charging what
// feeds on the recital, then the traits' records), then the effect, pushed last so run first.
TEST_F(InvokeTest, ARecitalChargesWhatFeedsOnItBeforeTheEffectIsPushed) {
    EventRouters events(services());
    // The services hold a plain pointer to this local object, so it is set back to nullptr at the
    // end of the test, before events goes out of scope.
    services().events = &events;
    std::vector<std::string> seen;
    // This step stands in for a trait's rule. It notes musma's charge at the moment it runs, and
    // pushes an action whose place in the queue can be checked later.
    events.traits.step<InvokeEvent>("charges fed by the recital", [&](RuleKit& k, InvokeEvent& e) {
        seen.push_back(e.label + " musma " + fmt_num(iv("musma").use));
        k.push({.name = "add_message", .msg = "trait", .color = "", .message = "trait"});
    });
    give({"leget", "alu", "musma"});
    player->level = 6;
    iv("alu").use = 2;  // what is left after the button's spent charge
    iv("musma").use = 0;
    const int64_t prayed = services().sheet->score_int("times_pray");
    const size_t from = log_size();
    // Must exist before the cast, since it records what the cast tells the outbox.
    const test::OutboxRecorder told(*services().outbox);
    tool->cast(iv("alu"), "alu");
    EXPECT_EQ(lines(from), (std::vector<std::string>{"You recite the Uttuk Alu", "Loh Musma +1  alu"}));
    EXPECT_EQ(seen, std::vector<std::string>{"alu musma 1"});  // musma's label is "alu"
    ASSERT_FALSE(told.names(OutboxEvent::Kind::unit_animation).empty());
    EXPECT_EQ(told.names(OutboxEvent::Kind::unit_animation).back(), "Ashem");
    EXPECT_EQ(services().sheet->score_int("times_pray"), prayed + 1);
    // The queue is listed in the order of pushing and runs from the back: the tileset change
    // first, then the poison, and the trait's message last.
    EXPECT_EQ(pushed("Uttuk Alu"), (std::vector<std::string>{"add_message <-trait",
                                                             "magic_damage_tiles_in_range 100 poison PoisonHit r2",
                                                             "change_tileset_in_area ninhurs r1 Ninhurs at 5,5 <-"}));
    // The effect uses up both remaining charges, not one.
    EXPECT_DOUBLE_EQ(iv("alu").use, 0);
    services().events = nullptr;
}

// Three checks on data and code together: the dispatch against the table, the gods against the
// table, and each effect run once with its surroundings prepared. A key added to just one side
// fails the first.
TEST_F(InvokeTest, EveryTableKeyHasItsEffectAndNamesOnlyWhatTheDataHolds) {
    // The keys of the dispatch are the table's, in the table's order.
    const std::vector<std::string>& table = services().tables->invokes.keys();
    EXPECT_EQ(invoke_effect_keys(), table);
    // Every god's three are table keys, and an effect that reads another invocation's
    // charges finds it among the same god's.
    const std::vector<std::pair<std::string, std::string>> partners = {
        {"halhala", "bloodrage"}, {"musma", "alu"},  {"zatu", "ti"},         {"girra", "ti"},
        {"agara", "auzom"},       {"agara", "ragna"}, {"ksudha", "prakara"}, {"rogoga", "prakara"}};
    for (const Choice& god : services().tables->gods) {
        const std::vector<std::string> own = {god.invoke_1, god.invoke_2, god.invoke_3};
        for (const std::string& k : own) {
            // "none" marks an empty slot of a god, not a key.
            if (k == "none") continue;
            EXPECT_NE(services().tables->invokes.find(k), nullptr) << god.title << " " << k;
            // The search goes on after a match, because a reader can have two partners: agara
            // needs both auzom and ragna.
            for (const auto& [reader, read] : partners)
                if (k == reader) {
                    EXPECT_NE(std::ranges::find(own, read), own.end()) << god.title << " " << k;
                }
        }
    }
    // Every effect, run with something to work on, finds every buff and ally it names.
    player->level = 30;
    // Both hands, seven buffs, a foe with Corrosion and a Familiar ant are put in place so that
    // effects reading gear, buffs or allies have something to find.
    player->weapon_main = Item{.name = "Spear", .dmg = 3, .arm = 10, .size = 2};
    player->weapon_off = Item{.name = "Shield", .dmg = 1, .arm = 40, .size = 1};
    for (const char* b : {"Grace", "Bleed", "Dream", "Freeze", "Bloodrage", "Drakeform", "Corrosion"}) hold(b, 2);
    foe(7, 5).Buffs.push_back(*services().tables->buff("Corrosion"));
    TypedUnit& ant = friend_at(6, 6, "Ant");
    ant.add_trait("Familiar");
    for (const std::string& key : table) {
        // Reset for each key, since an effect can spend charges, as alu's does, and would leave
        // the next one with none.
        player->invokes = services().tables->invokes.records();
        for (Invoke& v : player->invokes) v.use = 2;
        queue().clear();
        EXPECT_TRUE(tool->run_effect(key)) << key;
    }
    // A name the data lacks shows up as a console line and not in the result of run_effect, so the
    // console is searched once after the whole run.
    for (const std::string& line : game().console_lines())
        if (line.find("invokes:") != std::string::npos || line.find("actions:") != std::string::npos) ADD_FAILURE() << line;
    EXPECT_FALSE(tool->run_effect("no such key"));
}

}  // namespace
}  // namespace quelm
