// The unit-type list: its rows, the detail panel's texts and trait focus, when a row
// opens, and the input the open panel holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/turn_engine.h"
#include "core/text.h"
#include "display/unit_list.h"
#include "display_fixture.h"

namespace quelm {
namespace {

// The texts are all made from the title, so a test can tell kinds apart by "About rat." in the
// panel or by the sprite path in the row. The ability "none" is a filler that gets no trait
// button.
UnitType kind(const std::string& title, std::vector<std::string> abilities = {"none"}) {
    UnitType k;
    k.title = title;
    k.name = title;
    k.name_color = "[color=#c08040]" + title + "[/color]";
    k.description = "About " + title + ".";
    k.sprite = "Pev_Sprite/Enemies/" + title + ".png";
    k.abilities = std::move(abilities);
    return k;
}

// The hooks hand out pointers to allies and enemies, so the list works on the fixture's own
// vectors. A test edits them and calls rebuild(); rows are then looked up afresh with row(), as a
// rebuild may replace them.
class UnitListTest : public DisplayTest {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        // The trait test takes the records of Amplification, Anqarak and Familiar straight from
        // the tables, so this folder has to hold them.
        o.data_dir = test_data_dir() + "/../../data";  // the shipped generic traits and buffs
        return o;
    }
    void SetUp() override {
        DisplayTest::SetUp();
        UnitListHooks h;
        h.ally_types = [this] { return &allies; };
        h.enemy_types = [this] { return &enemies; };
        h.play_sound = [this](const std::string& n) { sounds.push_back(n); };
        list = &tree.root().add<UnitList>(services(), std::move(h));
    }
    void TearDown() override {
        // The tree outlives TearDown() as a member; the list goes first, while the services it was
        // given are still set up.
        tree.root().remove_child(list);
        DisplayTest::TearDown();
    }
    void rebuild() {
        list->initiate();
        tree.flush_frees();
    }
    // Takes the event by value, since dispatch() wants one it can change and the callers pass
    // temporaries. The flush carries out frees that a handler left queued.
    void send(InputEvent ev) {
        tree.dispatch(ev);
        tree.flush_frees();
    }
    void click(Node& n) {
        // The centre is taken once, before the move: the press may hide the node, and the release
        // still has to land on the same spot.
        const Vec2 at = n.global_rect().center();
        send(InputEvent::make_mouse_move(at));
        send(InputEvent::make_mouse_button(MouseButton::Left, true, at));
        send(InputEvent::make_mouse_button(MouseButton::Left, false, at));
    }
    UnitInfoRow& row(size_t i) { return *list->rows().at(i); }

