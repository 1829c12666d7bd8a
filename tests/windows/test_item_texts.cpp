// The inventory window's texts: items, the redundancy notes, traits, the states, the stat
// cells and what the description area shows for each kind of element.
#include <gtest/gtest.h>

#include "board/player.h"
#include "board/unit_test_world.h"
#include "core/text.h"
#include "board/equipment.h"
#include "windows/item_texts.h"

namespace quelm::test {
namespace {

// Checks the inventory window's texts by calling the text functions directly, without a window.
// The fixture joins a player in a FakeWorld to a TextLookups whose two lambdas answer trait and
// buff names; the tests dress a player, ask for a text and compare strings. Some results are
// compared whole, others are searched for fragments or for how they begin. A trait's text reaches
// its buff through the trait's reference, so Thorns, Might and the lookups belong together. Where
// items or abilities that carry traits change, update_traits runs before the texts are read.
class ItemTexts : public ::testing::Test {
protected:
    ItemTexts() {
        p.HP = 95;
        p.HP_max = 120;
        w.add_generic("Thorns", 1, "Thorns");
        w.generic["Thorns"].Description = "Spikes hurt.";
        w.generic["Thorns"].sprite = "Pev_Sprite/TraitIcons/Thorns.png";
        // The reference is the key handed to look.buff. A text for Thorns goes on to the buff of
        // that name and adds its colour and description as an Effect paragraph.
        w.generic["Thorns"].reference = "Might";
        might.title = "Might";
        might.name = "Might";
        might.color = "[color=#ff0000]";
        might.description = "Hits harder.";
        // Both lambdas reach the fixture's own members through this, so the lookups are valid only
        // while the fixture lives. look.buff answers null for every name but Might.
        look.generic_trait = [this](const std::string& k) { return w.generic_trait(k); };
        look.buff = [this](const std::string& k) { return k == "Might" ? &might : nullptr; };
    }
    // With these numbers the full text below reads 70 Accuracy, 40 Hit, 3 Block, Range 1,
    // Encumbrance 2 and Weapon Size 1. Changing an argument here therefore changes the exact
    // string that WeaponDescriptionInFull expects. The blade has no traits and no resistances
    // until a test adds them.
    static Item blade() {
        Item b = weapon("blade", "light", 7, 4, 1, 1, 2, 1, 5, 3);
        b.name = "Blade";
        b.dmgtype = "slash";
        b.sprite = "Pev_Sprite/Items/blade.png";
        return b;
    }
    FakeWorld w;
    Player p{w};
    Buff might;
    TextLookups look;
};

// Compares the whole string, so the order of the lines, the blank lines between the groups and the
// colour tags are all pinned. The word for the damage type comes from translate, so rewording it
// there does not break this test.
TEST_F(ItemTexts, WeaponDescriptionInFull) {
    const Item b = blade();
    EXPECT_EQ(describe_weapon(p, &b, look),
              "Blade\n"
              "\n[color=#ffa050]70 [color=#a0a0a0]Accuracy[/color][/color]"
              "\n[color=#ff8030]40 [color=#a0a0a0]Hit[/color][/color] " +
                  translate::damage_type("slash") +
                  "\n[color=#5050ff]3 [color=#a0a0a0]Block[/color][/color]"
                  "\n"
                  "\n1[/color] [color=#a0a0a0]Range[/color] \n"
                  "\n[color=#ff0000]2 [/color][color=#a0a0a0]Encumbrance[/color]"
                  "\n[color=#ff0000]1 [/color][color=#a0a0a0]Weapon Size[/color]"
                  "\n"
                  "\n");
}

// Looks for fragments instead of whole texts, so that each row names only what its item changes
// against the plain blade or the plain armour.
TEST_F(ItemTexts, WeaponAndArmourPieces) {
    Item fiery = blade();
    // The list starts with fire on purpose. The text must show slash -10% first and fire 20% after
    // it, which proves that the order comes from the damage types and not from the item, and blood
    // with 0 must not appear.
    fiery.resist = {{"fire", 20}, {"slash", -10}, {"blood", 0}};
    Item shield = blade();
    shield.shield = true;
    Item bow = blade();
    bow.range = 4;
    // The two pieces differ only in the last argument. With 0 the text shows a green 0 without a
    // plus sign, with 2 it shows a red +2; both have 4 Armor and 2 Encumbrance.
    const Item soft = armour("chest", 4, 2, 0), stiff = armour("chest", 4, 2, 2);
    // A row holds the finished text, not the item. The describe calls run while the table is being
    // built, so every item has to be complete before it.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> has, lacks;
    };
    // A null item means an empty place. For a weapon that gives the bare fist with its own
    // numbers, 75 Accuracy and 10 Hit, and no Block or Encumbrance line; for armour it gives
    // nothing.
    const std::vector<Case> cases = {
        {"bare fist", describe_weapon(p, nullptr, look),
         {"[color=#ffff50]Bare Fist[/color]\n", "\n[color=#ffa050]75[/color] [color=#a0a0a0]Accuracy[/color]",
          "\n[color=#ff8030]10[/color] [color=#a0a0a0]Hit[/color] [color=#af8f50]Blunt[/color]",
          translate::get_bare_fist_text(), "\n1[/color] [color=#a0a0a0]Range"},
         {"Encumbrance", "Block"}},
        {"resistances in the damage-type order, zero left out", describe_weapon(p, &fiery, look),
         {"\n" + translate::damage_type_to_color("slash") + "Resist [/color]" + translate::damage_type("slash") +
              "[color=#ff5050] -10%[/color]\n" + translate::damage_type_to_color("fire") + "Resist [/color]" +
              translate::damage_type("fire") + "[color=#50ff50] 20%[/color]"},
         {translate::damage_type("blood")}},
        {"no resistance, no line", describe_weapon(p, &shield, look), {"Gain +50% [color=#5050ff]Block"}, {"Resist"}},
        {"range of the weapon", describe_weapon(p, &bow, look), {"\n4[/color] [color=#a0a0a0]Range"}, {}},
        {"flexible armour", describe_armor(p, &soft, look),
         {"\n\n[color=#5050ff]+4 [color=#a0a0a0]Armor[/color][/color]\n",
          "\n[color=#ff0000]+2 [color=#a0a0a0]Encumbrance[/color][/color]",
          "\n[color=#50ff50]0[/color] [color=#a0a0a0]Inflexibility[/color]"},
         {"+0"}},
        {"stiff armour", describe_armor(p, &stiff, look),
         {"\n[color=#ff0000]+2 [color=#a0a0a0]Inflexibility[/color][/color]"},
         {"[color=#50ff50]"}},
        {"no piece", describe_armor(p, nullptr, look), {}, {"Armor"}},
    };
    for (const Case& c : cases) {
        // Each fragment is searched from the start of the text, so the order of two separate
        // fragments is not checked. Lines whose order matters have to stand in one string, as the
        // two resistances do.
        for (const std::string& h : c.has) EXPECT_NE(c.text.find(h), std::string::npos) << c.what << ": " << h;
        for (const std::string& l : c.lacks) EXPECT_EQ(c.text.find(l), std::string::npos) << c.what << ": " << l;
    }
    // The row for no piece only proves that the word Armor is missing; this line pins that the
    // text is empty.
    EXPECT_EQ(describe_armor(p, nullptr, look), "");
}

// A trait counts as redundant when two worn items grant it. The sword and the coat both carry
// Thorns here, and the note has to appear on both of them and on an unworn copy of the sword.
TEST_F(ItemTexts, RedundantTraitsAreMarkedOnEveryItemThatGrantsThem) {
    Item sword = blade();
    sword.abilities = {"none", "Thorns"};
    Item coat = armour("chest", 2);
    coat.abilities = {"Thorns"};
    p.weapon_main = sword;
    p.armor_chest = coat;
    // The slots were filled by plain assignment, so the player's traits are brought up to date
    // here, before the texts that depend on them are read.
    p.update_traits();
    const std::string weapon_note = "\n[color=#c07070]*Redundant[/color]";
    const std::string armour_note =
        "\n[color=#c07070]You are receiving this trait from multiple items, but its effect only applies once.[/color]";
    // Joins what the fixture gave Thorns: the sprite, the description and then, through the
    // reference, the colour and description of Might.
    const std::string ability = "\n[img]Pev_Sprite/TraitIcons/Thorns.png[/img]\n[color=#c0c0c0]Spikes hurt."
                                "\n\n[color=#707070]Effect[/color]\n[color=#ff0000]Might: [/color]Hits harder.";
    // The note is appended to the ability text before the search, so it must follow that trait's
    // text directly. A note elsewhere in the description would not match.
    EXPECT_NE(describe_weapon(p, p.main(), look).find(ability + weapon_note + "\n"), std::string::npos);
    // Armour puts the trait's description straight after the line break, while the weapon text has
    // a grey colour tag between the two. The shared ability string would therefore not fit here.
    EXPECT_NE(describe_armor(p, &*p.armor_chest, look).find("\nSpikes hurt."), std::string::npos);
    EXPECT_NE(describe_armor(p, &*p.armor_chest, look).find(armour_note), std::string::npos);
    const Item spare = sword;  // a bag item with the trait shows the note too
    EXPECT_NE(describe_weapon(p, &spare, look).find(weapon_note), std::string::npos);

    p.armor_chest.reset();  // one giver left: no note anywhere
    p.update_traits();
    EXPECT_EQ(describe_weapon(p, p.main(), look).find("Redundant"), std::string::npos);
    // The line break now follows the ability text at once. Together with the search above it shows
    // that only the note has gone and that the trait's own text has stayed.
    EXPECT_NE(describe_weapon(p, p.main(), look).find(ability + "\n"), std::string::npos);
}

TEST_F(ItemTexts, TraitDescriptionsByKind) {
    struct Case {
        bool generic;
        const char* organize;
        bool levelable;
        const char* kind;
    };
    // For a generic trait, organize picks the heading: racial gives Culture, god gives Religion,
    // unit gives Item. Only the levelable row carries a level after its heading; the other
    // headings end with the line break alone.
    const Case cases[] = {
        {true, "racial", false, "[color=#808080]Culture[/color]\n"},
        {true, "class", false, "[color=#808080]Class[/color]\n"},
        {true, "god", true, "[color=#808080]Religion[/color]\n[color=#808080]Level [/color]2"},
        {true, "prestige", false, "[color=#808080]Prestige class[/color]\n"},
        {true, "unit", false, "[color=#808080]Item[/color]\n"},
        {false, "", false, ""},  // a power: its element and level instead
    };
    for (const Case& c : cases) {
        // The name is set apart from the title to show that the heading uses Name, so the text
        // begins with Burning and not Burn.
        Trait t = trait("Burn", 2);
        t.Name = "Burning";
        t.Description = "It burns.";
        t.generic = c.generic;
        t.organize = c.organize;
        t.levelable = c.levelable;
        // Each row gets the element, the generic ones too. As the whole text is compared, an
        // element line on a generic trait would fail the test.
        t.Element = "Fire";
        const std::string d = describe_trait(t, look);
        std::string want = std::string("Burning\n\n") + (c.generic ? c.kind : translate::element("Fire") +
                                                                                  "[color=#808080] element[/color]"
                                                                                  "\n\n[color=#808080]Level [/color]2") +
                           "\n\nIt burns.";
        // A power ends with the text on resisting its element, five line breaks below its
        // description. A generic trait ends with the description.
        if (!c.generic) want += "\n\n\n\n\n" + translate::element_to_resist_description("Fire");
        EXPECT_EQ(d, want) << c.organize;
    }
    Trait ref = trait("Rage");
    ref.generic = true;
    ref.organize = "class";
    // Uses the same route as an item's trait: the reference goes through look.buff and the buff's
    // text follows as an Effect paragraph.
    ref.reference = "Might";
    EXPECT_NE(describe_trait(ref, look).find("\n\n[color=#707070]Effect[/color]\n[color=#ff0000]Might: [/color]Hits harder."),
              std::string::npos);
}

TEST_F(ItemTexts, StatesLineAndExplanation) {
    struct Case {
        bool main, off;
        double weight, inflex;
        const char* line;
        std::vector<const char*> why;
    };
    // The first row holds a main weapon with the off hand empty, which is two-handing. The second
    // holds nothing, and a bare main hand counts as single-handing. A chest piece of weight 9
    // encumbers this player and inflexibility 3 is above the limit of 1.
    const Case cases[] = {
        {true, false, 0, 0,
         "[color=#ffff50]Two-handing[/color][color=#707070],[/color] [color=#00ff00]Unencumbered[/color]"
         "[color=#707070],[/color] [color=#00ff00]Flexible[/color]",
         {"[color=#ffff50]Two-handing[/color]: your Off-hand is empty", "[color=#00ff00]Unencumbered[/color]: your",
          "[color=#00ff00]Flexible[/color]: your Inflexibility is at 1"}},
        {false, false, 9, 3,
         "[color=#50ffff]Single-handing[/color][color=#707070],[/color] [color=#ff0000]Encumbered[/color]"
         "[color=#707070],[/color] [color=#ff0000]Inflexible[/color]",
         {"[color=#50ffff]Single-handing[/color]: your Off-hand holds a weapon, or your Main-hand is a bare fist",
          "[color=#ff0000]Encumbered[/color]: your Speed and Dodge", "[color=#ff0000]Inflexible[/color]: your Inflexibility is above 1"}},
    };
    for (const Case& c : cases) {
        // One player serves all the rows, so both hands are emptied first. The chest needs no
        // reset because each row puts a new piece there.
        p.weapon_main.reset();
        p.weapon_off.reset();
        if (c.main) p.weapon_main = weapon("w", "light", 1, 1, 1, 1, 0, 0);
        if (c.off) p.weapon_off = weapon("v", "light", 1, 1, 1, 1, 0, 0);
        p.armor_chest = armour("chest", 0, c.weight, c.inflex);
        EXPECT_EQ(describe_total_info(p), c.line);
        const std::string why = describe_states(p);
        // rfind with position 0 can only match at the very beginning, so a result of 0 means that
        // the text starts with this prefix. The other tests use the same form.
        EXPECT_EQ(why.rfind("\n\n[color=#707070]", 0), 0u);
        for (const char* part : c.why) EXPECT_NE(why.find(part), std::string::npos) << part;
    }
}

TEST_F(ItemTexts, StatCells) {
    auto rec = [](const char* title) { return Json{{"title", title}}; };
    struct Case {
        const char* title;
        std::function<void(Player&)> setup;
        bool lowered;
        std::string want;
    };
    // Rows without a setup show the plain player. The edges are pinned in pairs: weight 5 against
    // 5 STR is still green and 6 is red; inflexibility is shown one higher than the armour's
    // value, so 0 reads 1 in green and 2 reads 3 with a red mark.
    const std::vector<Case> cases = {
        {"STR", [](Player& q) { q.STR = 5.5; }, false, "[right]5.5"},
        {"life", nullptr, false, "[right][color=#ff8080]95[/color] [color=#707070]/120[/color]"},
        {"attack2", [](Player& q) { q.weapon_main = weapon("w", "light"); }, false, "[right][color=#c0c0c0] - [/color]"},
        {"damage2", [](Player& q) { q.weapon_main = weapon("w", "light"); }, false, "[right][color=#c0c0c0] - [/color]"},
        {"resistances", [](Player& q) { q.STR = 0; }, false, "[right][color=#a0a0a0]~[color=#ff5050]0%"},
        {"resistances",
         [](Player& q) {
             q.armor_chest = armour("chest");
             // Only fire is set, yet the cell shows one averaged figure: 22 + 15 = 37, and 37 / 11
             // is about 3.36, shown as 3%. It is green because it is above 0; the row with STR 0
             // gives a red 0%.
             q.armor_chest->resist = {{"fire", 22}};
         },
         false,
         "[right][color=#a0a0a0]~[color=#50ff50]3%"},  // (22 + 3 x STR 5) / 11
        {"inflex", [](Player& q) { q.armor_chest = armour("chest", 0, 0, 2); }, false, "[right][color=#ff0000]3 ![/color]"},
        {"inflex", nullptr, false, "[right][color=#50ff50]1[/color]"},
        {"weaponsize", nullptr, false, "[right][color=#50ff50]0[/color]"},
        {"encumbrance", [](Player& q) { q.armor_chest = armour("chest", 0, 6); }, false,
         "[right][color=#ff0000]6[/color] [color=#707070]5 STR"},
        {"encumbrance", [](Player& q) { q.armor_chest = armour("chest", 0, 5); }, false,
         "[right][color=#00ff00]5[/color] [color=#707070]5 STR"},
        {"prestige", nullptr, false, "[right]"},
    };
    for (const Case& c : cases) {
        // A new world and player for each row keep one setup, such as STR 0, from leaking into the
        // next.
        FakeWorld fw;
        Player q(fw);
        q.HP = 95;
        q.HP_max = 120;
        if (c.setup) c.setup(q);
        EXPECT_EQ(get_info_string(rec(c.title), q, [&](const std::string&) { return c.lowered; }), c.want) << c.title;
    }
    // A lowered stat turns its own colour red; the off hand's cells while single-handing.
    const auto armor = get_info_string(rec("armor"), p, [](const std::string& s) { return s == "armor"; });
    EXPECT_EQ(armor.rfind("[right][color=#ff0000]", 0), 0u) << armor;
    // The predicate is true for the name armor only, so dodge keeps its blue. The red depends on
    // each stat's own name.
    const auto dodge = get_info_string(rec("dodge"), p, [](const std::string& s) { return s == "armor"; });
    EXPECT_EQ(dodge.rfind("[right][color=#50ffff]", 0), 0u) << dodge;
    // With a weapon in the off hand the attack2 cell shows a value in the accuracy colour, not the
    // dash of the two-handing row. The call also shows that a null predicate is accepted.
    p.weapon_off = weapon("v", "light", 3, 2);
    EXPECT_EQ(get_info_string(rec("attack2"), p, nullptr).rfind("[right][color=#ffa050]", 0), 0u);
}

TEST_F(ItemTexts, DescriptionAreaByHoveredElement) {
    p.weapon_main = blade();
    p.bag = {blade()};
    p.Buffs = {buff("Might")};
    p.Buffs[0].color = "[color=#ff0000]";
    p.Buffs[0].description = "Hits harder.";
    p.Buffs[0].icon = "Pev_Sprite/Buffs/Might.png";
    p.abilities["Burn"] = trait("Burn");
    p.abilities["Burn"].sprite = "Pev_Sprite/TraitIcons/Burn.png";
    p.update_traits();
    // Only resistances has a record. The element named nothing finds no match anywhere and must
    // leave just the area's opening grey tag.
    const Json info = {{"resistances", {{"title", "resistances"}, {"description", "Resist!"}}}};
    struct Case {
        const char* hovered;
        bool preview;
        std::string starts;  // after the area's own grey
        std::string icon;
        bool frame;
        std::string title;
    };
    // The hovered name says where to look: 0bag is the first bag place, Mightbuff the buff Might,
    // and a bare title a trait. Only a held or bagged item gets a frame. In the preview the same
    // bag item loses icon and frame, since the text then tells what its sacrifice empowers, but it
    // keeps its title.
    const std::vector<Case> cases = {
        {"off", false, "[color=#c0c0c0]Support Hand\n\nMain Hand is 'two-handing'", "", false,
         "[center][color=#c0c0c0]Support Hand"},
        {"main", false, "Blade\n", "Pev_Sprite/Items/blade.png", true, "[center]Blade"},
        {"head", false, "[color=#c0c0c0]Naked Head[/color]", "", false, "[center][color=#a0a0a0]Empty"},
        {"hand", false, "[color=#c0c0c0]Naked Arm[/color]", "", false, "[center][color=#a0a0a0]Empty"},
        {"0bag", false, "Blade\n", "Pev_Sprite/Items/blade.png", true, "[center]Blade"},
        {"0bag", true, "[color=#a0a0a0][color=#ff4000]Sacrifice[/color] Blade\n\nTo empower:\n\nBlade", "", false,
         "[center]Blade"},
        {"Mightbuff", false, "[color=#ff0000]Might[/color]\n\n[color=#808080]Effect[/color]\n\nHits harder.",
         "Pev_Sprite/Buffs/Might.png", false, ""},
        {"Burn", false, "Burn\n\n", "Pev_Sprite/TraitIcons/Burn.png", false, ""},
        {"states", false, "[color=#707070]States[/color]\n\n[color=#707070][color=#ffff50]Two-handing", "", false, ""},
        {"resistances", false, "Resist!\n\n\n" + translate::damage_type("slash") + "[color=#ff5050] 0%[/color]\n", "",
         false, ""},
        {"nothing", false, "", "", false, ""},
    };
    for (const Case& c : cases) {
        const Description d = write_description(p, c.hovered, look, info, c.preview);
        EXPECT_EQ(d.text.rfind("[color=#c0c0c0]" + c.starts, 0), 0u) << c.hovered << ": " << d.text;
        EXPECT_EQ(d.icon, c.icon) << c.hovered;
        EXPECT_EQ(d.frame, c.frame) << c.hovered;
        EXPECT_EQ(d.title, c.title) << c.hovered;
    }
    p.weapon_main.reset();  // both hands empty: each describes the bare fist
    // The off hand now shows the bare fist too. While the main hand held the blade, the same empty
    // hand was described as the Support Hand.
    for (const char* hand : {"main", "off"}) {
        const Description d = write_description(p, hand, look, info, false);
        EXPECT_EQ(d.text.rfind("[color=#c0c0c0][color=#ffff50]Bare Fist[/color]\n", 0), 0u) << hand;
        EXPECT_EQ(d.title, "[center][color=#ffff50]Bare Fist[/color]") << hand;
        EXPECT_FALSE(d.frame);
    }
}

}  // namespace
}  // namespace quelm::test
