// The trait rows of a unit's game turn: what each queues, in queue order.
#include <sstream>

#include "core/tile.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Fixture for the turn rows. The board puts the player '@' at (0,0), the ally 'a' beside it at
// (1,0) and the enemy 'E' at (1,1). Tests hand a unit a trait, run the rows and compare the queued
// records as short text lines.
class TurnRows : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@a..", ".E..", "...."});
        // WIL feeds some figures, as the Refraction:12 of the Yu test shows, so it starts at zero
        // and the expected durations stay plain.
        for (char c : {'@', 'a', 'E'}) u(c).WIL = 0;
    }

    // Gives "?" for a reference that resolves to no unit, so a stale target shows up as a failed
    // comparison rather than a crash.
    std::string name_of(UnitRef r) {
        Unit* x = services().current->get(r);
        return x ? x->get_name() : "?";
    }

    // One record in short: its name, then the fields it sets, then its cause.
    std::string describe(const Action& a) {
        // Fields at their default are left out, so an expected line also asserts that nothing else
        // was set: a stray range or amount would add text and fail the comparison.
        std::ostringstream o;
        o << a.name;
        if (a.buff) o << " " << a.buff->title << ":" << a.buff->duration;
        if (!a.target.is_none()) o << " >" << name_of(a.target);
        // Damage brings its type and sprite along, even a sprite of "none". A record without
        // damage shows its sprite only when one was set, as in "buff_tiles_in_range Doom:15 Doom
        // r3 Enemies".
        if (a.damage != 0) o << " " << number_text(a.damage) << " " << a.damage_type << " " << a.effect_sprite;
        else if (a.effect_sprite != "none") o << " " << a.effect_sprite;
        if (a.hit != 0) o << " hit" << number_text(a.hit);
        if (a.amount != 0) o << " +" << number_text(a.amount);
        if (a.effect_range != 0) o << " r" << a.effect_range;
        if (a.number_of_targets != 0) o << " n" << a.number_of_targets;
        if (!a.alliance.empty()) o << " " << a.alliance;
        if (a.is_allied) o << " allied";
        if (a.summon_type) o << " " << a.summon_type->title;
        if (!a.tileset.empty()) o << " " << a.tileset;
        o << " | " << a.msg;
        return o.str();
    }

    // Runs only the trait rows for `x` and returns what they queued, first queued first.
    std::vector<std::string> rows(Unit& x) {
        // Emptied first, so that records left by an earlier call are not counted. The records are
        // queued but not carried out here, so a summon or buff from one call does not change the
        // board for the next.
        services().engine->queue_effects.clear();
        // Read afresh on each call, so a test may change the unit's traits between two calls.
        const TraitMap traits = x.get_traits();
        TurnEvent e{x, traits};
        kit().traits->run(kit(), e);
        std::vector<std::string> out;
        const auto& q = services().engine->queue_effects;
        // New records go in at the front of the queue, so walking it backwards gives the order of
        // queueing.
        for (auto it = q.rbegin(); it != q.rend(); ++it) out.push_back(describe(*it));
        return out;
    }

    // Pushes straight onto the list and bypasses EventApplyBuff, so no add-ons or riders run and
    // two entries with the same title can stand side by side.
    void give(Unit& x, const std::string& title, Unit& source, int64_t d) { x.Buffs.push_back(buff(title, x, source, d)); }
};

using Lines = std::vector<std::string>;

