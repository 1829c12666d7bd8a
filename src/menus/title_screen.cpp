// The title and credits screens.
//
// Button names: title: Button_Start, Button_Graveyard, Button_Feats, Button_Credits,
// Button_Quit, Button_Menu, hiddenbuttonslabel, ButtonCharacter, ButtonData;
// credits: Button_Quit.
#include "menus/title_screen.h"

#include "board/names.h"
#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "menus/credits_screen.h"
#include "menus/graveyard.h"
#include "menus/poems.h"
#include "menus/save_run.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "core/ui_state.h"
#include "core/build_info.h"

namespace quelm {

namespace {

// Reached with the pointer only: the pad cursor passes it by.
class PointerOnlyButton : public Button {
public:
    using Button::Button;
    // TitleScreen::grid also asks this, so such a button would be left out there even if its name
    // were listed.
    bool focusable() const override { return false; }
};

// The fallback list for can_build when no registry is linked. "graveyard" and "feats" are not in
// it, so without has_screen both are refused and their buttons are dimmed.
bool own_label(const std::string& l) {
    return l == "first" || l == "start" || l == "verse" || l == "credits" || l == "game" || l == "quit";
}

}  // namespace

bool ScreenGate::can_build(const MenuLinks& links, const std::string& label) {
    // Answered before the registry is asked, so quitting works even when has_screen does not know
    // the label.
    if (label == "quit") return true;
    return links.has_screen ? links.has_screen(label) : own_label(label);
}

bool ScreenGate::request(GameContext& ctx, const MenuLinks& links, const std::string& label, bool menu_shown) {
    // Both refusals come before any change, so a refused request leaves the gate open for the next
    // one.
    if (disabled || menu_shown) return false;
    if (!can_build(links, label)) return false;  // that screen is not in this build
    // Closes the gate before the transition starts. Nothing in these screens opens it again, so
    // one screen object sends one request at the most.
    disabled = true;
    requests.push_back(label);
    if (ctx.s.screens) ctx.s.screens->transition(label);
    return true;
}

// ---- title ------------------------------------------------------------------------------

TitleScreen::TitleScreen(GameContext& ctx, MenuLinks links) : ctx_(ctx), links_(std::move(links)) {
    name = "First_Menu";
    size = {1024, 600};
    Services& s = ctx_.s;
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{14, 13, 20, 255}, Color{14, 13, 20, 255});

    auto& heading = add<RichLabel>("Heading", "[center][color=#ffff50]QUELM[/color][/center]", Vec2{1024, 60},
                                   Font{44, false});
    heading.position = {0, 28};
    // The version text is escaped so that a bracket in it shows as a character and is not read as
    // markup.
    auto& version = add<RichLabel>("version", "[color=#606060]" + escape_markup(s.build_info->version) + "[/color]",
                                   Vec2{400, 16}, Font{12, false});
    version.position = {12, 578};

    // A random enemy of the path, drawn anew each time the title is shown.
    std::vector<std::string> pictures;
    // One entry per unit, not per picture: a sprite shared by two units is listed twice and is
    // twice as likely to be drawn.
    for (const UnitType& u : s.tables->enemy_table.enemy_data)
        if (u.tier > 0 && !u.sprite.empty()) pictures.push_back(u.sprite);
    // The pick uses a generator derived from s.cosmetic, so choosing a picture takes no numbers
    // from s.rng. The emptiness check below keeps index from being asked for a position in an
    // empty list.
    Rng pick = s.cosmetic.derive();
    if (!pictures.empty()) picture_ = pictures[pick.index(pictures.size())];
    auto& pic = add<Sprite>("Sprite", picture_, Vec2{128, 128});
    pic.position = {448, 100};
    pic.visible = !picture_.empty();

