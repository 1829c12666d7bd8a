// The texts of the message area: log window, unit and tile descriptions, map pop-ups.
#include <gtest/gtest.h>

#include "core/ui_state.h"

#include "core/data_tables.h"
#include "core/message_log.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/sheet.h"
#include "display/hover.h"
#include "display/popups.h"
#include "display_fixture.h"

namespace quelm {
namespace {

// The tests in the reopened namespace at the end of the file use this fixture too, since unnamed
// namespaces within one file are the same namespace.
class HoverTest : public DisplayTest {};

// The log rules as the message area shows them.
TEST_F(HoverTest, LogRulesAsDisplayed) {
    struct Case {
        const char* what;
        std::vector<std::pair<bool, std::string>> adds;  // unique?, text
        std::string shown;
    };
    // Each row feeds its adds to an empty log and compares the five-line view. The stored line
    // includes its colour tag, which is why the tag comes back before each text while the grey tag
    // opens the view just once.
    const Case cases[] = {
        {"three repeats collapse", {{false, "A"}, {false, "A"}, {false, "A"}},
         "[color=#c0c0c0][color=#fff]A [color=#505050]x3[/color]"},
        {"A B A stay apart", {{false, "A"}, {false, "B"}, {false, "A"}},
         "[color=#c0c0c0][color=#fff]A\n[color=#fff]B\n[color=#fff]A"},
        {"turn markers never collapse", {{false, "*"}, {false, "*"}}, "[color=#c0c0c0][color=#702070]*\n[color=#702070]*"},
        {"a unique line is not overwritten by the next repeat",
         {{false, "A"}, {true, "U"}, {false, "A"}},
         "[color=#c0c0c0][color=#fff]A\n[color=#fff]U\n[color=#fff]A"},
        {"unique equal to a recent line is dropped", {{false, "A"}, {false, "B"}, {true, "A"}},
         "[color=#c0c0c0][color=#fff]A\n[color=#fff]B"},
        {"only the last five lines show",
         {{false, "1"}, {false, "2"}, {false, "3"}, {false, "4"}, {false, "5"}, {false, "6"}},
         "[color=#c0c0c0][color=#fff]2\n[color=#fff]3\n[color=#fff]4\n[color=#fff]5\n[color=#fff]6"},
    };
    for (const Case& c : cases) {
        // A new log for each row keeps repeat counts and recent lines from leaking into the next
        // one.
        MessageLog log(services());
        for (const auto& [unique, text] : c.adds) {
            const std::string color = text == "*" ? "[color=#702070]" : "[color=#fff]";
            // The flag picks the entry point: add_if_unique drops a text found among the recent
            // lines, while add_message collapses a direct repeat into a count.
            unique ? log.add_if_unique(color, text) : log.add_message(color, text);
        }
        EXPECT_EQ(message_area_text(log.message_array, false), c.shown) << c.what;
    }
}

TEST_F(HoverTest, UniqueLookBackIsFiveLinesAndCapHolds501) {
    MessageLog log(services());
    // The texts differ so that no two lines collapse, and the empty colour makes each stored line
    // equal to its bare text. After L0 to L5, L2 is inside the five-line look-back and L0 is just
    // outside it.
    for (int i = 0; i < 6; ++i) log.add_message("", "L" + std::to_string(i));
    log.add_if_unique("", "L2");  // fourth-last: dropped
    EXPECT_EQ(log.message_array.size(), 6u);
    log.add_if_unique("", "L0");  // sixth-last: added
    EXPECT_EQ(log.message_array.size(), 7u);

    MessageLog big(services());
    // These lines fill the log exactly to its cap of 501. One more pushes out x0, so the size
    // stays the same and x1 becomes the front.
    for (int i = 0; i < 501; ++i) big.add_message("", "x" + std::to_string(i));
    big.add_message("", "new");
    EXPECT_EQ(big.message_array.size(), 501u);
    EXPECT_EQ(big.message_array.front(), "x1");
}

TEST_F(HoverTest, LongLogShowsFiftyJoinedByBlanks) {
    std::vector<std::string> log;
    for (int i = 0; i < 60; ++i) log.push_back("l" + std::to_string(i));
    const std::string t = message_area_text(log, true);
    // Of 60 lines the long view keeps the last 50, l10 to l59, joined by three blanks instead of
    // line breaks.
    EXPECT_EQ(t.rfind("[color=#c0c0c0]l10   l11", 0), 0u);
    EXPECT_EQ(t.substr(t.size() - 3), "l59");
    EXPECT_EQ(t.find('\n'), std::string::npos);
    // An empty log gives an empty string, without even the opening colour tag.
    EXPECT_EQ(message_area_text({}, false), "");
}

TEST_F(HoverTest, WriteUnitOfAnEnemy) {
    TypedUnit& e = add_unit("enemy", 3, 3);
    e.name = "[color=#ff0000]Ghoul[/color]";
    // The fractions here and in speed check that figures are cut: 7.9 shows as 7 and 9.7 as 9.
    e.HP = 7.9;
    e.HP_max = 12;
    e.acc = 2;
    e.acc_sides = 5;  // 10
    e.dmg = 1.5;
    e.dmg_sides = 10;  // 15
    e.def = 2;
    e.def_sides = 3;  // 6
    e.ARM = 2;
    e.block_strength = 4;
    e.speed = 9.7;
    // The expected text lists slash before fire, the reverse of the order given here, and colours
    // the negative value red and the positive one green.
    e.resists = {{"fire", 50}, {"slash", -25}};
    Buff b;
    b.name = "Bleed";
    b.color = "[color=#ff1010]";
    b.duration = 3;
    e.Buffs.push_back(b);
    // Range 1, Blunt, the minimum speed of 1 and the 50% block chance are not set above; they are
    // what add_unit leaves in the unit, so a change to those defaults breaks this text.
    const std::string want =
        "[color=#909090][color=#ff0000]Ghoul[/color]  [color=#ff5050]Enemy[/color]  [color=#ff8080]7[/color] /12"
        "  Range [color=#ffff50]1[/color]\nAcc [color=#ffa050]10[/color]  Hit [color=#ff8030]15[/color] "
        "[color=#af8f50]Blunt[/color]\nSpeed [color=#20ff20]9[/color] [color=#707070](1)[/color]  Dodge "
        "[color=#50ffff]6[/color]  Armor [color=#5050ff]2[/color]  Block [color=#5050ff]50% 4[/color]\n"
        "[/color][color=#707070]Resists [/color][color=#af8f50][/color]slash[color=#ff5050] -25%[/color]  "
        "[color=#ff7000][/color]fire[color=#50ff50] 50%[/color]   [color=#ff1010]Bleed[/color] 3  ";
    EXPECT_EQ(write_unit(services(), {}, e), want);
}

TEST_F(HoverTest, WriteUnitOfThePlayerAndAFamiliarAlly) {
    services().sheet->title_name = "Ana [color=#ff0000]x";  // outside text: shown literally
    TypedUnit& p = add_unit("player", 2, 2);
    p.hands_used = 1;
    p.block_chance = 25;
    p.STR = 5;
    PlayerFacts facts;
    facts.title_name = services().sheet->title_name;
    facts.speed_min = 6;
    HoverHooks h;
    // The hook hands out a copy of facts on each call; write_unit takes the player's title and
    // minimum speed from it, the latter showing as (6).
    h.player_facts = [&] { return std::optional<PlayerFacts>(facts); };
    const std::string got = write_unit(services(), h, p);
    // The opening bracket in the title becomes [lb], so the rest of the tag prints as plain text
    // and cannot recolour the line.
    EXPECT_EQ(got.rfind("[color=#909090][color=#ffff50]Ana [lb]color=#ff0000]x[/color]", 0), 0u) << got;
    EXPECT_NE(got.find("\nMain  Acc "), std::string::npos);
    EXPECT_NE(got.find("  Two-Handing\nSpeed [color=#20ff20]10[/color] [color=#707070](6)[/color]"), std::string::npos);
    EXPECT_NE(got.find("  Block [color=#5050ff]25% 0[/color]  Encumb. [color=#00ff00]0[/color] [color=#707070]-5"
                       "  Inflex. [color=#50ff50]1[/color]\n"),
              std::string::npos)
        << got;
    // The resist line is left out altogether when there is nothing to list, and the player gets no
    // Ally label.
    EXPECT_EQ(got.find("Resists"), std::string::npos);
    EXPECT_EQ(got.find("Ally"), std::string::npos);

    TypedUnit& a = add_unit("ally", 4, 4);
    UnitType t;
    t.name_color = "Imp";
    t.abilities = {"Familiar"};
    // The expected text drops the "none" entry and prints the repeated "demon" once, leaving
    // "demon  small".
    t.tags = {"demon", "none", "demon", "small"};
    a.kind = t;
    const std::string ally = write_unit(services(), h, a);
    EXPECT_EQ(ally.rfind("[color=#909090]Imp  [color=#50ff50]Ally[/color]  [color=#c050ff]familiar[/color]  demon  small"
                         "  [color=#ff8080]",
                         0),
              0u)
        << ally;
}

TEST_F(HoverTest, TileDescription) {
    Level& lv = level();
    Tile& t = *lv.tile(5, 5);
    t.kind = TileType::STAIRS;
    t.tileset = "obelisk";
    Item sword;
    sword.name = "Sword";
    t.pile.push_back(sword);
    // The three parts appear in a fixed order, each on its own line: the kind of tile, the pile,
    // then the tileset name with a capital letter.
    EXPECT_EQ(write_tile_feature(services(), {}, t),
              "[color=#c0c0c0]This is the [color=#ffff50]Exit[/color]\n[color=#c0c0c0]On the ground you see: "
              "[/color]Sword\n  Obelisk");
}

TEST_F(HoverTest, EnemyPopupGolden) {
    services().settings->settings_data["cycle_unlocked"] = 5;
    services().settings->set("cycle_current", 2);
    // The accuracy, damage and dodge pairs print at ten times their first number, the second being
    // 1 in each: 2 gives 20, 1.5 gives 15 and 1 gives 10. The deflect triple prints as Block 3.
    // Only hp is listed under cycle, and only Life carries the cycle mark.
    Json rec = {{"title", "ghoul"},  {"name_color", "Ghoul"}, {"description", "It hungers."},
                {"hp", 30},          {"speed", 8},            {"speedmin", 4},
                {"range_attack", 1}, {"dmgtype", "fire"},     {"accuracy", {2, 1}},
                {"damage", {1.5, 1}}, {"dodge", {1, 1}},      {"deflect", {0, 1, 3}},
                {"arm", 2},          {"resist_ice", 25},      {"abilities", {"none", "Eris"}},
                {"cycle", {"hp"}},   {"sighting", true}};
    const std::string want =
        "[color=#c0c0c0]Ghoul\n\n[color=#707070]It hungers.[/color]\n\n[color=#ff8080]30[/color] Life "
        "[color=#af40af]+ cycle[/color]\n[color=#20ff20]8[/color] Speed, 4 min\n[color=#b0b0b0]1[/color] range, "
        "[color=#ff7000]Fire[/color] damage [color=#707070]you resist[/color] [color=#ffff50]0%[/color]\n"
        "[color=#ffa050]20[/color] Accuracy\n[color=#ff8030]15[/color] Hit\n[color=#50ffff]10[/color] Dodge\n"
        "[color=#5050ff]3[/color] Block\n[color=#5050ff]2[/color] Armor\n\n\n[color=#808080]Resists:\n"
        "[color=#5080ff]\n[/color]ice[color=#50ff50] 25%[/color]\n\n\n[color=#808080]Traits:\n\n"
        "[color=#c0c0c0]Eris[/color]\n\n\n[color=#707070][[color=#ffff50]click[/color]] for detailed trait information";
    // The hooks are empty, so no player facts are supplied and the "you resist" figure reads 0%.
    // The "none" ability leaves no line under Traits.
    EXPECT_EQ(write_enemy_popup(services(), {}, rec), want);
}

TEST_F(HoverTest, ItemPopupsGolden) {
    // This is a copy of the table's record, so the two fields added below do not change the shared
    // tables.
    Json weapon = services().tables->weapon("shortsword")->raw;
    weapon["tile_name"] = "Bad [img]/etc/passwd[/img] Place";
    weapon["tile_sprite"] = "Pev_Sprite/World/W_desert.png";
    const std::string w = write_item_popup(services(), weapon);
    // The brackets in tile_name are escaped, so an image tag inside a name shows as text, while
    // tile_sprite is placed in a real image tag.
    EXPECT_EQ(w,
              "[color=#c0c0c0]Shortsword[/color]\n\n[color=#707070]Carried by many.[/color]\n\n[color=#ffa050]10 "
              "[color=#a0a0a0]Accuracy[/color][/color]\n[color=#ff8030]15 [color=#a0a0a0]Hit[/color][/color] "
              "[color=#af8f50]Slash[/color]\n[color=#5050ff]1 [color=#a0a0a0]Block[/color][/color]\n\n"
              "[color=#c0c0c0]1[/color] [color=#a0a0a0]Range[/color] \n\n[color=#ff0000]1 [/color][color=#a0a0a0]"
              "Encumbrance[/color]\n[color=#ff0000]1 [/color][color=#a0a0a0]Weapon Size[/color]\n\n"
              "\n...in Bad [lb]img]/etc/passwd[lb]/img] Place  [img]Pev_Sprite/World/W_desert.png[/img]");

    Json armor = {{"title", "robe"}, {"name", "Robe"}, {"type", "armor"}, {"rumor", "Old"}, {"rarity", 2},
                  {"arm", 1},        {"weight", 2},    {"inflex", 0},     {"abilities", {"none"}}};
    // Zero inflexibility prints in green without a plus sign, unlike the encumbrance above it. The
    // closing colour tag and line break remain even though "none" is the only ability.
    EXPECT_EQ(write_item_popup(services(), armor),
              "Robe\n\n[color=#707070]Old... found in the [color=#9000a0]void[/color][/color]\n\n[color=#5050ff]+1 "
              "[color=#a0a0a0]Armor[/color][/color]\n\n[color=#ff0000]+2 [color=#a0a0a0]Encumbrance[/color][/color]\n"
              "[color=#50ff50]0[/color] [color=#a0a0a0]Inflexibility[/color]\n\n[color=#c0c0c0]\n");
    // A type that is neither weapon nor armor gives no text at all, and the other fields are not
    // required for it.
    EXPECT_EQ(write_item_popup(services(), Json{{"type", "potion"}}), "");
}

TEST_F(HoverTest, HoverKindsReplaceTheLogAndLeavingRestoresIt) {
    MessageLog& log = *services().messages;
    HoverState& hover = services().ui->hover;
    log.add_message("[color=#fff]", "hello");
    hover.set(Json::object(), "glory");
    // A hover kind without a text of its own still hides the log: only the opening colour tag is
    // left, although "hello" is in the log.
    EXPECT_EQ(compose_message_area(services(), {}, log, false).text, "[color=#a0a0a0]");
    // Only the kind changes here; the hovered data stays the empty object, because this text needs
    // none.
    hover.type = "log";
    EXPECT_EQ(compose_message_area(services(), {}, log, false).text,
              "[color=#a0a0a0][color=#a0a0a0][[color=#ffff50]g[/color]] Extended log of events");
    hover.clear();
    EXPECT_EQ(compose_message_area(services(), {}, log, false).text, "[color=#c0c0c0][color=#fff]hello");

    Invoke iv;
    iv.hotkey = 2;
    iv.name = "Vendi";
    iv.level_required = 3;
    iv.description_short = "Strikes.";
    iv.reference = "Grace";
    // The hotkey leads the line, the required level shows as "requires Glory 3", and the reference
    // adds a closing line of its own after the short description.
    hover.set(iv, "invoke");
    EXPECT_EQ(compose_message_area(services(), {}, log, false).text,
              "[color=#a0a0a0][color=#a0a0a0][[color=#ffff50]2[/color]] [color=#c0c0c0][color=#589c84]Recite the"
              "[/color] Vendi   [color=#ff5050]requires Glory 3[/color]\nStrikes.\n[color=#ff5050]Grace: [/color]The "
              "Grace buff.");
}

TEST_F(HoverTest, MapPopupSideFollowsThePointer) {
    MessageLog& log = *services().messages;
    services().ui->hover.set(services().tables->weapon("shortsword")->raw, "item_cont");
    float x = 100;
    HoverHooks h;
    // The hook reads x by reference, so assigning x below moves the pointer for the next call.
    h.pointer_x = [&] { return x; };
    MessageAreaView v = compose_message_area(services(), h, log, false);
    EXPECT_TRUE(v.popup_visible);
    // The pop-up lands on the side away from the pointer: pointer 100 puts it at 400, pointer 360
    // puts it at 21.
    EXPECT_EQ(v.popup_x, 400);
    // The item's description goes into the pop-up, so the message area itself holds nothing but
    // its colour tag.
    EXPECT_EQ(v.text, "[color=#a0a0a0]");
    x = 360;
    EXPECT_EQ(compose_message_area(services(), h, log, false).popup_x, 21);
}

}  // namespace
}  // namespace quelm