// One trait at a time, on one holder, against the full list of records it queues. An additional or
// missing record fails just like a wrong figure.
TEST_F(TurnRows, EachRowQueuesItsRecords) {
    struct Case {
        const char* trait;
        double level;
        char holder;
        Lines want;
    };
    // Side words name fixed sides and are not relative to the holder. "Enemies" is the holder's
    // own side for AuraCharge on 'E' but the opposing side for Doomsayer on '@', and BloodRetort
    // on 'E' still summons an ally.
    const std::vector<Case> cases = {
        {"BloodRetort", 2, 'E',
         {"summon ally bleedingdead | BloodRetort", "summon ally bleedingdead | BloodRetort",
          "magic_damage_target >E 25 blood Blood | BloodRetort"}},
        {"FrenziedChant", 1, '@',
         {"attack_targets n1 | FrenziedChant", "add_buff Inflame:5 >@ | Frenzied Chant",
          "magic_damage_target >@ 25 psychic Psychic | FrenziedChant"}},
        {"ChannelDeath", 2, '@',
         {"magic_damage_tiles_in_range 200 ice Ice r2 | ChannelDeath",
          "magic_damage_tiles_in_range 200 death Curse r2 | ChannelDeath",
          "magic_damage_target >@ 25 ice Ice | ChannelDeath"}},
        {"Hazar", 1, '@', {"change_tileset_in_area r3 acid | "}},
        {"VariLapsi", 1, 'E', {"summon enemy lapsi | VariLapsi", "summon enemy lapsi | VariLapsi"}},
        {"TealCharge", 1, '@', {"buff_targets_in_range Charge:5 Charge r3 n1 allied | TealCharge"}},
        {"AuraCharge", 1, 'E',
         {"buff_tiles_in_range Charge:2 Charge r3 Enemies | AuraCharge", "add_buff Charge:3 >E | AuraCharge"}},
        {"AuraInflame", 1, 'a',
         {"buff_tiles_in_range Inflame:3 Inflame r2 Allies | AuraInflame", "add_buff Inflame:3 >a | AuraInflame"}},
        {"Fawdaa", 1, 'E', {"teleport_random | Fawdaa"}},
        {"Stormbringer", 1, '@',
         {"magic_damage_tiles_in_range 100 ice Ice r4 | Stormbringer",
          "magic_damage_tiles_in_range 100 lightning Zap r4 | Stormbringer"}},
        {"Doomsayer", 1, '@', {"buff_tiles_in_range Doom:15 Doom r3 Enemies | Doomsayer"}},
        {"EarthMage", 1, '@',
         {"buff_tiles_in_range Entangle:5 Entangle r2 Enemies | EarthMage", "summon ally gorse | EarthMage",
          "summon ally gorse | EarthMage"}},
        {"Destroyer", 1, '@',
         {"magic_damage_tiles_in_range 50 death Curse r99 | Destroyer",
          "magic_damage_tiles_in_range 50 astral Astral r99 | Destroyer"}},
        {"WarChant", 2, '@',
         {"buff_tiles_in_range Poise:10 Poise r3 Allies | WarChant", "add_buff Poise:10 >@ | WarChant"}},
        {"AmplifiedHealing", 3, '@', {"heal +150 | AmplifiedHealing"}},
        {"Chuluma", 2, 'E', {"buff_targets_in_range Entangle:6 Entangle r3 n2 | Chuluma"}},
        {"SummonBuds", 1, 'E', Lines(5, "summon enemy GlimmeringBud | SummonBuds")},
        {"SikuApak", 1, 'E', {"buff_targets_in_range Freeze:5 Chill r3 n2 | SikuApak"}},
        {"Immolation", 2, 'E', {"buff_tiles_in_range Scorch:20 Burn r1 Allies | Immolation"}},
        {"Ihra", 1, 'a', {"add_buff Protection:1 >a | Ihra"}},
        {"Static", 1, 'E', {"magic_damage_tiles_in_path_to_targets_in_range 10 lightning Zap r99 n1 | Static"}},
        {"BloodMage", 1, '@', {"buff_tiles_in_range Bleed:6 Bleed r3 Enemies | BloodMage"}},
        {"Warrior", 1, '@', {"add_buff Poise:7 >@ | Warrior"}},
        {"MasterRepulsion", 2, '@', {"add_buff Repulsion:20 >@ | MasterRepulsion"}},
        {"Worshipper", 1, 'E',
         {"magic_damage_target >E 500 astral Astral | Worshipper",
          "magic_damage_targets_range 500 astral Astral r1 n1 | Worshipper"}},
        {"AuraFreeze", 1, 'E', {"buff_targets_in_range Freeze:3 Chill r2 n2 | AuraFreeze"}},
        {"CorrosionAura", 1, 'E', {"buff_targets_in_range Corrosion:3 Corrode r2 n2 | CorrosionAura"}},
        {"AuraSick", 1, 'E', {"buff_targets_in_range Sickness:3 Poison r2 n2 | AuraSick"}},
        {"AuraBleed", 1, 'E', {"buff_targets_in_range Bleed:3 Bleed r2 n2 | AuraBleed"}},
    };
    for (const Case& c : cases) {
        RuleUnit& h = u(c.holder);
        // The holder must carry nothing but the trait of this case, or the rows of an earlier
        // trait would add their records to the result.
        h.trait_memory.clear();
        h.add_trait(c.trait, c.level);
        EXPECT_EQ(rows(h), c.want) << c.trait;
        h.trait_memory.clear();
    }
}

