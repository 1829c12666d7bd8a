// The equipment rules behind the inventory window's commands: what each command does to
// the hands, the slots and the bag under each gate, the sacrifice's gains and texts, and
// the Strijela change.
#include <gtest/gtest.h>

#include "board/player.h"
#include "board/unit_test_world.h"
#include "rules/ruled_world.h"
#include "platform/rich_text.h"
#include "board/equipment.h"

namespace quelm::test {
namespace {

// Takes the item by value, so the caller's record stays as it was. Without a name the title serves
// as both, which lets the log texts below be compared with simple words.
Item named(Item it, const std::string& title, const std::string& name = "") {
    it.title = title;
    it.name = name.empty() ? title : name;
    return it;
}

std::string title_or_dash(const std::optional<Item>& slot) { return slot ? slot->title : "-"; }

// Titles in bag order, index 0 first, so that a test can check where a displaced item lands and
// not merely that it is there.
std::vector<std::string> bag_titles(const Player& p) {
    std::vector<std::string> out;
    for (const Item& i : p.bag) out.push_back(i.title);
    return out;
}

// A player holding a sword in the main hand and a helm on the head, with an axe and
// boots in the bag, padded with rags up to `bag_size`.
struct Kit {
    // Must stay above p: members are built in order of declaration, and the player is constructed
    // from this world.
    FakeWorld w;
    Player p{w};
    explicit Kit(size_t bag_size = 2) {
        p.HP = p.HP_max = 100;
        p.SPEED = 8;
        p.weapon_main = named(weapon("sword", "light", 10, 5), "sword");
        p.armor_head = named(armour("head", 3), "helm");
        p.bag = {named(weapon("axe", "heavy", 4, 8), "axe"), named(armour("leg", 2), "boots")};
        while (p.bag.size() < bag_size) p.bag.push_back(named(armour("chest", 1), "rag"));
        // Matters for sizes below 2, where the padding loop does nothing: Kit(1) keeps the axe
        // alone, while Kit(33) has the axe, the boots and 31 rags.
        p.bag.resize(bag_size);
    }
};

// One row is one command on a fresh Kit: first the input, then the complete state expected
// afterwards. The slots and the bag are checked even in refused cases, so a command that refuses
// but still moves something is caught.
struct GateCase {
    const char* what;
    // 1 runs equip1, 2 runs equip2 and 3 runs destroy.
    int command;  // 1, 2 or 3
    // A label as the window gives it: a bag place such as "0bag", a slot such as "main" or "hand",
    // or something that is neither, such as "Stran".
    const char* hovered;
    bool cleared, discard;
    size_t bag_size;
    const char* refusal;  // "" for none
    bool changed;
    const char* main, *off, *head, *legs;
    size_t bag_after;
    const char* bag_front;
    const char* focus;  // "" keeps it
};

// Each row runs apart from the others, so rows can be added or reordered freely. A new gate needs
// a row where it refuses and one where the same command passes.
TEST(EquipmentRules, EveryCommandUnderEveryGate) {
    // In the first row the axe leaves place 0 and the displaced sword takes the front, so the size
    // stays 2. Discarding drops the axe instead: size 1, boots in front, sword still held. The
    // pair of bag sizes 32 and 33 pins the limit: from 32 the sword still fits and makes 33, at 33
    // it is refused. Swapping hands passes both the fight and the full bag. Several rows expect no
    // change and also no refusal text, which is a different outcome from a refusal.
    const GateCase cases[] = {
        {"wield in the main hand", 1, "0bag", true, false, 2, "", true, "axe", "-", "helm", "-", 2, "sword", "main"},
        {"wield during a fight", 1, "0bag", false, false, 2, kEnemiesAtHand, false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"discard during a fight", 1, "0bag", false, true, 2, "", true, "sword", "-", "helm", "-", 1, "boots", "main"},
        {"wear boots", 1, "1bag", true, false, 2, "", true, "sword", "-", "helm", "boots", 1, "axe", "leg"},
        {"off hand ignores discard mode", 2, "0bag", true, true, 2, "", true, "sword", "axe", "helm", "-", 1, "boots", "off"},
        {"off hand during a fight", 2, "0bag", false, false, 2, kEnemiesAtHand, false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"off hand refuses armour", 2, "1bag", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"put in bag with room", 1, "main", true, false, 32, "", true, "-", "-", "helm", "-", 33, "sword", "0bag"},
        {"put in a full bag", 1, "main", true, false, 33, kBagFull, false, "sword", "-", "helm", "-", 33, "axe", ""},
        {"put in bag during a fight", 1, "head", false, false, 2, kEnemiesAtHand, false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"empty slot, room", 1, "hand", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"empty slot, full bag", 1, "hand", true, false, 33, kBagFull, false, "sword", "-", "helm", "-", 33, "axe", ""},
        {"swap during a fight", 2, "main", false, false, 33, "", true, "-", "sword", "helm", "-", 33, "axe", "off"},
        {"swap from the off hand", 2, "off", true, false, 2, "", true, "-", "sword", "helm", "-", 2, "axe", "main"},
        {"sacrifice a slot", 3, "head", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"command on a trait", 1, "Stran", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"off hand on a slot", 2, "head", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
        {"past the bag's end", 1, "7bag", true, false, 2, "", false, "sword", "-", "helm", "-", 2, "axe", ""},
    };
    for (const GateCase& c : cases) {
        // Commands change the player in place, so sharing a Kit would let one row's result leak
        // into the next.
        Kit k(c.bag_size);
        const EquipEnv env{.floor_cleared = c.cleared, .discard_mode = c.discard};
        // equip2 takes two labels; these rows give it the same one twice. SwapHandsNeedsNothing
        // varies the focused label on its own.
        EquipOutcome o = c.command == 1   ? equip1(k.p, c.hovered, env)
                         : c.command == 2 ? equip2(k.p, c.hovered, c.hovered, env)
                                          : destroy(k.p, c.hovered, k.p.bag.size());
        EXPECT_EQ(o.refusal, c.refusal) << c.what;
        EXPECT_EQ(o.changed, c.changed) << c.what;
        EXPECT_EQ(title_or_dash(k.p.weapon_main), c.main) << c.what;
        EXPECT_EQ(title_or_dash(k.p.weapon_off), c.off) << c.what;
        EXPECT_EQ(title_or_dash(k.p.armor_head), c.head) << c.what;
        EXPECT_EQ(title_or_dash(k.p.armor_legs), c.legs) << c.what;
        EXPECT_EQ(k.p.bag.size(), c.bag_after) << c.what;
        // An assertion that stops the test, because front() on an empty bag is undefined. No row
        // may therefore expect bag_after 0.
        ASSERT_FALSE(k.p.bag.empty()) << c.what;
        EXPECT_EQ(k.p.bag.front().title, c.bag_front) << c.what;
        // An outcome without a focus reads as "", the table's sign for leaving the focus where it
        // was.
        EXPECT_EQ(o.focus.value_or(""), c.focus) << c.what;
    }
}

TEST(EquipmentRules, DisplacedItemsGoToTheFrontAndTheWieldedOneLeavesItsPlace) {
    Kit k;
    // The axe sits in the middle, so its removal and the insertion at the front can be told apart;
    // a plain exchange of places would give x, y, sword, z.
    k.p.bag = {named(armour("chest", 1), "x"), named(armour("chest", 1), "y"), named(weapon("axe", "heavy"), "axe"),
               named(armour("chest", 1), "z")};
    const EquipEnv env{.floor_cleared = true};
    // Index 2 is the axe. Taking it out leaves x, y, z, and the sword then goes in before x.
    EquipOutcome o = equip(k.p, 2, env);
    EXPECT_EQ(bag_titles(k.p), (std::vector<std::string>{"sword", "x", "y", "z"}));
    EXPECT_EQ(title_or_dash(k.p.weapon_main), "axe");
    EXPECT_TRUE(o.close_popup);
    EXPECT_TRUE(o.refresh_level);
    EXPECT_EQ(o.click_at, std::vector<std::string>{"main"});

    // A worn piece is displaced the same way; the new one is a copy of the bag's record.
    k.p.bag.push_back(named(armour("head", 9), "crown"));
    // The bag holds four items before the push, so the crown is at index 4. It leaves the end
    // while the helm enters at the front.
    equip(k.p, 4, env);
    EXPECT_EQ(bag_titles(k.p), (std::vector<std::string>{"helm", "sword", "x", "y", "z"}));
    EXPECT_EQ(title_or_dash(k.p.armor_head), "crown");

    // Taking off puts the record itself at the front and focuses it.
    o = press_equipment(k.p, "head", env);
    EXPECT_EQ(bag_titles(k.p).front(), "crown");
    EXPECT_FALSE(k.p.armor_head.has_value());
    EXPECT_EQ(o.focus.value_or(""), "0bag");
    EXPECT_EQ(o.click_at, std::vector<std::string>{"head"});
}

// The bag is full in all four cases and must keep its 33 items, which shows that a swap never
// passes through it. Empty hands swap like full ones: a lone sword moves to the off hand and
// leaves the main hand empty.
TEST(EquipmentRules, SwapHandsNeedsNothing) {
    struct Case {
        bool main, off;
        const char* focused;
        const char* main_after, *off_after, *focus;
    };
    // The focus after a swap depends on the focused label and not on what the hands hold: "main"
    // leads to "off", while "off" and "0bag" lead to "main".
    const Case cases[] = {
        {true, true, "main", "dagger", "sword", "off"},
        {true, false, "off", "-", "sword", "main"},
        {false, true, "0bag", "dagger", "-", "main"},
        {false, false, "main", "-", "-", "off"},
    };
    for (const Case& c : cases) {
        Kit k(33);
        if (!c.main) k.p.weapon_main.reset();
        if (c.off) k.p.weapon_off = named(weapon("dagger", "light"), "dagger");
        const EquipOutcome o = swap_weapons(k.p, c.focused);
        EXPECT_EQ(title_or_dash(k.p.weapon_main), c.main_after) << c.focused;
        EXPECT_EQ(title_or_dash(k.p.weapon_off), c.off_after) << c.focused;
        EXPECT_EQ(o.focus.value_or(""), c.focus) << c.focused;
        EXPECT_EQ(o.click_at, (std::vector<std::string>{"main", "off"}));
        EXPECT_EQ(k.p.bag.size(), 33u);
    }
}

// The flags choose what the player wears before the sacrifice. The numbers from acc on are totals
// afterwards, not gains.
struct SacrificeCase {
    const char* what;
    Item item;
    bool main, off, gloves, goblin;
    const char* target;  // slot strengthened, "" none
    // acc and dmg are compared just when the sacrificed item is a weapon, and none of the three
    // when target is "", so zeros there are fillers.
    double acc, dmg, arm;  // the target's values after
    double hp_max, speed;
    const char* line;  // the log line without markup
};

TEST(EquipmentRules, SacrificeGains) {
    const Item small = named(weapon("knife", "light", 3, 2, 1, 1, 1, 1, 5, 0), "knife");
    const Item big = named(weapon("maul", "heavy", 8, 6, 1, 1, 1, 1, 5, 4), "maul");
    // A gain is a quarter of the item's value, cut to a whole number and at least 1. The knife's
    // accuracy 3 and damage 2 give 0.75 and 0.5, so both count as 1 and the sword goes from 10 and
    // 5 to 11 and 6. The maul's 8, 6 and 4 give 2, 1 and 1; with the Eris mark they count in full,
    // so the sword ends at 18, 11 and 5. The log shows accuracy and hit tenfold, block and armour
    // as they are.
    const SacrificeCase cases[] = {
        {"each gain at least 1", small, true, false, false, false, "main", 11, 6, 2, 120, 8,
         "Sacrifice! You upgrade sword +10 Acc +10 Hit +1 Block +20 max Life"},
        {"a quarter, whole part, to the off hand", big, false, true, false, false, "off", 4, 3, 2, 120, 8,
         "Sacrifice! You upgrade dagger +20 Acc +10 Hit +1 Block +20 max Life"},
        {"Eris gives all", named(big, "maul", "Maul of [color=#fff0a0]Eris[/color]"), true, false, false, false, "main",
         18, 11, 5, 120, 8, "Sacrifice! You upgrade sword +80 Acc +60 Hit +4 Block +20 max Life"},
        {"a name that only holds the letters", named(big, "maul", "Perishing Maul"), true, false, false, false, "main",
         12, 6, 2, 120, 8, "Sacrifice! You upgrade sword +20 Acc +10 Hit +1 Block +20 max Life"},
        {"no weapon held", small, false, false, false, false, "", 0, 0, 0, 120, 8,
         "Sacrifice! You gain +20 max Life"},
        {"a helmet with none worn", named(armour("head", 6), "cap"), true, false, false, false, "", 0, 0, 0, 120, 8,
         "Sacrifice! You gain +20 max Life"},
        {"gloves onto gloves", named(armour("arm", 6), "mitts"), true, false, true, false, "hand", 0, 0, 3, 120, 8,
         "Sacrifice! You upgrade gauntlets +1 Armor +20 max Life"},
        {"Goblin's way", small, true, false, false, true, "main", 11, 6, 2, 145, 9,
         "Sacrifice! You upgrade sword +10 Acc +10 Hit +1 Block +20 max Life"},
    };
    for (const SacrificeCase& c : cases) {
        Kit k;
        RuledAnswers rules;  // the culture's way comes from its entry
        rules.install(k.w);
        // Removes the sword and helm that Kit puts on, so the flags alone decide what is worn. The
        // rows with no matching item depend on it.
        k.p.weapon_main.reset();
        k.p.armor_head.reset();
        if (c.main) k.p.weapon_main = named(weapon("sword", "light", 10, 5, 1, 1, 1, 1, 5, 1), "sword");
        if (c.off) k.p.weapon_off = named(weapon("dagger", "light", 2, 2, 1, 1, 1, 1, 5, 1), "dagger");
        if (c.gloves) k.p.armor_hands = named(armour("arm", 2), "gauntlets");
        if (c.goblin) k.p.abilities["Goblin"] = trait("Goblin");
        k.p.update_traits();
        // The rag at place 0 is there to survive: it shows that index 1 was the one taken, and it
        // gives the focus a place to step back to.
        k.p.bag = {named(armour("chest", 1), "rag"), c.item};
        const EquipOutcome o = sacrifice(k.p, 1, 2);
        ASSERT_TRUE(o.changed) << c.what;
        EXPECT_EQ(bag_titles(k.p), std::vector<std::string>{"rag"}) << c.what;
        EXPECT_EQ(o.focus.value_or(""), "0bag") << c.what;
        EXPECT_DOUBLE_EQ(k.p.HP_max, c.hp_max) << c.what;
        // Life rises along with its maximum: from 100 of 100 to 120 of 120, or to 145 of 145 with
        // the Goblin trait, which adds another 25.
        EXPECT_DOUBLE_EQ(k.p.HP, c.hp_max) << c.what;
        EXPECT_DOUBLE_EQ(k.p.SPEED, c.speed) << c.what;
        if (*c.target) {
            // slot_of gives a pointer to the optional slot, hence two dereferences. The slot must
            // be filled, which the case's flags ensure.
            const Item& t = **slot_of(k.p, c.target);
            if (c.item.is_weapon()) {
                EXPECT_DOUBLE_EQ(t.acc, c.acc) << c.what;
                EXPECT_DOUBLE_EQ(t.dmg, c.dmg) << c.what;
            }
            EXPECT_DOUBLE_EQ(t.arm, c.arm) << c.what;
            EXPECT_EQ(o.flash.front(), c.target) << c.what;
        } else {
            // With nothing to strengthen, the flash goes to the body, as life is then the sole
            // gain.
            EXPECT_EQ(o.flash.front(), "body") << c.what;
        }
        // Checked before the log is indexed. The Goblin trait adds a line of its own and leaves
        // the first one unchanged.
        ASSERT_EQ(o.log.size(), c.goblin ? 2u : 1u) << c.what;
        EXPECT_EQ(o.log[0].first, "[color=#c0c0c0]");
        EXPECT_EQ(strip_bbcode(o.log[0].second), c.line) << c.what;
        if (c.goblin) {
            EXPECT_EQ(strip_bbcode(o.log[1].second), "Goblin's Way! You gain +25 max Life  +1 Speed base");
        }
    }
}

TEST(EquipmentRules, SacrificeWalksTheBagBackwardsAndNeedsALivingPlayer) {
    struct Case {
        size_t bag, index;
        const char* focus;
    };
    // Burning place 4 of 5 moves the focus to "3bag", the place before it. Place 0 has none before
    // it, so the focus goes to "main", whether four items remain or none.
    for (const Case& c : {Case{5, 4, "3bag"}, Case{5, 0, "main"}, Case{1, 0, "main"}}) {
        Kit k(c.bag);
        const EquipOutcome o = sacrifice(k.p, c.index, k.p.bag.size());
        EXPECT_EQ(o.focus.value_or(""), c.focus) << c.index;
        // The flame names the place the item had, which may no longer exist: after burning place
        // 4, four items remain at places 0 to 3.
        EXPECT_EQ(o.flame_at, bag_label(c.index));
        EXPECT_EQ(k.p.bag.size(), c.bag - 1);
    }
    // A dead player's sacrifice does nothing at all: the item stays, the maximum stays 100 and no
    // line is logged.
    Kit dead;
    dead.p.HP = 0;
    dead.p.has_died = true;
    const EquipOutcome o = destroy(dead.p, "0bag", 2);
    EXPECT_FALSE(o.changed);
    EXPECT_TRUE(o.log.empty());
    EXPECT_EQ(dead.p.bag.size(), 2u);
    EXPECT_DOUBLE_EQ(dead.p.HP_max, 100);
}

TEST(EquipmentRules, SacrificePreview) {
    Kit k;
    // The preview prints the name and not the title; the capital letter makes a mix-up of the two
    // visible.
    k.p.weapon_main->name = "Sword";
    const Item knife = named(weapon("knife", "light", 3, 2, 1, 1, 1, 1, 5, 0), "knife", "Knife");
    // Compared whole, markup and blank lines included, so a change to any colour or spacing in the
    // preview must be made here too. The knife's small values again give the least gain of 1,
    // shown as 10, 10 and 1.
    EXPECT_EQ(write_destroy(k.p, knife),
              "[color=#a0a0a0][color=#ff4000]Sacrifice[/color] Knife\n\nTo empower:\n\nSword"
              "\n\n[color=#ffa050]+10 Accuracy\n[color=#ff8030]+10 Hit\n[color=#5050ff]+1 Block"
              "\n\n[color=#707070]Bonuses equal 25% of sacrificed item\n\n[color=#ff8080]+20 max Life[/color]");
    Item eris = knife;
    eris.name = "Knife of [color=#fff0a0]Eris[/color]";
    // Looks for the changed sentence alone; the figures above it are not checked for the marked
    // item.
    EXPECT_NE(write_destroy(k.p, eris).find("\n\n[color=#707070][color=#fff0a0]Eris[/color] transfers 100% of item attributes"),
              std::string::npos);

    RuledAnswers rules;
    rules.install(k.w);
    k.p.abilities["Goblin"] = trait("Goblin");
    k.p.update_traits();
    const Item cap = named(armour("head", 2), "cap", "Cap");
    // Without the helm the cap has no counterpart, so the list of gains gives way to the "No
    // corresponding item" text while the life bonus and the Goblin block remain.
    k.p.armor_head.reset();
    EXPECT_EQ(write_destroy(k.p, cap),
              "[color=#a0a0a0][color=#ff4000]Sacrifice[/color] Cap\n\nNo corresponding item equipped"
              "\n\n[color=#ff8080]+20 max Life[/color]\n\n\n[color=#90ff50]Goblin's Way[/color]:"
              "\n\n[color=#ff8080]+25 max Life[/color]\n[color=#20ff20]+1 Speed[/color] [color=#707070]base[/color]");
}

TEST(EquipmentRules, StrijelaWidensRangedWeaponsForGood) {
    struct Case {
        bool strijela;
        double range;
        int hand;  // 1 main, 2 off
        double aoe;
    };
    // The trait raises the area from 1 to 2 for a bow of range 3, in either hand. With range 1 the
    // weapon is left alone, and without the trait so is the bow of range 3.
    for (const Case& c : {Case{true, 3, 1, 2}, Case{true, 3, 2, 2}, Case{true, 1, 1, 1}, Case{false, 3, 1, 1}}) {
        Kit k;
        if (c.strijela) k.p.abilities["Strijela"] = trait("Strijela");
        k.p.update_traits();
        // Replaces the whole bag so the bow is at index 0 for both hands.
        k.p.bag = {named(weapon("bow", "light", 2, 2, c.range), "bow")};
        const EquipEnv env{.floor_cleared = true};
        const std::string slot = c.hand == 1 ? "main" : "off";
        if (c.hand == 1) equip(k.p, 0, env);
        else equip_off(k.p, 0, env);
        EXPECT_DOUBLE_EQ((*slot_of(k.p, slot))->aoe, c.aoe) << c.strijela << c.range;
        // Taking the bow off puts it at the front of the bag, ahead of a sword it may have
        // displaced. Its area must still be 2 there: the change is written into the item and not
        // undone with the slot.
        press_equipment(k.p, slot, env);
        EXPECT_DOUBLE_EQ(k.p.bag.front().aoe, c.aoe) << "kept in the bag";
    }
}

TEST(EquipmentRules, ErisMarkIsAWord) {
    // Case does not matter, and a bracket, an apostrophe or the end of the text closes the word.
    // The three false names contain the letters e, r, i, s inside a longer word; "Hesperis" even
    // ends with them, so the start of the word has to be checked as well.
    const std::pair<const char*, bool> cases[] = {
        {"Axe of [color=#fff0a0]Eris[/color]", true}, {"ERIS", true},           {"Eris's Blade", true},
        {"Perishing Axe", false},                     {"Cerise Robe", false},   {"Hesperis", false},
    };
    for (const auto& [name, eris] : cases) {
        Item it;
        it.name = name;
        EXPECT_EQ(is_eris_item(it), eris) << name;
    }
}

TEST(EquipmentRules, LabelsAndStates) {
    EXPECT_EQ(bag_index_of("0bag"), 0u);
    EXPECT_EQ(bag_index_of("32bag"), 32u);
    // A label is accepted only as digits followed by exactly "bag": a missing number, a letter, a
    // sign or trailing text gives no index.
    for (const char* l : {"bag", "xbag", "main", "-1bag", "1bagx", "Ibuff"}) EXPECT_FALSE(bag_index_of(l)) << l;
    // An item's position and its slot can have different names: "arm" goes to the slot "hand". An
    // unknown position gives "" and no error.
    EXPECT_EQ(slot_for_position("arm"), "hand");
    EXPECT_EQ(slot_for_position("ring"), "");

    struct Case {
        bool main, off;
        double weight, str, inflex;
        bool two, encumbered, inflexible;
    };
    // Weight 5.9 counts as 5, which does not exceed strength 5, while 6 does. An inflexibility of
    // 0.9 on top of the base 1 still counts as 1 and passes; 1 makes it 2. Two-handing needs a
    // weapon in the main hand and an empty off hand.
    const Case cases[] = {
        {true, false, 5.9, 5, 0.9, true, false, false},  // whole parts compared; the base is 1
        {false, false, 6, 5, 1, false, true, true},
        {true, true, 0, 5, 0, false, false, false},
    };
    for (const Case& c : cases) {
        Kit k;
        // Helm and sword come off first, so that their own values cannot add to the coat's, which
        // carries the case's weight and inflexibility.
        k.p.armor_head.reset();
        k.p.weapon_main.reset();
        if (c.main) k.p.weapon_main = named(weapon("w", "light", 1, 1, 1, 1, 0, 0), "w");
        if (c.off) k.p.weapon_off = named(weapon("v", "light", 1, 1, 1, 1, 0, 0), "v");
        k.p.armor_chest = named(armour("chest", 0, c.weight, c.inflex), "coat");
        k.p.STR = c.str;
        EXPECT_EQ(is_two_handing(k.p), c.two);
        EXPECT_EQ(is_encumbered(k.p), c.encumbered) << c.weight;
        EXPECT_EQ(is_inflexible(k.p), c.inflexible) << c.inflex;
    }
}

}  // namespace
}  // namespace quelm::test