namespace quelm {
namespace {

TEST_F(HoverTest, PopupTextsGolden) {
    // The icon path does not appear in the text; the image shown there is a fixed one.
    EXPECT_EQ(popup_tab(Json{{"icon", "Pev_Sprite/Enemies/PriestYellow.png"}}).text,
              "[color=#c0c0c0]Your journey begins...\n\nTry pressing [[color=#c0c050]TAB[/color] / [color=#c0c050]right "
              "click[/color]] to perform auto-moves\n\n[img]Pev_Sprite/UI/Powers.png[/img] lets you [color=#ffff50]"
              "acquire new powers[/color]");
    Item it;
    it.name = "Axe";
    it.rumor = "Sharp";
    it.item_class = "equipment";
    PlayerFacts p;
    p.god_title = "Ashem";
    // This pop-up is built before the item gets a type, so its text has a gap where the weapon
    // figures would go. It is kept for the animation check further down.
    PopupContent c = popup_item(it, p);
    EXPECT_EQ(c.text, "[color=#c0c0c0]Axe\n\n\n[color=#a0a0a0]Sharp[/color]");
    // A weapon or an armour piece says what it is and its main figures.
    it.type = "weapon";
    // Item figures print at ten times their stored value, so 11 gives 110 Accuracy and 5 gives 50
    // Hit. The range prints as it is.
    it.acc = 11;
    it.dmg = 5;
    it.dmgtype = "pierce";
    it.range = 2;
    EXPECT_EQ(popup_item(it, p).text, "[color=#c0c0c0]Axe\n\n[color=#a0a0a0]Weapon[/color]: [color=#ffa050]110[/color] "
                                      "Accuracy, [color=#ff8030]50[/color] Hit " + translate::damage_type("pierce") +
                                      ", range 2\n\n[color=#a0a0a0]Sharp[/color]");
    Item helm;
    helm.type = "armor";
    helm.position = "head";
    helm.arm = 5;
    helm.weight = 1;
    // The position follows the word Armour with a capital letter, and both figures carry a plus
    // sign, the encumbrance in red.
    EXPECT_EQ(item_summary(helm), "[color=#a0a0a0]Armour, Head[/color]: [color=#5050ff]+5[/color] Armor, "
                                  "[color=#ff0000]+1[/color] Encumbrance");
    EXPECT_EQ(c.animation, "") << "equipment shows no god animation";
    // The class alone decides the animation: the same item and player facts give none for
    // equipment and the god's title for a relic.
    it.item_class = "relic";
    EXPECT_EQ(popup_item(it, p).animation, "Ashem");

    UnitType ghost;
    ghost.name_color = "[color=#80f]Preta[/color]";
    EXPECT_EQ(popup_preta(services(), ghost, p).text,
              "[color=#c0c0c0]A [color=#80f]Preta[/color] appears...\n\n[color=#707070]O hungry ghost...[/color]");
    Item ring;
    ring.name = "Ring";
    // With tint_items empty the "Drawn to your" line is left out; one entry adds it, naming the
    // item.
    p.tint_items = {ring};
    EXPECT_EQ(popup_preta(services(), ghost, p).text,
              "[color=#c0c0c0]A [color=#80f]Preta[/color] appears...\n\nDrawn to your Ring...\n\n[color=#707070]O "
              "hungry ghost...[/color]");
    // The intro is spoken text, used by popup_intro as it stands after the colour tag, without the
    // unit's name.
    ghost.intro = "I rise.";
    EXPECT_EQ(popup_intro(ghost).text, "[color=#c0c0c0]I rise.");
    EXPECT_EQ(popup_unlock(Json{{"name", "Monk"}, {"brief", "Calm."}}).text, "Monk unlocked!\n\n[color=#a070a0]Calm.[/color]");
}

}  // namespace
}  // namespace quelm