// The four traits queue records when '@' holds them in other tests, so an empty result for 'a'
// comes from the holder and not from a trait without a turn row.
TEST_F(TurnRows, PlayerRowsIgnoreOtherHoldersAndFoeRowsNeedFoes) {
    for (const char* t : {"Stormbringer", "Warrior", "Lash", "AmplifiedHealing"}) {
        u('a').trait_memory.clear();
        u('a').add_trait(t);
        EXPECT_TRUE(rows(u('a')).empty()) << t;
    }
    // An enemy holder always has foes present: itself.
    u('E').add_trait("RatBanner");
    EXPECT_EQ(rows(u('E')), Lines{"summon ally ratman_flourisher | RatBanner"});
    // Empties only the list of foes; the unit 'E' still stands on its tile. That is enough to
    // silence RatBanner below, though it queued a summon for 'E' just before.
    level->Enemies.clear();
    // The traits are gained in the order RatBanner, Warrior, VariGore, yet VariGore's record is
    // queued before Warrior's. Queue order follows the rows, not the order in which traits were
    // added.
    u('@').add_trait("RatBanner");
    u('@').add_trait("Warrior");
    u('@').add_trait("VariGore");
    // Without foes only the rows that need none run; summons are still queued.
    EXPECT_EQ(rows(u('@')), (Lines{"summon enemy gore_nymph | VariGore", "add_buff Poise:7 >@ | Warrior"}));
}

TEST_F(TurnRows, BuffWalksReadTheListAsItStands) {
    RuleUnit& p = u('@');
    // Two separate entries, and each gives its own strike at 5 damage per turn of duration: 4
    // gives 20, then 2 gives 10. They are not summed into one strike of 30.
    give(p, "Meditate", p, 4);
    give(p, "Meditate", p, 2);
    p.add_trait("AuroraChant", 1);
    EXPECT_EQ(rows(p), (Lines{"magic_damage_target_closest 20 ice Bastral | AuroraChant",
                              "magic_damage_target_closest 10 ice Bastral | AuroraChant",
                              "magic_damage_target >@ 25 astral Bastral | AuroraChant",
                              "add_buff Meditate:1 >@ | Aurora Chant"}));
    p.Buffs.clear();
    p.trait_memory.clear();
    // One entry of 3 leads to 3 fire damage, a Corrosion of 3 and a further Corrosion of 5. The
    // two buffs stay separate records and are not merged into one of 8.
    give(p, "Corrosion", p, 3);
    p.add_trait("Acid_Necklace");
    EXPECT_EQ(rows(p), (Lines{"magic_damage_target >@ 3 fire Flame | Acid_Necklace",
                              "add_buff Corrosion:3 >@ | Acid_Necklace", "add_buff Corrosion:5 >@ | Acid_Necklace"}));
}

// The Refraction comes first, then a copy of each buff the holder made itself, in list order. The
// tenth is cut down to a whole number, and a result of 0 is queued all the same.
TEST_F(TurnRows, YuRecopiesOnlyItsOwnBuffsAtATenth) {
    RuleUnit& p = u('@');
    // The source of the Refraction:12 expected below.
    p.WIL = 12;
    // 35 / 10 is 3.5, which is cut to 3. The Charge of 50 would give 5, but its source is 'E', so
    // no record for it may appear.
    give(p, "Poise", p, 35);
    give(p, "Inflame", p, 9);     // a tenth cuts to 0; the application ignores it
    give(p, "Charge", u('E'), 50);  // not of its own making
    p.add_trait("Yu");
    EXPECT_EQ(rows(p), (Lines{"add_buff Refraction:12 >@ | Yu", "add_buff Poise:3 >@ | Yu",
                              "add_buff Inflame:0 >@ | Yu"}));
}

