// The effect of each invocation: what it pushes, computed at the recital, and what it
// changes at once (charges, the weapon, life). Records are listed oldest push first.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/settings.h"
#include "invoke_fixture.h"

namespace quelm {
namespace {

// One recital and all it is expected to do. Records and lines are compared whole, so an empty list
// asserts that nothing was pushed or logged. charges_after checks just the invocations it names; a
// charge left out of it goes unchecked.
struct EffectCase {
    const char* key;
    std::function<void()> setup;  // runs on a fresh level, every invocation of the table at 0 charges
    std::vector<std::string> records;
    std::vector<std::pair<std::string, double>> charges_after;
    std::vector<std::string> lines;  // what the effect logs itself
};

// "Ant*" stands for any of the four ants.
bool matches(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    // A missing or surplus record fails here, which also keeps the index below within both lists.
    if (want.size() != got.size()) return false;
    for (size_t i = 0; i < want.size(); ++i) {
        const std::string& w = want[i];
        // Both branches test for a mismatch. A trailing star compares the text before it as a
        // prefix, so "summon Ant*" accepts "summon AntFire"; without a star the strings must be
        // equal.
        if (w.ends_with('*') ? !got[i].starts_with(w.substr(0, w.size() - 1)) : w != got[i]) return false;
    }
    return true;
}

// Starts each entry on a new line for the failure message; an empty list adds nothing after
// "pushed".
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += "\n  " + s;
    return out;
}

// Runs tables of EffectCase against the tool directly, without the HUD or the engine, so the tests
// see what an effect queues and not what comes of it once resolved.
class InvokeEffects : public InvokeTest {
protected:
    // Each case gets its own level, a player of level 7 and the whole invocation table, so iv can
    // look up a key other than the recited one. Charges are zeroed before setup, which raises
    // those the case needs. A key the tool doesn't know stops the rest of the table, as
    // ASSERT_TRUE returns from this method; other mismatches are reported and the next case runs.
    void run(const std::vector<EffectCase>& cases) {
        for (const EffectCase& c : cases) {
            fresh_level();
            player->level = 7;
            player->invokes = services().tables->invokes.records();
            for (Invoke& v : player->invokes) v.use = 0;
            if (c.setup) c.setup();
            const std::string tag = textstrip::strip_bbcode(iv(c.key).name);
            services().messages->clear();  // a line like the last one would fold into it
            // Taken after setup and the clear, so that the lines compared below are those of the
            // effect alone.
            const size_t from = log_size();
            ASSERT_TRUE(tool->run_effect(c.key)) << c.key;
            const std::vector<std::string> got = pushed(tag);
            EXPECT_TRUE(matches(c.records, got)) << c.key << ": pushed" << joined(got);
            for (const auto& [k, use] : c.charges_after) EXPECT_DOUBLE_EQ(iv(k).use, use) << c.key << " " << k;
            EXPECT_EQ(lines(from), c.lines) << c.key;
        }
    }
    // An off_size of 0 leaves the off hand as it was instead of emptying it, so a case that wants
    // one weapon relies on the fresh level. The damage and arm figures are the starting values for
    // the Tekton test.
    void weapons(double main_size, double off_size) {
        player->weapon_main = Item{.name = "Spear", .dmg = 3, .arm = 10, .size = main_size, .dmgtype = "pierce"};
        if (off_size > 0) player->weapon_off = Item{.name = "Buckler", .dmg = 1, .arm = 40, .size = off_size};
    }
};

// Buffs are visited in the order they were held, and the records follow it. dorova meets Dream 3,
// Freeze 2, Dream 1 and pushes heal 60, the removal of Freeze, then heal 20, which is 20 for each
// turn of Dream. yirah differs: Freeze was held first but is removed last. leget removes both
// Sickness buffs and leaves Grace alone. oriad heals the life lost, 1000 - 400 = 600. chundu
// halves Grace 5 and drops the fraction, giving 2.
TEST_F(InvokeEffects, HealsAndBuffsOfThePlayer) {
    run({
        {"meditate", {}, {"heal 200"}, {}, {}},
        {"damu", {}, {"heal 250", "add_buff Bleed 10 @player"}, {}, {}},
        {"leget", [&] { hold("Sickness", 2); hold("Grace", 1); hold("Sickness", 4); },
         {"heal 150", "heal_allies_in_range 150 r2", "remove_buff Sickness 2", "remove_buff Sickness 4"}, {}, {}},
        {"dorova", [&] { hold("Dream", 3); hold("Freeze", 2); hold("Dream", 1); },
         {"heal 60", "remove_buff Freeze 2", "heal 20"}, {}, {}},
        {"tyrana", [&] { hold("Dream", 3); hold("Grace", 2); }, {"add_buff Dream 3 @player"}, {}, {}},
        // The armour is counted with the Corrosion still on (75 less 20).
        {"senheb", [&] { hold("Doom", 3); hold("Corrosion", 2); },
         {"heal 55", "remove_buff Corrosion 2", "remove_buff Doom 3"}, {}, {}},
        {"contemplation", [&] { hold("Poise", 2); hold("Bleed", 3); hold("Grace", 1); },
         {"heal 200", "remove_buff Bleed 3", "remove_buff Grace 1"}, {}, {}},
        {"hurah", {}, {"heal 100"}, {}, {}},  // speed 20
        {"yirah", [&] { hold("Freeze", 1); hold("Sickness", 2); hold("Entangle", 3); },
         {"remove_buff Sickness 2", "remove_buff Entangle 3", "remove_buff Freeze 1"}, {}, {}},
        {"drow", {}, {"heal 500"}, {}, {}},
        {"miana", [&] { hold("Bleed", 1); hold("Grace", 2); hold("Sickness", 3); },
         {"remove_buff Bleed 1", "remove_buff Sickness 3", "add_buff Drakeform 5 @player"}, {}, {}},
        {"hetep", [&] { hold("Bleed", 1); hold("Grace", 2); }, {"remove_buff Bleed 1"}, {}, {}},
        {"ygeia", {}, {"heal 100"}, {}, {}},
        {"oriad", [&] { player->HP = 400; }, {"heal 600"}, {}, {}},
        {"gula", {}, {"heal 100", "heal_allies_in_range 100 r99"}, {}, {}},
        {"bahu", {}, {"add_buff Refraction 5 @player", "heal 50"}, {}, {}},
        // Only the player's own buffs are renewed, for half their time.
        {"chundu", [&] { hold("Grace", 5); hold("Dream", 1); player->Buffs[1].source = foe(7, 5, "Rat").self; },
         {"add_buff Grace 2 @player"}, {}, {}},
        {"razaranja", {}, {"add_buff Doom 25 @player", "summon MawEresh"}, {}, {}},
    });
}

// Several effects are tried twice to show what scales them. punishment deals 1 at full life and
// 601 at 400 of 1000 life, so the 600 lost are added to 1. doru pushes one record with bare hands
// and four with weapons of sizes 2 and 1.5. violence attacks once without armour and three times
// with an inflex of 2.5. moc pushes one record for two Drakeform buffs, and none without the buff.
TEST_F(InvokeEffects, DamageRecords) {
    run({
        {"awe", {}, {"magic_damage_targets_range 100 astral Astral r4 t50"}, {}, {}},
        // Once, and again for each turn of Grace.
        {"vendi", [&] { hold("Grace", 2); hold("Grace", 1); },
         std::vector<std::string>(4, "magic_damage_target_closest 200 astral Astral"), {}, {}},
        {"vendi", {}, {"magic_damage_target_closest 200 astral Astral"}, {}, {}},
        {"muruga", [&] { hold("Dream", 2); },
         {"magic_damage_targets_range 20 ice Ice r4 t100", "magic_damage_targets_range 20 psychic Psychic r4 t100"}, {},
         {}},
        {"sedjhet", {}, {"magic_damage_targets_range 75 death Curse r2 t50"}, {}, {}},
        {"neter", {}, {"magic_damage_target_closest 150 fire Flame"}, {}, {}},
        {"punishment", {}, {"magic_damage_tiles_in_path_to_furthest 1 blunt Bash"}, {}, {}},
        {"punishment", [&] { player->HP = 400; }, {"magic_damage_tiles_in_path_to_furthest 601 blunt Bash"}, {}, {}},
        {"selem", {}, {"magic_damage_targets_range 1000 slash Wind r2 t50"}, {}, {}},
        {"moc", {}, {}, {}, {}},  // no Drakeform: nothing
        {"moc", [&] { weapons(1, 0); hold("Drakeform", 2); hold("Drakeform", 1); },
         {"magic_damage_tiles_in_range 400 pierce Pierce r3"}, {}, {}},
        {"doru", {}, {"magic_damage_target_closest 50 pierce Pierce"}, {}, {}},
        {"doru", [&] { weapons(2, 1.5); }, std::vector<std::string>(4, "magic_damage_target_closest 50 pierce Pierce"), {},
         {}},
        {"gongu", [&] { hold("Grace", 5); hold("Bleed", 3); },
         {"magic_damage_tiles_in_path_to_furthest 2508 poison YuPoison"}, {}, {}},
        {"krasota", {}, {"magic_damage_target 1000 fire Flame @player"}, {}, {}},
        {"muejab", {}, {"magic_damage_targets_range 250 psychic Psychic r99 t1"}, {}, {}},
        {"auzom", {},
         {"magic_damage_tiles_in_path_to_targets_in_range 100 lightning Zap r99 t1",
          "magic_damage_tiles_in_path_to_targets_in_range 100 astral Astral r99 t1"},
         {}, {}},
        {"ragna", {}, {"magic_damage_tiles_in_range 500 ice Ice r1", "magic_damage_tiles_in_range 500 fire Flame r1"}, {},
         {}},
        {"isfet", {},
         {"magic_damage_target 75 astral AFlame @player", "magic_damage_tiles_in_range 75 astral AFlame r2"}, {}, {}},
        {"violence", {}, {"attack_targets t1"}, {}, {}},
        {"violence", [&] { player->armor_chest = Item{.name = "Plate", .type = "armor", .inflex = 2.5}; },
         std::vector<std::string>(3, "attack_targets t1"), {}, {}},
    });
}

// Effects that read or empty charges; the charges are what the recital left (the spent one gone).
TEST_F(InvokeEffects, ChargesReadAndSpentAtOnce) {
    // girra's expected damage is worked out while this table is built, before run makes the first
    // fresh level, so it holds only while the player of SetUp and the one made for the case deal
    // the same damage. zatu with one charge of ti pushes its fire and lightning pair twice, girra
    // with none pushes its pair once. Refills log just what they add: musma takes alu from 1 to 4
    // and reports +3, but is silent when alu already has 4. ksudha and rogoga read the charges of
    // prakara without spending them.
    run({
        {"alu", [&] { iv("alu").use = 2; },
         {"magic_damage_tiles_in_range 100 poison PoisonHit r2", "change_tileset_in_area ninhurs r1 Ninhurs at 5,5 <-"},
         {{"alu", 0}}, {}},
        {"musma", [&] { iv("alu").use = 1; }, {"summon musmahu"}, {{"alu", 4}}, {"Uttuk Alu +3 Loh Musma"}},
        {"musma", [&] { iv("alu").use = 4; }, {"summon musmahu"}, {{"alu", 4}}, {}},
        {"ti", [&] { iv("ti").use = 1; hold("Scorch", 2); }, {"heal 400", "remove_buff Scorch 2"}, {{"ti", 0}}, {}},
        // zatu and girra repeat by the charges of ti, then empty their own.
        {"zatu", [&] { iv("ti").use = 1; iv("zatu").use = 3; },
         {"magic_damage_tiles_in_path_to_targets_in_range 200 fire Flame r4 t5",
          "magic_damage_tiles_in_path_to_targets_in_range 200 lightning Zap r4 t5",
          "magic_damage_tiles_in_path_to_targets_in_range 200 fire Flame r4 t5",
          "magic_damage_tiles_in_path_to_targets_in_range 200 lightning Zap r4 t5"},
         {{"ti", 1}, {"zatu", 0}}, {}},
        {"girra", [&] { iv("girra").use = 2; },
         {"magic_damage_tiles_in_range " + fmt_num(player->get_DMG_total(nullptr)) + " fire Flame r1",
          "magic_damage_tiles_in_range " + fmt_num(player->get_DMG_total(nullptr)) + " lightning Zap r1"},
         {{"ti", 0}, {"girra", 0}}, {}},
        // Bloodrage rises to 2 at most, whatever its cap.
        {"halhala", [&] { weapons(2, 1); hold("Bloodrage", 2); hold("Bloodrage", 1); iv("bloodrage").use = 1; },
         {"magic_damage_tiles_in_range 60 blood Blood r2"}, {{"bloodrage", 2}}, {"Sum Uri +1 Ur Halhala"}},
        {"halhala", [&] { iv("bloodrage").use = 2; }, {"magic_damage_tiles_in_range 0 blood Blood r2"},
         {{"bloodrage", 2}}, {}},
        {"agara", [&] { iv("auzom").use = 1; iv("ragna").use = 2; }, {}, {{"auzom", 2}, {"ragna", 2}},
         {"Ag' Auzom +1 Ag' Agara"}},
        {"agara", [&] { iv("auzom").use = 0; iv("ragna").use = 0; }, {}, {{"auzom", 1}, {"ragna", 1}},
         {"Ag' Auzom +1 Ag' Agara", "Ag' Ragna +1 Ag' Agara"}},
        // Full life counts as 1 lost.
        {"prakara", [&] { iv("prakara").use = 2; },
         {"magic_damage_tiles_in_range 3 poison PoisonHit r4", "magic_damage_tiles_in_range 3 blood Blood r4"},
         {{"prakara", 0}}, {}},
        {"prakara", [&] { player->HP = 900; },
         {"magic_damage_tiles_in_range 100 poison PoisonHit r4", "magic_damage_tiles_in_range 100 blood Blood r4"},
         {{"prakara", 0}}, {}},
        {"ksudha", [&] { iv("prakara").use = 2; }, {"heal 40"}, {{"prakara", 2}}, {}},
        {"ksudha", {}, {}, {{"prakara", 0}}, {}},
        {"rogoga", [&] { iv("prakara").use = 2; foe(7, 5, "Rat"); },
         {"add_buff Sickness 2 @Rat", "add_buff Bleed 2 @Rat"}, {{"prakara", 2}}, {}},
        {"rogoga", [&] { foe(7, 5, "Rat"); }, {}, {}, {}},
        {"neheb", [&] { iv("neheb").use = 2; foe(7, 5, "Rat"); },
         {"magic_damage_target 150 astral AFlame @player", "magic_damage_target 150 astral AFlame @Rat"},
         {{"neheb", 0}}, {}},
        {"bloodrage", [&] { hold("Bleed", 3); hold("Grace", 1); hold("Bleed", 2); },
         {"add_buff Bloodrage 5 @player", "remove_buff Bleed 3", "add_buff Bloodrage 3 @player", "remove_buff Bleed 2",
          "add_buff Bloodrage 2 @player"},
         {}, {}},
    });
    // Sum Uri also lights the persistent BloodRage picture on the player, at once.
    ASSERT_FALSE(player->Effects.empty());
    // Reads the player as the last row of the table left it, so the bloodrage case has to stay
    // last.
    EXPECT_EQ(player->Effects.back().effect_name, "BloodRage");
}

// The level's lists: what an effect does with enemies and allies, and with none.
TEST_F(InvokeEffects, EnemiesAndAlliesOfTheLevel) {
    // Called as a setup, after the fresh level is made, so the foes stand on the level under test.
    // Rat comes before Bat, and the records that name them keep that order.
    auto two_foes = [&] { foe(7, 5, "Rat"); foe(8, 5, "Bat"); };
    // Some effects push one record per enemy, as enq does with heal 10 twice; cheren pushes a
    // single record of 200 for two enemies and 0 for none. eiqab hits the Bat alone, the one with
    // Corrosion. eird adds its 300 damage to the player only when no enemy is there. turba summons
    // once for each of the two Ants and nothing for the Imp.
    run({
        {"glyad", two_foes, {"add_buff Blind 7 @Rat", "add_buff Blind 7 @Bat"}, {}, {}},
        {"goret", two_foes, {"add_buff Scorch 7 @Rat", "add_buff Scorch 7 @Bat"}, {}, {}},
        {"wizara", two_foes, {"teleport_random @Rat", "teleport_random @Bat"}, {}, {}},
        {"yamur", [&] { foe(8, 5, "Bat"); }, {"teleport @Bat to 5,5"}, {}, {}},
        {"enq", two_foes, {"heal 10", "heal 10"}, {}, {}},
        {"khairkhan", two_foes,
         {"magic_damage_target 50 poison PoisonHit @player", "magic_damage_target 50 poison PoisonHit @player"}, {}, {}},
        {"eiqab", [&] { foe(7, 5, "Rat"); foe(8, 5, "Bat").Buffs.push_back(*services().tables->buff("Corrosion")); },
         {"magic_damage_target 200 psychic Psychic @Bat"}, {}, {}},
        {"eird", two_foes, {"add_buff Corrosion 20 @player"}, {}, {}},
        {"eird", {}, {"add_buff Corrosion 20 @player", "magic_damage_target 300 psychic Psychic @player <-Eiqab"}, {}, {}},
        {"cheren", two_foes, {"magic_damage_target 200 death Curse @player"}, {}, {"O mighty Takhal! +20 life"}},
        {"yahrub", [&] { friend_at(6, 6, "Imp"); }, {"teleport_random @player", "teleport_random @Imp"}, {}, {}},
        {"spera", [&] { friend_at(6, 6, "Imp"); },
         {"apply_bonus damage 10 @Imp", "apply_bonus speed 10 @Imp"}, {}, {}},
        {"namkalag", [&] {
             // The Imp has no Familiar trait and must get no bonus.
             friend_at(6, 6, "Imp");
             TypedUnit& fam = friend_at(6, 4, "Owl");
             fam.add_trait("Familiar");
             // The bonus is half of this: 4 gives the 2 in the record.
             fam.dmg = 4;
         },
         {"apply_bonus damage 2 @Owl"}, {}, {}},
        {"turba", [&] { friend_at(6, 6, "Ant"); friend_at(6, 4, "Imp"); friend_at(4, 4, "Ant"); },
         {"summon Ant*", "summon Ant*"}, {}, {}},
        // With no enemy left these push nothing (cheren deals nothing).
        {"glyad", {}, {}, {}, {}},
        {"goret", {}, {}, {}, {}},
        {"wizara", {}, {}, {}, {}},
        {"yamur", {}, {}, {}, {}},
        {"enq", {}, {}, {}, {}},
        {"khairkhan", {}, {}, {}, {}},
        {"cheren", {}, {"magic_damage_target 0 death Curse @player"}, {}, {"O mighty Takhal! +20 life"}},
    });
}

// The length of each list is the number of summons. musma starts with alu at 4 so that it has
// nothing to refill and logs no line.
TEST_F(InvokeEffects, SummonsByKindAndCount) {
    run({
        {"musma", [&] { iv("alu").use = 4; }, {"summon musmahu"}, {}, {}},
        {"gibija", {}, std::vector<std::string>(5, "summon slouchingdead"), {}, {}},
        {"sluga", {}, {"summon slouchingdead"}, {}, {}},
        {"viva", {}, {"summon Ant*"}, {}, {}},
        {"mira", {}, std::vector<std::string>(3, "summon_random tentacle"), {}, {}},
        {"ogra", {}, std::vector<std::string>(6, "summon_random tentacle"), {}, {}},
        {"umam", {}, {"summon mardok"}, {}, {}},
        {"eranya", {}, std::vector<std::string>(2, "summon TealPrisma"), {}, {}},
        {"omranya", {}, std::vector<std::string>(4, "summon TopazPrisma"), {}, {}},
        {"anranya", {}, {"summon GarnetPrisma"}, {}, {}},
    });
    // The ant is one of the four, each of them reachable.
    std::set<std::string> kinds;
    // Draws until all four kinds have turned up. The limit of 200 ends the loop if one cannot be
    // reached, and the set comparison then shows which is missing.
    for (int i = 0; i < 200 && kinds.size() < 4; ++i) {
        // Without this, front would return the first draw again and again.
        queue().clear();
        tool->run_effect("viva");
        kinds.insert(queue().front().summon_type->title);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"AntPoison", "AntFire", "AntBlood", "AntAstral"}));
}