    // The poem: the words are data; without them the title shows none.
    std::vector<std::string> problems;
    const std::string poems = join_path(s.config.data_dir, "Table_Poems.json");
    // A missing file leaves the poem empty without a word. A file that loads with problems also
    // leaves it empty, but the first problem goes to the console.
    if (file_exists(poems)) {
        PoemWords words = PoemWords::load(poems, problems);
        if (problems.empty()) {
            // The name generator and the composer are both given s.rng, unlike the picture above.
            // The lambda holds names by reference, which is enough because it is used while
            // compose runs.
            NameGenerator names(s.rng);
            poem_ = proem::compose(words, s.rng, [&names] { return names.generate_name(); });
        } else {
            s.console.warn("Title poem left out: " + problems.front());
        }
    }
    add<Panel>("PoemPanel", Rect{262, 240, 500, 160}, Color{20, 19, 30, 220}, Color{50, 48, 70, 255});
    auto& poem = add<RichLabel>("poem", "[center]" + poem_ + "[/center]", Vec2{480, 150}, Font{15, false});
    poem.position = {272, 250};

    // Adds a button with the shared font and returns it, so that the constructor can keep hold of
    // Start for the focus and Quit for the web case. The last argument decides whether pointing at
    // it plays the hover sound.
    auto button = [this](const std::string& n, const std::string& caption, Rect r, std::function<void()> press,
                         bool hover_sound) -> Button& {
        auto& b = add<Button>(n, caption, r, Font{18, false});
        b.on_pressed = std::move(press);
        if (hover_sound) b.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
        return b;
    };
    auto& start_b = button("Button_Start", "Start", Rect{412, 420, 200, 40}, [this] { start(); }, true);
    button("Button_Graveyard", "Graveyard", Rect{412, 466, 200, 32}, [this] { go_graveyard(); }, true);
    button("Button_Feats", "Feats", Rect{412, 504, 200, 32}, [this] { go_feats(); }, false);
    auto& quit_b = button("Button_Quit", "Quit", Rect{412, 542, 200, 32}, [this] { quit(); }, true);
    button("Button_Menu", "Menu", Rect{900, 20, 108, 32}, [this] { show_menu(); }, true);
    auto& credits = add<PointerOnlyButton>("Button_Credits", "[color=#a0a0a0]Credits[/color]", Rect{900, 556, 108, 28},
                                           Font{14, false});
    credits.on_pressed = [this] { go_credits(); };
    credits.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    // Dimming is only a hint: the button can still be pressed, and the gate then refuses by the
    // same can_build test. The loop finds the buttons by name, so it must run after they are
    // added.
    for (const char* n : {"Button_Graveyard", "Button_Feats"})
        if (!ScreenGate::can_build(links_, n == std::string("Button_Graveyard") ? "graveyard" : "feats"))
            if (auto* b = find_as<Button>(n)) b->opacity = 0.5f;
    // In the web export Quit is hidden, disabled and passed over by the pointer. Being invisible
    // also keeps it out of grid.
    if (s.build_info->export_type == "html") {
        quit_b.visible = false;
        quit_b.disabled = true;
        quit_b.mouse_filter = MouseFilter::Ignore;
    }

    // The concealed erase controls: a click in the top-left corner shows them; nothing is
    // drawn there, so no stray dots read as a fault.
    auto& hidden_label = add<PointerOnlyButton>("hiddenbuttonslabel", "",
                                                Rect{16, 16, 40, 20}, Font{12, false});
    // Every state colour has zero alpha, so hovering or pressing does not give the spot away.
    hidden_label.normal = hidden_label.hover = hidden_label.down = {0, 0, 0, 0};
    hidden_label.border = {0, 0, 0, 0};
    hidden_label.on_pressed = [this] { reveal_hidden(); };
    auto& group = add<Node>("hiddenbuttons");
    group.visible = false;
    // Each button starts disabled and deaf to the pointer besides sitting in a hidden group.
    // reveal_hidden has to undo all three, so a new button here must be added to its name list
    // too.
    auto hidden = [&group](const std::string& n, const std::string& caption, Rect r, std::function<void()> press) {
        auto& b = group.add<PointerOnlyButton>(n, caption, r, Font{13, false});
        b.disabled = true;
        b.mouse_filter = MouseFilter::Ignore;
        b.on_pressed = std::move(press);
    };
    hidden("ButtonCharacter", "[color=#ff8080]Erase character[/color]", Rect{16, 40, 150, 28},
           [this] { erase_character(); });
    hidden("ButtonData", "[color=#ff5050]Erase all data[/color]", Rect{16, 72, 150, 28}, [this] { erase_all_data(); });