TEST_F(TurnRows, DreamsMehtarAndArborusCounts) {
    RuleUnit& p = u('@');
    p.add_trait("Mehtar");
    // One full set of Mehtar's records, as queued while the player carries no Dream. The same list
    // is used below to check the last repeated set.
    const Lines one = {"hit_targets_range hit10 r4 n1 | Mehtar", "summon_random ally phantasm | Mehtar",
                       "add_buff Dream:1 >@ | Mehtar"};
    EXPECT_EQ(rows(p), one);
    // Dream:7 adds two strikes of 70, 10 per turn, and repeats the set. Uncapped that would make 2
    // + 7 * 3 = 23 records; with the cap of 5 there are 17.
    give(p, "Dream", p, 7);
    Lines got = rows(p);
    ASSERT_EQ(got.size(), 2 + 5 * 3u);  // the dream's two strikes, then the count capped at 5
    EXPECT_EQ(got[0], "magic_damage_target_closest 70 psychic Psychic | Dream");
    EXPECT_EQ(got[1], "magic_damage_target_closest 70 ice Ice | Dream");
    // The fifth and last set starts at 2 + 4 * 3 = 14 and runs to the end at 17.
    EXPECT_EQ(Lines(got.begin() + 14, got.end()), one);
    // Without foes the hit drops out of the set, while the summon and the Dream are still queued.
    // Clearing the buffs brings the count back to a single set.
    level->Enemies.clear();
    p.Buffs.clear();
    EXPECT_EQ(rows(p), (Lines{"summon_random ally phantasm | Mehtar", "add_buff Dream:1 >@ | Mehtar"}));

    p.trait_memory.clear();
    p.add_trait("Arborus");
    // The two entries of 45 and 0 come to exactly 30 summons together, fewer than their durations
    // add up to.
    give(p, "Treeform", p, 45);
    give(p, "Treeform", p, 0);
    EXPECT_EQ(rows(p), Lines(30, "summon ally Wisp | Arborus"));
}

// Checks figures that depend on the unit's state when the row runs, such as HP, weight or carried
// buffs, and not on the trait's level alone.
TEST_F(TurnRows, FiguresTakenWhenTheRowRuns) {
    RuleUnit& p = u('@');
    struct Case {
        const char* trait;
        double level, hp, weight;
        Lines want;
    };
    // GoreTide at level 2 gives 80 at HP 60, twice the 40 points below 100, and at HP 100 it still
    // gives 1 rather than 0. With weight 7, Frostpulse at level 2 gives 70 and Gallus gives 7.
    const std::vector<Case> cases = {
        {"GoreTide", 2, 100, 0, {"magic_damage_tiles_in_range 1 blood Blood r3 | GoreTide"}},
        {"GoreTide", 2, 60, 0, {"magic_damage_tiles_in_range 80 blood Blood r3 | GoreTide"}},
        {"Frostpulse", 2, 100, 7, {"magic_damage_tiles_in_range 70 ice Ice r2 | Frostpulse"}},
        {"Gallus", 1, 100, 7, {"magic_damage_tiles_in_range 7 blunt Bash r4 | Gallus"}},
        {"greenhead", 1, 100, 0, {"heal +5 | greenhead"}},
        {"Exultite", 1, 100, 0, {"add_buff Inflame:2 >@ | Exultite"}},
        {"MassMind", 1, 100, 0,
         {"summon ally GlintingBlade | MassMind", "magic_damage_targets_range 10 psychic Psychic r1 n300 | MassMind"}},
        {"Lash", 1, 100, 0, Lines(2, "hit_targets_range hit25 r3 n1 | Lash")},
    };
    for (const Case& c : cases) {
        p.trait_memory.clear();
        p.add_trait(c.trait, c.level);
        // HP and weight are set for every case, also where the row does not use them, so that no
        // value carries over from the case before.
        p.HP = c.hp;
        p.weight = c.weight;
        EXPECT_EQ(rows(p), c.want) << c.trait << " " << c.hp;
    }
    p.trait_memory.clear();
    p.add_trait("Exultite");
    // The strikes are 10 per turn of the Inflame already carried: 3 gives 30. The Inflame:2 queued
    // in the same run does not count towards them, and with no Inflame, as in the table above,
    // there are no strikes.
    give(p, "Inflame", p, 3);
    EXPECT_EQ(rows(p), (Lines{"magic_damage_tiles_in_range 30 fire Flame r3 | Exultite",
                              "magic_damage_tiles_in_range 30 blood Blood r3 | Exultite",
                              "add_buff Inflame:2 >@ | Exultite"}));
}