    SceneTree tree;
    std::vector<UnitType> allies, enemies;
    std::vector<std::string> sounds;
    UnitList* list = nullptr;
};

TEST_F(UnitListTest, AlliesFirstThen32ApartOnTheirGround) {
    allies = {kind("boar"), kind("wolf")};
    enemies = {kind("rat"), kind("hob"), kind("ogre")};
    rebuild();
    ASSERT_EQ(list->rows().size(), 5u);
    const char* order[] = {"boar", "wolf", "rat", "hob", "ogre"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(row(i).object_info.title, order[i]);
        // Offsets are measured from the first row, so the list may sit anywhere; the fifth row
        // lies 4 * 32 = 128 below it.
        EXPECT_EQ(row(i).position.y - row(0).position.y, 32.f * static_cast<float>(i));
        EXPECT_EQ(row(i).position.x, row(0).position.x);
        EXPECT_EQ(row(i).ally, i < 2);
        const Color ground = row(i).find_as<Panel>("Background")->fill;
        EXPECT_EQ(ground, i < 2 ? (Color{0, 26, 0, 255}) : (Color{26, 0, 0, 255})) << i;
        EXPECT_EQ(row(i).find_as<Sprite>("Sprite")->texture, "Pev_Sprite/Enemies/" + std::string(order[i]) + ".png");
    }
    // A rebuild replaces the rows and leaves the panel closed.
    row(3).open();
    ASSERT_TRUE(list->is_open);
    enemies.pop_back();
    rebuild();
    EXPECT_EQ(list->rows().size(), 4u);
    EXPECT_FALSE(list->is_open);
    EXPECT_FALSE(list->display().visible);
}

// A summon of a kind already listed builds the list again: rows that stand for the same
// kinds and that nothing touched stay; any other case gets rows as a first build makes them.
TEST_F(UnitListTest, BuildingAgainFromTheSameKindsKeepsOnlyUntouchedRows) {
    // touch runs between two builds; kept says whether the second has to end with the very same
    // row objects.
    struct Case {
        const char* what;
        std::function<void()> touch;
        bool kept;
    };
    // Opening a row does not spoil it: it is kept but closed again. The two changed kinds keep
    // their title and place, so the list has to compare the content, down to the raw record, not
    // just names or the number of rows.
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"a row opened", [this] { row(1).open(); }, true},
        {"a kind changed in place", [this] { enemies[0].description = "Other."; }, false},
        {"a kind's record replaced", [this] { enemies[1].raw = Json::object(); }, false},
        {"one more kind", [this] { enemies.push_back(kind("ogre")); }, false},
        {"the pointer on a row", [this] { send(InputEvent::make_mouse_move(row(2).global_rect().center())); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        allies = {kind("boar")};
        enemies = {kind("rat"), kind("hob")};
        // Moves the pointer off the rows first, so that a hover left over from the case before
        // does not count as touching.
        send(InputEvent::make_mouse_move({1, 1}));
        rebuild();
        // Copies the row pointers to compare identity later. They are not followed after the
        // second build, which may have freed the rows.
        const std::vector<UnitInfoRow*> before = list->rows();
        ASSERT_EQ(before.size(), 3u);
        c.touch();
        // The pointer case plays its own "Hover" in touch(); clearing here leaves only the sounds
        // that come after it.
        sounds.clear();
        rebuild();
        // The pointer has not moved since the build, so the tree is told to work out again which
        // node lies under it.
        tree.refresh_hover();
        const std::vector<UnitInfoRow*> after = list->rows();
        EXPECT_EQ(after == before, c.kept);
        EXPECT_FALSE(list->is_open);
        EXPECT_FALSE(list->display().visible);
        ASSERT_EQ(after.size(), allies.size() + enemies.size());
        for (size_t i = 0; i < after.size(); ++i) {
            const UnitInfoRow& r = *after[i];
            // Row i runs through the two vectors end to end: with one ally, row 2 is enemies[1].
            const UnitType& k = i < allies.size() ? allies[i] : enemies[i - allies.size()];
            EXPECT_EQ(r.object_info.description, k.description) << i;
            EXPECT_EQ(r.ally, i < allies.size()) << i;
            EXPECT_EQ(r.position.y - after[0]->position.y, 32.f * static_cast<float>(i)) << i;
            EXPECT_FALSE(r.is_open) << i;
            EXPECT_TRUE(r.find_as<Button>("Button_Open")->visible) << i;
            EXPECT_FALSE(r.find_as<Button>("Button_Close")->visible) << i;
        }
        // A row under the pointer is a new one, entered anew as a first build's would be.
        const bool pointed = std::string(c.what) == "the pointer on a row";
        EXPECT_EQ(after[2]->find_as<Button>("Button_Open")->hovered(), pointed);
        EXPECT_EQ(std::ranges::count(sounds, std::string("Hover")), pointed ? 1 : 0);
    }
}

TEST_F(UnitListTest, PanelTexts) {
    struct Case {
        const char* what;
        double range;
        std::vector<std::string> tags;
        Resists resist;
        std::string head, attack;
    };
    // Range 1 reads "in melee" and 3 reads "at 3 range". Of the tags Undead, none, Undead, Beast
    // the head keeps Undead Beast: a repeat is dropped and "none" is skipped. No damage type is
    // set here, so Blunt comes from the defaults.
    const Case cases[] = {
        {"melee, no tags", 1, {}, {},
         "[color=#c0c0c0][color=#c08040]k[/color]     \n\n[color=#c0c0c0]About k.[/color]",
         "\n\n[color=#c0c0c0]Attacks with [color=#af8f50]Blunt[/color] damage in [color=#ffff50]melee[/color]\n\n"
         "Has a [color=#ffff50]25%[/color] chance to [color=#9010cf]recover[/color] from harmful effects on game turn\n"},
        {"ranged, tags once, none dropped", 3, {"Undead", "none", "Undead", "Beast"}, {},
         "[color=#c0c0c0][color=#c08040]k[/color]      Undead Beast\n\n[color=#c0c0c0]About k.[/color]",
         "\n\n[color=#c0c0c0]Attacks with [color=#af8f50]Blunt[/color] damage at [color=#ffff50]3 range[/color]\n\n"
         "Has a [color=#ffff50]25%[/color] chance to [color=#9010cf]recover[/color] from harmful effects on game turn\n"},
    };
    for (const Case& c : cases) {
        UnitType k = kind("k");
        k.range_attack = c.range;
        k.size = 25;
        k.tags = c.tags;
        EXPECT_EQ(unit_panel_description(k), c.head) << c.what;
        EXPECT_EQ(unit_panel_attack(k), c.attack) << c.what;
    }
}

TEST_F(UnitListTest, ResistancesOnlyNonZeroInDamageOrder) {
    UnitType k = kind("k");
    // The order here differs from the expected slash, ice, blood, so the text has to follow the
    // order of damage types. Fire is 0 and must not be named at all, while the negative slash
    // stays.
    k.resist = {{"blood", 20}, {"slash", -10}, {"fire", 0}, {"ice", 50}};
    const std::string text = unit_panel_attack(k);
    const size_t slash = text.find("Resist [/color]" + translate::damage_type("slash"));
    const size_t ice = text.find("Resist [/color]" + translate::damage_type("ice"));
    const size_t blood = text.find("Resist [/color]" + translate::damage_type("blood"));
    ASSERT_NE(slash, std::string::npos);
    ASSERT_NE(ice, std::string::npos);
    ASSERT_NE(blood, std::string::npos);
    EXPECT_LT(slash, ice);
    EXPECT_LT(ice, blood);
    EXPECT_EQ(text.find(translate::damage_type("fire")), std::string::npos);
    EXPECT_NE(text.find(translate::value_to_color(-10) + " -10%[/color]"), std::string::npos);
    EXPECT_NE(text.find(translate::value_to_color(50) + " 50%[/color]"), std::string::npos);
}

TEST_F(UnitListTest, RowOpensOnlyWhileTheEngineRests) {
    enemies = {kind("rat"), kind("hob")};
    rebuild();
    services().engine->ACTIVE = true;
    click(row(0).open_area());
    EXPECT_FALSE(list->is_open);
    EXPECT_FALSE(row(0).is_open);
    services().engine->ACTIVE = false;
    click(row(0).open_area());
    EXPECT_TRUE(list->is_open);
    EXPECT_TRUE(row(0).is_open);
    EXPECT_TRUE(list->display().visible);
    // The open and close areas trade places, so an open row is closed through close_area(), the
    // one that is visible now.
    EXPECT_TRUE(row(0).close_area().visible);
    EXPECT_FALSE(row(0).open_area().visible);
    EXPECT_NE(list->state()["description"].get<std::string>().find("About rat."), std::string::npos);
    // The second row takes over: the first shows its open area again.
    click(row(1).open_area());
    EXPECT_TRUE(list->is_open);
    EXPECT_FALSE(row(0).is_open);
    EXPECT_TRUE(row(0).open_area().visible);
    EXPECT_TRUE(row(1).is_open);
    EXPECT_NE(list->state()["description"].get<std::string>().find("About hob."), std::string::npos);
    // Its close area closes the panel.
    click(row(1).close_area());
    EXPECT_FALSE(list->is_open);
    EXPECT_FALSE(row(1).is_open);
    EXPECT_FALSE(list->display().visible);
}

TEST_F(UnitListTest, WithoutTraitsTheFocusIsEmptyAndTheMarkerOffScreen) {
    enemies = {kind("rat", {"none"})};
    rebuild();
    row(0).open();
    tree.flush_frees();
    EXPECT_TRUE(list->trait_buttons().empty());
    EXPECT_EQ(list->focused_button, "none");
    EXPECT_EQ(list->display().find_as<RichLabel>("decription_focus")->text(), "");
    EXPECT_FALSE(list->display().find_as<Sprite>("Sprite_Focus")->visible);
    EXPECT_EQ(list->display().find_path("Buttons/Select")->position,
              list->display().find_path("Buttons/offscreen")->position);
}

TEST_F(UnitListTest, TraitFocusFollowsHoverAndPress) {
    // Four abilities give three buttons at 0, 32 and 64: "none" is skipped and leaves no gap.
    UnitType k = kind("rat", {"Amplification", "none", "Anqarak", "Familiar"});
    k.cycle = {"hp", "speed"};
    // The cycle goes into both the field and the raw record, so the two agree whichever is read.
    k.raw["cycle"] = Json::array({"hp", "speed"});
    enemies = {k};
    rebuild();
    row(0).open();
    tree.flush_frees();
    const auto traits = list->trait_buttons();
    ASSERT_EQ(traits.size(), 3u);
    for (size_t i = 0; i < traits.size(); ++i) EXPECT_EQ(traits[i]->position.x, 32.f * static_cast<float>(i));
    // Both helpers look the node up on each call, so they show the panel as it is after the last
    // event.
    auto focus = [&] { return list->display().find_as<RichLabel>("decription_focus")->text(); };
    auto marker = [&] { return list->display().find_path("Buttons/Select")->position; };
    const Trait& amp = *services().tables->generic_trait("Amplification");
    const Trait& anq = *services().tables->generic_trait("Anqarak");
    // The trait's reference names the buff whose coloured name and description are appended to its
    // text.
    const Buff& anq_buff = *services().tables->buff(anq.reference);

    // The first trait is focused; Amplification carries the kind's amplification.
    EXPECT_EQ(list->focused_button, "Amplification");
    EXPECT_EQ(focus(), "[color=#c0c0c0]" + amp.Name + "\n\n\n" + amp.Description_Unit + CycleRules::write_amplification(k));
    // Guards the check above, which would also hold if nothing were appended.
    EXPECT_NE(CycleRules::write_amplification(k), "");
    const Vec2 first_marker = marker();

    // Hovering the second shows it (with its buff), leaving it shows the focused one again.
    send(InputEvent::make_mouse_move(traits[1]->global_rect().center()));
    EXPECT_EQ(focus(), "[color=#c0c0c0]" + anq.Name + "\n\n\n" + anq.Description_Unit + "\n\n" + anq_buff.color +
                           anq_buff.name + ": [/color]" + anq_buff.description);
    // Hovering changes the text only; the marker stays with the focused trait.
    EXPECT_EQ(marker(), first_marker);
    send(InputEvent::make_mouse_move({5, 5}));
    EXPECT_NE(focus().find(amp.Description_Unit), std::string::npos);

    // A press moves the selection marker and the focus.
    click(*traits[2]);
    EXPECT_EQ(list->focused_button, "Familiar");
    // The marker sits one pixel left of its button: 64 - 1 = 63.
    EXPECT_EQ(marker().x, traits[2]->position.x - 1);
    send(InputEvent::make_mouse_move({5, 5}));
    EXPECT_NE(focus().find(services().tables->generic_trait("Familiar")->Description_Unit), std::string::npos);
}

// A node under the list that would take any key or click that got through.
struct Catcher : Button {
    Catcher() : Button("Catcher", "", Rect{0, 0, 1024, 600}) {}
    int keys = 0;
    // Counts what is not a pointer event and still passes everything on, so clicks that reach the
    // node fire on_pressed.
    void input(InputEvent& ev) override {
        if (!ev.is_pointer()) ++keys;
        Button::input(ev);
    }
};

TEST_F(UnitListTest, TheOpenPanelHoldsTheInputUntilEscapeOrRightClick) {
    auto& below = tree.root().add<Catcher>();
    // Puts the catcher, which spans 1024 by 600, beneath the list, so its two counters rise only
    // for input the list let through.
    below.z = -10;
    int clicks = 0;
    below.on_pressed = [&] { ++clicks; };
    enemies = {kind("rat")};
    rebuild();
    struct Closer {
        const char* what;
        InputEvent ev;
    };
    const Closer closers[] = {
        {"escape", InputEvent::make_action("escape", true)},
        {"mouse_right", [] {
             InputEvent e = InputEvent::make_mouse_button(MouseButton::Right, true, {300, 300});
             e.action = "mouse_right";
             return e;
         }()},
    };
    for (const Closer& c : closers) {
        row(0).open();
        below.keys = 0;
        clicks = 0;
        send(InputEvent::make_action("enter", true));
        send(InputEvent::make_action("up", true));
        click(below);  // away from the panel and the rows
        EXPECT_EQ(below.keys, 0) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
        ASSERT_TRUE(list->is_open) << c.what;
        InputEvent e = c.ev;
        send(e);
        EXPECT_FALSE(list->is_open) << c.what;
        EXPECT_FALSE(row(0).is_open) << c.what;
        EXPECT_EQ(below.keys, 0) << c.what << ": the closing event goes no further";
        // Closed, the list takes nothing.
        send(InputEvent::make_action("enter", true));
        // The same "enter" that was held back above now arrives.
        EXPECT_EQ(below.keys, 1) << c.what;
    }
    // on_pressed refers to the local clicks, and the tree outlives this test body.
    tree.root().remove_child(&below);
}

}  // namespace
}  // namespace quelm