    menu_layer_ = &add<Node>("MenuLayer");
    // Higher than the 5 that float_text gives its labels, so the menu layer ranks above them.
    menu_layer_->z = 10;
    ctx_.tree.focus(&start_b);
}

// The order of the names is the order of the walk. Buttons that are missing, hidden or
// pointer-only are dropped, so the result may be shorter than the list.
std::vector<Button*> TitleScreen::grid() const {
    std::vector<Button*> out;
    for (const char* n : {"Button_Start", "Button_Graveyard", "Button_Feats", "Button_Quit", "Button_Menu"})
        if (auto* b = find_as<Button>(n); b && b->focusable() && b->visible) out.push_back(b);
    return out;
}

// Passes the current menu state along, so every way out is refused while the options menu is open.
bool TitleScreen::go(const std::string& label) { return gate_.request(ctx_, links_, label, menu_shown_); }

bool TitleScreen::show_menu() {
    // Refused when the menu is already open, when a screen change has been requested, or when no
    // menu was linked.
    if (menu_shown_ || gate_.disabled || !links_.open_options_menu) return false;
    ctx_.sound.new_sound("Hover");
    links_.open_options_menu(*menu_layer_);
    ctx_.s.engine->pause("options_menu");
    // Set at once, so a second call before the next update is refused. From then on update copies
    // the flag from the ui state, which is how closing the menu reaches this screen.
    menu_shown_ = true;
    return true;
}

// Works one way: the corner spot is switched off and the erase buttons are switched on, and
// nothing here conceals them again. A fresh title screen starts with them hidden.
void TitleScreen::reveal_hidden() {
    if (auto* l = find_as<Button>("hiddenbuttonslabel")) {
        l->visible = false;
        l->disabled = true;
    }
    if (Node* g = find_child("hiddenbuttons")) {
        g->visible = true;
        for (const char* n : {"ButtonCharacter", "ButtonData"})
            if (auto* b = g->find_as<Button>(n)) {
                b->disabled = false;
                b->mouse_filter = MouseFilter::Stop;
            }
    }
}

// The text is placed inside markup as it stands, so callers should pass plain words, as the two
// erase operations do. It is also kept in popups_, which outlasts the label.
void TitleScreen::float_text(const std::string& text) {
    popups_.push_back(text);
    Rng& r = ctx_.s.cosmetic;
    auto& l = add<RichLabel>("FloatText", "[color=#ff5050]" + text + "[/color]", Vec2{300, 20}, Font{16, false});
    // The scatter puts the label between 280 and 320 across and between 310 and 370 down, so two
    // messages in a row seldom cover each other exactly.
    l.position = {300.0f + static_cast<float>(r.randi_range(-20, 20)), 370.0f + static_cast<float>(r.randi_range(-60, 0))};
    l.z = 5;
    auto& tw = add<Tween>("FloatFade");
    // A reference is held instead of a pointer because the label may be gone by the time the fade
    // ends; get then gives null and nothing is freed.
    NodeRef ref = l.ref();
    // Fades to nothing over 75 / 60 = 1.25 seconds.
    tw.opacity(ref, 0, 75.0 / 60.0);
    tw.on_finished = [ref] {
        if (Node* n = ref.get()) n->queue_free();
    };
}

// Erasing means writing an empty save over the old one. The floating text appears only after the
// write succeeded; a failure goes to the console and returns false.
bool TitleScreen::erase_character() {
    SaveLoad sl(ctx_.s.console, ctx_.s.config.user_dir);
    if (!sl.saveData(sl.create_empty_file())) {
        ctx_.s.console.error("The saved character could not be erased");
        return false;
    }
    float_text("SAVED CHARACTER ERASED");
    return true;
}