TEST_F(TurnRows, SecutorHealsFromTheBuffsAlreadyCarried) {
    RuleUnit& p = u('@');
    // The duration expected below is 9, the figure of DEX and not the 4 of STR.
    p.STR = 4;
    p.DEX = 9;
    p.add_trait("Secutor");
    Lines got = rows(p);
    ASSERT_EQ(got.size(), 1u);  // no buffs yet: no heal
    // Checks only the duration, the target and the cause. The title of the buff is left open, so
    // the test does not depend on which one is queued.
    EXPECT_NE(got[0].find(":9 >@ | Secutor"), std::string::npos) << got[0];
    // The first run only queued its buff, so the list holds just these two entries. The heal is
    // 11, the longer duration, and not the sum of 17.
    give(p, "Poise", p, 6);
    give(p, "Bleed", u('E'), 11);
    got = rows(p);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], "heal +11 | Secutor");
}

TEST_F(TurnRows, GalaOvergrowthAndGroundRows) {
    RuleUnit& p = u('@');
    p.add_trait("Gala");
    EXPECT_EQ(rows(p), Lines{"summon ally WarPriest | Gala"});
    // Changes the kind of the ally in place. With a WarPriest already at the player's side, Gala
    // queues no second one.
    u('a').kind = *services().tables->ally("WarPriest");
    EXPECT_TRUE(rows(p).empty());

    p.trait_memory.clear();
    p.add_trait("Overgrowth", 2);
    UnitType plant = *services().tables->ally("gorse");
    // The tag carries colour markup around the word, so the row has to recognise a plant by the
    // text inside the markup.
    plant.tags = {"[color=#00a000]Plant[/color]"};
    u('a').kind = plant;
    // A very large maximum, to pin the bonus at its high end: it comes out at 1000.
    u('a').HP_max = 30000;
    EXPECT_EQ(rows(p), (Lines{"apply_bonus >a +1000 | Overgrowth", "summon ally Gisa | Overgrowth",
                              "summon ally Gisa | Overgrowth"}));

    p.trait_memory.clear();
    p.add_trait("IceShah");
    // (1,1) is the tile 'E' stands on, so 'E' is the one enemy the ground rows should pick out.
    level->tile(1, 1)->tileset = "iceshah";
    // An enemy in the list without a tile. The row must pass over it instead of reading the ground
    // of an empty reference.
    RuleUnit& loose = add("L", "enemy", 3, 2);
    loose.residence = TileRef{};  // not standing anywhere yet
    EXPECT_EQ(rows(p), (Lines{"add_buff Entangle:5 >E | IceShah", "magic_damage_target >E 200 ice Ice | IceShah"}));
    p.trait_memory.clear();
    p.add_trait("Ninhurs");
    // The tile still has the "iceshah" tileset here, so this shows that Ninhurs reacts to its own
    // ground only.
    EXPECT_TRUE(rows(p).empty());
    level->tile(1, 1)->tileset = "ninhurs";
    EXPECT_EQ(rows(p), Lines{"add_buff Entangle:10 >E | Ninhurs"});
}

TEST_F(TurnRows, LaterRowsQueueAfterEarlierOnesAtTheEndOfTheTurn) {
    RuleUnit& p = u('@');
    p.add_trait("Warrior");
    p.add_trait("BloodRetort");
    services().engine->queue_effects.clear();
    // Goes through the router rather than straight to the rows, so it also checks that the end of
    // a turn reaches them.
    EventTurn::check(kit(), p);
    const auto& q = services().engine->queue_effects;
    // Warrior's single Poise leaves two records for BloodRetort. Although Warrior was gained
    // first, its record is queued last and so stands at the front.
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q.front().msg, "Warrior");  // the last row queued is carried out first
    EXPECT_EQ(q.back().summon_type->title, "bleedingdead");
}

// ---- Buff application rows ----