TEST_F(InvokeEffects, TektonUpgradesOneWeaponAndCherenGrowsLifeAtOnce) {
    struct TektonCase {
        double main_size, off_size;
        const char* upgraded;  // "" none
    };
    // The off hand is upgraded when it holds something, otherwise the main hand; with both sizes 0
    // the player has no weapon and nothing happens.
    for (const TektonCase& c : {TektonCase{1, 1, "Buckler"}, TektonCase{1, 0, "Spear"}, TektonCase{0, 0, ""}}) {
        fresh_level();
        give({"ygeia", "doru", "tekton"});
        if (c.main_size > 0) weapons(c.main_size, c.off_size);
        services().messages->clear();
        const size_t from = log_size();
        tool->run_effect("tekton");
        EXPECT_TRUE(queue().empty());
        // Leaves before the item is dereferenced below, as this case has none.
        if (!*c.upgraded) {
            EXPECT_TRUE(lines(from).empty());
            continue;
        }
        const Item& up = c.off_size > 0 ? *player->weapon_off : *player->weapon_main;
        EXPECT_EQ(up.name, c.upgraded);
        // The buckler goes from 1 to 4 damage and from 40 to 70 arm, the spear from 3 to 6 and
        // from 10 to 40. The log shows damage times ten, so +3 reads as +30 Hit, and the buckler
        // ends at 40 Hit / 70 Block.
        const double dmg = c.off_size > 0 ? 4 : 6, arm = c.off_size > 0 ? 70 : 40;
        EXPECT_DOUBLE_EQ(up.dmg, dmg);
        EXPECT_DOUBLE_EQ(up.arm, arm);
        if (c.off_size > 0) {
            EXPECT_DOUBLE_EQ(player->weapon_main->dmg, 3);  // the main hand keeps its own
        }
        EXPECT_EQ(lines(from), std::vector<std::string>{"Pallas upgrades your " + std::string(c.upgraded) +
                                                        " +30 Hit / +30 Block to " + fmt_num(dmg * 10) + " Hit / " +
                                                        fmt_num(arm) + " Block <- Tekton"});
    }

    // From a maximum of 1000, cheren gives 20 life in the first cycle and 6 more in the third. The
    // unlocked cycle is 3 in both rows, so the current one alone makes the difference.
    for (const auto& [cycle, life] : {std::pair{1.0, 1020.0}, std::pair{3.0, 1026.0}}) {
        fresh_level();
        give({"enq", "cheren", "khairkhan"});
        services().settings->set("cycle_unlocked", 3);
        services().settings->set("cycle_current", cycle);
        player->HP = 500;
        services().messages->clear();
        const size_t from = log_size();
        tool->run_effect("cheren");
        EXPECT_DOUBLE_EQ(player->HP_max, life);
        // Life rises by as much as the maximum, so the 500 missing stay missing: 500 becomes 520
        // in the first row and 526 in the second.
        EXPECT_DOUBLE_EQ(player->HP, life - 500);
        std::vector<std::string> want = {"O mighty Takhal! +20 life"};
        if (cycle > 1) want.push_back("You are invigorated by the cycle... +6 life");
        EXPECT_EQ(lines(from), want);
    }
}

}  // namespace
}  // namespace quelm