bool TitleScreen::erase_all_data() {
    Services& s = ctx_.s;
    // The settings are replaced by the defaults made from an empty profile; the graveyard is then
    // overwritten with an empty file in the same way as the saved character.
    s.settings->create_from_default(SettingsProfile::create_empty_file());
    Graveyard gy(s.console, s.config.user_dir);
    if (!gy.saveData(gy.create_empty_file())) {
        s.console.error("The graveyard could not be erased");
        return false;
    }
    float_text("ALL DATA ERASED");
    return true;
}

// The options menu says while it is open.
void TitleScreen::update(double) { menu_shown_ = ctx_.s.ui->options_menu_open; }

// Enter and Escape are consumed even while the options menu is open and they do nothing here. Once
// a request has gone out, the event is left untouched.
void TitleScreen::input(InputEvent& ev) {
    if (!ev.pressed || ev.echo || ev.consumed || gate_.disabled) return;
    if (ev.is_action("enter")) {
        if (!menu_shown_) start();
        ev.consume();
    } else if (ev.is_action("escape")) {
        if (!menu_shown_) show_menu();
        ev.consume();
    }
}

void TitleScreen::state(Json& out) const {
    // The focus may be empty, in which case the reported name is an empty string.
    Node* f = ctx_.tree.pointer().focus.get();
    out["title"] = Json{{"focused", f ? f->name : std::string()}, {"menu_shown", menu_shown_}};
}

// With empty links there is no options menu to open, and only the labels in own_label can be
// reached.
std::unique_ptr<Screen> make_title_screen(GameContext& ctx) { return make_title_screen(ctx, MenuLinks{}); }
std::unique_ptr<Screen> make_title_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<TitleScreen>(ctx, std::move(links));
}

// ---- credits ----------------------------------------------------------------------------

CreditsScreen::CreditsScreen(GameContext& ctx, MenuLinks links) : ctx_(ctx), links_(std::move(links)) {
    name = "Credits";
    size = {1024, 600};
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{14, 13, 20, 255}, Color{14, 13, 20, 255});
    add<Panel>("CreditsPanel", Rect{212, 60, 600, 420}, Color{22, 21, 32, 255}, Color{60, 58, 80, 255});
    auto& text = add<RichLabel>(
        "credits",
        "[center][color=#ffff50]QUELM[/color]\n\n"
        "[color=#a0a0a0]Design, code and words[/color]\n[color=#c0c0c0]the Quelm studio[/color]\n\n"
        "[color=#a0a0a0]Pictures and sounds[/color]\n[color=#c0c0c0]drawn by the game itself until the art "
        "arrives[/color]\n\n"
        "[color=#a0a0a0]Thanks[/color]\n[color=#c0c0c0]to everyone who walked the path[/color]\n\n\n"
        "[color=#707070]O glorious Quelm...[/color][/center]",
        Vec2{560, 380}, Font{17, false});
    text.position = {232, 84};
    auto& q = add<Button>("Button_Quit", "Back", Rect{437, 500, 150, 40}, Font{18, false});
    q.on_pressed = [this] { quit(); };
    q.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    ctx_.tree.focus(&q);
}

// Passes false for the menu because this screen never opens one. "first" is in own_label, so the
// way back also works without a registry.
bool CreditsScreen::quit() { return gate_.request(ctx_, links_, "first", false); }

void CreditsScreen::input(InputEvent& ev) {
    if (!ev.pressed || ev.echo || ev.consumed) return;
    // Only Escape is handled here. It is consumed even if the gate refuses a repeated request.
    if (ev.is_action("escape")) {
        quit();
        ev.consume();
    }
}

std::unique_ptr<Screen> make_credits_screen(GameContext& ctx) { return make_credits_screen(ctx, MenuLinks{}); }
std::unique_ptr<Screen> make_credits_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<CreditsScreen>(ctx, std::move(links));
}

}  // namespace quelm