class BuffRows : public TurnRows {
protected:
    void SetUp() override {
        TurnRows::SetUp();
        // Needed for the duration notes that the tests look for in the log line.
        services().settings->set("log_detail", true);
        // Day 0 on this land keeps buffs from enemies at their plain duration; the amplification
        // test changes the land to get the other case.
        services().world->day = 0;
        services().world->land = "quelm";
    }
    // Applies `title` for `d` from `from` to `to` through the router; returns what it queued, first first.
    std::vector<std::string> apply(const std::string& title, Unit& to, Unit& from, int64_t d) {
        services().engine->queue_effects.clear();
        Buff b = buff(title, to, from, d);
        // Shows up in the log as "<- Test", directly before the duration notes, which gives the
        // tests a fixed point to search from.
        b.msg = "Test";
        EventApplyBuff::check(kit(), b);
        std::vector<std::string> out;
        const auto& q = services().engine->queue_effects;
        for (auto it = q.rbegin(); it != q.rend(); ++it) out.push_back(describe(*it));
        return out;
    }
    // Searches from the newest entry back, so with several entries of one name the latest counts.
    // Returns -1 when there is none, which stays distinct from a stored duration of 0.
    int64_t stored(Unit& x, const std::string& name) {
        for (auto it = x.Buffs.rbegin(); it != x.Buffs.rend(); ++it)
            if (it->name == name) return it->duration;
        return -1;
    }
};

TEST_F(BuffRows, DurationAddOnsAreNotedInOrder) {
    struct Case {
        std::vector<std::pair<const char*, double>> traits;
        const char* buff;
        int64_t in, want;
        const char* note;
    };
    // Priest adds half, cut down and limited to 100: 7 gives +3, 250 gives +100 and not +125. It
    // works from the incoming 4 in the Parafrost case, giving +2. Notes follow row order, so
    // Mesmer comes before MasterRepulsion although it was gained after it.
    const std::vector<Case> cases = {
        {{{"Priest", 1}}, "Poise", 7, 10, " 7, Priest +3"},
        {{{"Priest", 1}}, "Poise", 250, 350, " 250, Priest +100"},
        {{{"Warrior", 1}, {"Yu", 1}}, "Poise", 2, 10, " 2, Warrior +3, Yu +5"},
        {{{"Warrior", 1}}, "Freeze", 2, 2, " 2"},
        {{{"MasterRepulsion", 3}, {"Mesmer", 1}}, "Repulsion", 1, 7, " 1, Mesmer +3, MasterRepulsion +3"},
        {{{"Parafrost", 2}, {"Priest", 1}}, "Freeze", 4, 8, " 4, Priest +2, Parafrost +2"},
        {{{"BerserkerAxe", 1}}, "Berserk", 1, 5, " 1, BerserkerAxe +4"},
    };
    for (const Case& c : cases) {
        RuleUnit& p = u('@');
        p.trait_memory.clear();
        for (const auto& [t, l] : c.traits) p.add_trait(t, l);
        // An entry left from the case before could otherwise affect the stored duration.
        u('E').Buffs.clear();
        services().messages->clear();
        apply(c.buff, u('E'), p, c.in);
        EXPECT_EQ(stored(u('E'), c.buff), c.want) << c.buff << " " << c.in;
        // The closing tag right after the note makes this an exact match at the end: a further
        // add-on would stand between them and fail the test.
        EXPECT_NE(last_line().find(std::string("<- Test") + c.note + "[/color]"), std::string::npos) << last_line();
    }
}

TEST_F(BuffRows, ParalysisResetsTheTicksOnlyWhenNew) {
    RuleUnit& e = u('E');
    e.tick = 40;
    apply("Paralysis", e, u('@'), 2);
    EXPECT_EQ(e.tick, 1.0);
    // 'E' still carries the first Paralysis, so the second application must leave the ticks at 40.
    e.tick = 40;
    apply("Paralysis", e, u('@'), 2);
    EXPECT_EQ(e.tick, 40);
}

TEST_F(BuffRows, EnemySourcesAmplifyOnlyWhereTheCycleSaysSo) {
    WorldState& w = *services().world;
    RuleUnit& p = u('@');
    apply("Poise", p, u('E'), 5);
    EXPECT_EQ(stored(p, "Poise"), 5);  // day 0 outside the dust
    w.land = "dust";
    w.Floor_Current = 0;  // between floors: no multiplier to roll
    apply("Poise", p, u('E'), 5);
    EXPECT_EQ(stored(p, "Poise"), 5);
    w.Floor_Current = 3;
    // The multiplier is rolled anew on each application, so the test checks bounds over several
    // rolls. An incoming 5 must gain at least 1 and end no higher than 14.
    for (int i = 0; i < 20; ++i) {
        apply("Poise", p, u('E'), 5);
        EXPECT_GE(stored(p, "Poise"), 6);
        EXPECT_LE(stored(p, "Poise"), 14);
    }
    EXPECT_NE(last_line().find("Amplification +"), std::string::npos) << last_line();
    apply("Poise", u('E'), p, 5);  // a player's buff is never amplified
    EXPECT_EQ(stored(u('E'), "Poise"), 5);
}

TEST_F(BuffRows, FrostRowsUseTheStackAndSpareParafrost) {
    RuleUnit& p = u('@');
    RuleUnit& e = u('E');
    p.add_trait("CrushingFrost");
    p.add_trait("Daruq");
    p.add_trait("Surtmir");
    // A stack of 2 onto an entry of 6, run straight through the rows.
    Buff entry = buff("Freeze", e, p, 6);
    Buff in = buff("Freeze", e, p, 2);
    // The list holds only a Scorch. The Freeze entry being stacked is passed in the event itself
    // and is not part of the list.
    e.Buffs = {buff("Scorch", e, p, 4)};
    std::vector<std::string> detail;
    services().engine->queue_effects.clear();
    // The incoming 2 and the total of 6 + 2 = 8 are separate figures: Daruq's Doom and Surtmir's
    // Scorch use the 2, CrushingFrost strikes for the 8.
    BuffEvent applying{entry, in, true, detail, kit().get(in.source), kit().get(in.target),
                       entry.duration + in.duration};
    kit().traits->run(kit(), applying);
    Lines got;
    for (auto it = services().engine->queue_effects.rbegin(); it != services().engine->queue_effects.rend(); ++it)
        got.push_back(describe(*it));
    EXPECT_EQ(got, (Lines{"add_buff Doom:2 >E | Daruq", "magic_damage_target >E 12 fire Flame | Surtmir",
                          "add_buff Scorch:2 >E | Surtmir", "magic_damage_target >E 8 blunt Bash | CrushingFrost"}));
    e.Buffs.clear();
    // With Parafrost on the target neither damage record appears, while the Doom and the Scorch
    // are still queued, now at the applied 3.
    e.add_trait("Parafrost");
    EXPECT_EQ(apply("Freeze", e, p, 3), (Lines{"add_buff Doom:3 >E | Daruq", "add_buff Scorch:3 >E | Surtmir"}));
}

TEST_F(BuffRows, SelfMadeBuffsHandedOnAndRiders) {
    RuleUnit& p = u('@');
    p.add_trait("Paragon");
    p.add_trait("Torturer");
    // Both traits are held in each of these calls, yet only one answers: Paragon passes the Poise
    // to an ally, Torturer passes the Bleed on without the allied mark.
    EXPECT_EQ(apply("Poise", p, p, 4), Lines{"buff_targets_in_range Poise:4 Poise r99 n1 allied | Paragon"});
    EXPECT_EQ(apply("Bleed", p, p, 3), Lines{"buff_targets_in_range Bleed:3 Bleed r99 n1 | Torturer"});
    EXPECT_TRUE(apply("Poise", u('E'), p, 4).empty());  // given to another unit
    p.trait_memory.clear();
    p.add_trait("Plaguemancer");
    p.add_trait("AcidKnife");
    EXPECT_EQ(apply("Corrosion", u('E'), p, 2), Lines{"magic_damage_tiles_in_range 20 fire Flame r1 | AcidKnife"});
    EXPECT_EQ(apply("Doom", u('E'), p, 2), Lines{"add_buff Plague:1 >E | Plaguemancer"});
    // The Plague rider is left out when the target holds Plaguemancer too.
    u('E').add_trait("Plaguemancer");
    EXPECT_TRUE(apply("Doom", u('E'), p, 2).empty());
    p.trait_memory.clear();
    p.add_trait("SummonRedDragon", 2);
    // Gives the player an ally of this name before the Inflame is applied.
    u('a').name = "Red Dragon";
    EXPECT_EQ(apply("Inflame", p, p, 2), (Lines{"apply_bonus_random_ally +6 | SummonRedDragon", "heal +40 | SummonRedDragon"}));
}

TEST_F(BuffRows, RidersByBuffAndTrait) {
    struct Case {
        const char* trait;
        double level;
        const char* buff;
        char to;
        Lines want;
    };
    // Every buff is applied for 3 turns, which some riders use directly, such as MalaTora's
    // Doom:3. An empty list means no rider: Inuk answers to Freeze above but not to Bleed.
    const std::vector<Case> cases = {
        {"Snakeform", 2, "Sickness", 'E', {"add_buff Snakeform:4 >@ | Snakeform"}},
        {"PoisonPalm", 1, "Sickness", 'E',
         {"magic_damage_target >E 30 poison PoisonHit | PoisonPalm",
          "magic_damage_targets_range 30 poison PoisonHit r1 n3 | PoisonPalm"}},
        {"Dianmai", 1, "Sickness", 'E', {"add_buff Evasion:2 >@ | Dianmai"}},
        {"knifepoison", 1, "Sickness", 'E', {"magic_damage_tiles_in_path >E 30 poison PoisonHit | knifepoison"}},
        {"FrostKnight", 1, "Freeze", 'E', {"add_buff Poise:1 >@ | FrostKnight"}},
        {"Inuk", 2, "Freeze", 'E', {"magic_damage_target >E 70 ice Ice | Inuk"}},
        {"Anqarak", 1, "Bleed", 'E', {"add_buff Anqarak:3 >@ | Anqarak"}},
        {"knifebleed", 1, "Bleed", 'E', {"magic_damage_targets_range 30 blood Blood r1 n2 | knifebleed"}},
        {"Hemokinesis", 1, "Bleed", 'E',
         {"magic_damage_tiles_in_path_to_targets_in_range 30 blood Blood r4 n2 | Hemokinesis"}},
        {"MalaTora", 1, "Bleed", 'E', {"add_buff Doom:3 >E | MalaTora"}},
        {"BloodMage", 1, "Bleed", 'E', {"magic_damage_tiles_in_range 10 blood Blood r2 | BloodMage"}},
        {"ArchMagus", 1, "Meditate", '@',
         {"magic_damage_tiles_in_path_to_targets_in_range 100 astral Astral r99 n1 | ArchMagus"}},
        {"Hat_Astral", 1, "Meditate", '@', {"magic_damage_targets_range 25 astral Astral r99 n1 | Hat_Astral"}},
        {"NightCrow", 1, "Meditate", '@', {}},  // not in a lone head piece
        {"UrBeast", 1, "Berserk", '@', {}},
        {"Inuk", 1, "Bleed", 'E', {}},
    };
    for (const Case& c : cases) {
        RuleUnit& p = u('@');
        p.trait_memory.clear();
        p.add_trait(c.trait, c.level);
        u(c.to).Buffs.clear();
        EXPECT_EQ(apply(c.buff, u(c.to), p, 3), c.want) << c.trait;
    }
}

TEST_F(BuffRows, VinakinesisIsThePlayersAndNeedsAnAlliedSource) {
    // The trait sits on the player while the ally 'a' makes the Entangle, so the row has to look
    // at the player and not at the source of the buff.
    u('@').add_trait("Vinakinesis", 2);
    const Lines hit = {"magic_damage_target >E 60 poison PoisonHit | Vinakinesis"};
    EXPECT_EQ(apply("Entangle", u('E'), u('a'), 2), hit);  // an ally's entangle
    EXPECT_TRUE(apply("Entangle", u('a'), u('E'), 2).empty());
    // A target with MasterEntangle is spared, even though the source is the same ally as in the
    // first call.
    u('E').add_trait("MasterEntangle");
    EXPECT_TRUE(apply("Entangle", u('E'), u('a'), 2).empty());
}

}  // namespace
}  // namespace quelm::rules_test
