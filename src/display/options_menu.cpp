/*
 * Runs the options menu: it changes settings, shows information panels and ends or saves a run. A
 * press goes through option_press, which edits the profile and applies it, and write_options then
 * refreshes the labels. Quitting is split in steps: quit_facts takes a snapshot, plan_quit decides
 * from it without side effects, and execute_quit carries the plan out. The opener's write_menu
 * label tells whether there is a run to quit. topscreen_ names the open panel, and the pad's grid
 * is rebuilt whenever that or the label changes.
 */
#include "display/options_menu.h"

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/world_state.h"
#include "display/modal_nav.h"
#include "platform/widgets.h"
#include "core/ui_state.h"
#include "core/build_info.h"

namespace quelm {

// Pairs a button's node name with its boolean setting. option_label and option_press both look
// controls up here, so a new toggle needs an entry here and a row in kRows, but no new branch.
const std::vector<OptionControl>& option_toggles() {
    static const std::vector<OptionControl> k = {
        {"ButtonRange", "show_range"},         {"ButtonAnimations", "short_animation"}, {"ButtonLog", "long_log"},
        {"ButtonLog2", "floating_text"},       {"ButtonSpeedBars", "speed_bar"},        {"ButtonCharges", "hide_big_bar"},
        {"ButtonWinners", "winners_only"},     {"ButtonDetail", "log_detail"},
        {"ButtonVictoryMarkers", "victory_markers"}, {"ButtonVSYNC", "vsync"},
    };
    return k;
}

// The order matters twice: the constructor places the swatches left to right in it, and
// lay_out_grid gives them their pad columns in it.
const std::vector<OptionControl>& option_colors() {
    static const std::vector<OptionControl> k = {
        {"Button_Black", "black"}, {"Button_Brown", "brown"}, {"Button_Green", "green"},
        {"Button_Blue", "blue"},   {"Button_Grey", "grey"},   {"Button_Red", "red"},
        {"Button_Tan", "lightblue"}, {"Button_Tan2", "lightbrown"}, {"Button_Tan3", "lightpurp"},
    };
    return k;
}

namespace {
// Indexed by the stored auto_level, so it must keep six entries to match the 0..5 that cycled()
// lets through.
const char* const kAutoLevel[] = {"[center][color=#808080]none[/color]",    "[center][color=#ff7050]Strength[/color]",
                                  "[center][color=#50ff70]Dexterity[/color]", "[center][color=#c050ff]Willpower[/color]",
                                  "[center][color=#ff8080]Vigor[/color]",   "[center][color=#ff2090]Random[/color]"};
const char* const kFps[] = {"none", "30", "60", "90", "120", "180"};

// Null means the control is not a toggle, which lets callers use the result as the test and the
// key at once.
const char* toggle_key(const std::string& control) {
    for (const auto& t : option_toggles())
        if (control == t.control) return t.key;
    return nullptr;
}

// A value read from the profile, kept inside 0..5 (a hand-edited 7 reads as 0).
int64_t cycled(const SettingsProfile& st, const char* key) {
    // The result indexes kAutoLevel and kFps directly, so this range check is what keeps a bad
    // profile from reading past them.
    const int64_t v = st.get_int(key);
    return v >= 0 && v <= 5 ? v : 0;
}

// Channels are cut, not rounded: 0.15 becomes 38 and 0.05 becomes 12. Names not listed,
// Button_Black among them, fall through to black.
Color swatch(const std::string& control) {
    auto c = [](double r, double g, double b) {
        return Color{uint8_t(r * 255), uint8_t(g * 255), uint8_t(b * 255), 255};
    };
    if (control == "Button_Blue") return c(0.05, 0, 0.1);
    if (control == "Button_Brown") return c(0.1, 0.05, 0);
    if (control == "Button_Green") return c(0, 0.1, 0.05);
    if (control == "Button_Red") return c(0.2, 0.05, 0.05);
    if (control == "Button_Grey") return c(0.15, 0.15, 0.15);
    if (control == "Button_Tan") return c(0.05, 0.2, 0.2);
    if (control == "Button_Tan2") return c(0.2, 0.15, 0.05);
    if (control == "Button_Tan3") return c(0.15, 0.05, 0.2);
    return {0, 0, 0, 255};
}
}  // namespace

// Gives the text for a control's current value, or "" for controls that have no value text of
// their own.
std::string option_label(const SettingsProfile& st, const std::string& control) {
    if (const char* key = toggle_key(control))
        return st.get_bool(key) ? "[center][color=#80a080]on[/color]" : "[center][color=#a08080]off[/color]";
    if (control == "ButtonGamepad")
        return st.get_text("gamepad_mode") == "none" ? "[center][color=#ff5050]off" : "[center][color=#50ff50]active";
    if (control == "ButtonAutoLevel") return kAutoLevel[cycled(st, "auto_level")];
    if (control == "ButtonFPS") {
        const int64_t v = cycled(st, "fps");
        return v == 0 ? "[center][color=#808080]none[/color]" : std::string("[center][color=#ffff50]") + kFps[v] + "[/color]";
    }
    return "";
}

std::string music_line(const SettingsProfile& st) {
    return "[color=#5050af]Music[/color]  " + translate::get_spaced_lines_from_int(st.get_int("volume_music"));
}
std::string sound_line(const SettingsProfile& st) {
    return "[color=#50af50]Sounds[/color] " + translate::get_spaced_lines_from_int(st.get_int("volume_sounds"));
}

// Changes the profile for one control and reports whether the name was known; it touches no
// widgets, so the caller refreshes the labels. The gamepad goes from "none" to "full" only when
// pad_allowed, but can be switched off regardless.
bool option_press(SettingsProfile& st, const std::string& control, bool pad_allowed) {
    auto wrap = [&](const char* key) {
        // The value is read through cycled(), so 4 goes to 5 and 5 to 0, while a stored 7 counts
        // as 0 and becomes 1.
        const int64_t v = cycled(st, key);
        st.set(key, v >= 5 ? 0 : v + 1);
    };
    auto step = [&](const char* key, int d) {
        // Unlike the cycled settings, volume stops at its limits: a further press at volume_max
        // stores the same value again.
        const int64_t v = st.get_int(key) + d;
        st.set(key, std::clamp<int64_t>(v, SettingsProfile::volume_min, SettingsProfile::volume_max));
    };
    if (const char* key = toggle_key(control)) st.set(key, !st.get_bool(key));
    else if (control == "Fullscreen") st.set("fullscreen", !st.get_bool("fullscreen"));
    else if (control == "ButtonGamepad")
        st.set("gamepad_mode", pad_allowed && st.get_text("gamepad_mode") == "none" ? "full" : "none");
    else if (control == "ButtonAutoLevel") wrap("auto_level");
    else if (control == "ButtonFPS") wrap("fps");
    else if (control == "Volume_Music/Down") step("volume_music", -1);
    else if (control == "Volume_Music/Up") step("volume_music", 1);
    else if (control == "Volume_Sound/Down_sound") step("volume_sounds", -1);
    else if (control == "Volume_Sound/Up_sound") step("volume_sounds", 1);
    else {
        bool found = false;
        for (const auto& c : option_colors())
            if (control == c.control) {
                found = true;
                // A profile with no background_color entry is left alone: the press counts as
                // handled, but nothing is set or applied.
                if (!st.settings_data.contains("background_color")) return true;
                st.set("background_color", c.key);
            }
        if (!found) return false;
    }
    st.apply_settings();
    return true;
}

// Later tests override earlier ones. A dead player on dust therefore gets plain Quit, since the
// last test replaces the text about not saving.
std::string quit_label(const QuitFacts& f) {
    std::string l = f.on_path ? "[color=#00ff00]Save[/color] & [color=#ff4000]Quit[/color]"
                              : "  [color=#ff4000]Abandon[/color]     [color=#707070]to Save, quit from the world map[/color]";
    if (f.dust) l = "  [color=#ff4000]Abandon[/color]     [color=#707070]you cannot save on the Path of Dust[/color]";
    if (f.dead || f.victorious) l = "   [color=#ff4000]Quit[/color]";
    return l;
}

// Decides from the facts alone. A living, not yet victorious player on the path, with dust false,
// only has the run saved, and next_screen keeps its default. The other outcomes set a score
// condition. For example, a dead player there with winners_only set gets erase_run, "death" and
// the score screen, but no graveyard entry.
QuitPlan plan_quit(const QuitFacts& f) {
    QuitPlan p;
    if (f.on_path && !f.dust) {
        if (!f.dead && !f.victorious) {
            p.save_run = true;
            return p;
        }
        p.erase_run = true;
        p.score_condition = f.dead ? "death" : "victory";
        p.graveyard_add = f.dead ? !f.winners_only : true;
        p.next_screen = "score";
        return p;
    }
    // Reached off the path, or on dust wherever the player is. Dust leaves the saved run unerased
    // and adds no graveyard entry by this flag; it sets dust_key and goes to the graveyard screen
    // instead of the score.
    p.erase_run = !f.dust;
    p.score_condition = f.dead ? "death" : "abandon";
    p.graveyard_add = f.dead && !f.dust && !f.winners_only;
    p.next_screen = "score";
    if (f.dust) {
        p.next_screen = "graveyard";
        p.dust_key = true;
    }
    return p;
}

// Copies what the plan needs by value, the name included, because execute_quit later clears the
// sheet and the level. Facts whose service is absent keep their QuitFacts defaults.
QuitFacts quit_facts(Services& s, bool player_dead) {
    QuitFacts f;
    if (s.world) {
        f.on_path = s.world->type == "path";
        f.dust = s.world->land == "dust";
        f.victorious = s.world->victorious;
        f.floor = s.world->Floor_Current;
    }
    f.dead = player_dead;
    f.winners_only = s.settings && s.settings->get_bool("winners_only");
    if (s.sheet) f.name = s.sheet->title_name;
    return f;
}

// The order is binding: the run is saved or erased and the score built while the sheet and level
// still hold their data, then both are cleared, and the screen changes last. A needed store or
// flow that is not installed is reported through console.fault.
void execute_quit(Services& s, const QuitPlan& plan, IRunEndFlow* flow, const QuitFacts& f) {
    ISaveStore* store = s.world ? s.world->store : nullptr;
    if ((plan.save_run || plan.erase_run) && !store) s.console.fault("quit-no-store", "quit: no saved-run store installed");
    if (store && plan.save_run) store->save_run();
    if (store && plan.erase_run) store->erase_run();
    if (!plan.score_condition.empty() || plan.dust_key) {
        if (!flow) s.console.fault("quit-no-flow", "quit: no score flow installed");
        else {
            if (!plan.score_condition.empty()) flow->build_score(plan.score_condition);
            if (plan.graveyard_add) flow->graveyard_add_player();
            if (plan.dust_key) flow->dust_key(f.name, f.floor);
        }
    }
    // Must come after build_score and save_run, and before the copy of last_score_data below,
    // which is taken from the sheet once it has been cleared.
    if (s.sheet) s.sheet->clear();
    // The score screen shows the record just finished.
    if (s.sheet && s.current) s.ui->last_score_data = s.sheet->last_score_data;
    if (s.current) s.current->clear_level_data();
    if (s.screens) s.screens->transition(plan.next_screen);
}

namespace {
// An information panel over the menu: its events go to the menu (escape closes it).
class InfoPanel : public Panel {
public:
    // Being modal, an open panel receives the events meant for the menu. It holds the menu by
    // reference and passes them on, so the menu's input() stays the one place that handles keys.
    InfoPanel(std::string name, Rect r, NodeRef menu) : Panel(std::move(name), r), menu_(std::move(menu)) {
        modal = true;
    }
    void input(InputEvent& ev) override {
        if (auto* m = menu_.as<OptionsMenu>()) m->input(ev);
        ev.consume();
    }

private:
    NodeRef menu_;
};

struct Row {
    const char* control;
    const char* caption;
};
// Fixes the rows from top to bottom. The control names double as node names, through which
// write_options finds the buttons, and as the keys that option_label and option_press compare.
const Row kRows[] = {
    {"ButtonRange", "Range markers"},      {"ButtonAnimations", "Short animations"}, {"ButtonLog", "Long log"},
    {"ButtonLog2", "Floating text"},       {"ButtonSpeedBars", "Enemy speed bars"},  {"ButtonCharges", "Hide big bars"},
    {"ButtonWinners", "Graveyard: winners only"}, {"ButtonDetail", "Detailed log"},
    {"ButtonVictoryMarkers", "Victory markers"},  {"ButtonVSYNC", "Vertical sync"},
    {"ButtonGamepad", "Gamepad"},          {"ButtonAutoLevel", "Automatic attribute"}, {"ButtonFPS", "Frame cap"},
};
}  // namespace

OptionsMenu::OptionsMenu(OptionsMenuDeps deps) : Node("UI_GameMenu"), deps_(std::move(deps)) {
    position = {112, 30};
    size = {800, 540};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 40;
    // Raised while the menu is up; close(), quit() and the destructor lower it again.
    if (deps_.s.current) deps_.s.ui->options_menu_open = true;
    NodeRef self = ref();
    // Routes a button to press() under its control name. The name is copied into the callback, and
    // the menu is looked up through its reference at press time, so a late callback finds nothing
    // instead of a dead object.
    auto bind = [self](Button& b, const std::string& control, bool hover_sound) {
        b.on_pressed = [self, control] {
            if (auto* m = self.as<OptionsMenu>()) m->press(control);
        };
        if (hover_sound)
            b.on_enter = [self] {
                if (auto* m = self.as<OptionsMenu>(); m && m->deps_.play_sound) m->deps_.play_sound("Hover");
            };
    };
    add<RichLabel>("version", deps_.s.current ? deps_.s.build_info->version : "", Vec2{300, 20}).position = {16, 512};
    float y = 16;
    for (const Row& r : kRows) {
        add<RichLabel>(std::string(r.control) + "_caption", r.caption, Vec2{220, 20}).position = {16, y + 4};
        const std::string c = r.control;
        bind(add<Button>(c, "", Rect{240, y, 130, 24}), c,
             c == "ButtonAnimations" || c == "ButtonRange" || c == "ButtonCharges");
        y += 28;
    }
    // The line's label is the parent of its two buttons, so the control name is a path such as
    // "Volume_Music/Up". option_press compares that same string, and lay_out_grid finds the node
    // by it.
    auto volume = [&](const char* name, const char* down, const char* up, float vy) {
        auto& line = add<RichLabel>(name, "", Vec2{360, 24});
        line.position = {16, vy};
        bind(line.add<Button>(down, "-", Rect{224, 0, 40, 24}), std::string(name) + "/" + down, true);
        bind(line.add<Button>(up, "+", Rect{270, 0, 40, 24}), std::string(name) + "/" + up, true);
    };
    volume("Volume_Music", "Down", "Up", y + 8);
    volume("Volume_Sound", "Down_sound", "Up_sound", y + 36);
    float x = 16;
    // Thirteen rows of 28 leave y at 380, so the swatches lie from 452 to 476, just above the quit
    // button at 484. The ninth starts at x 320.
    for (const auto& c : option_colors()) {
        auto& b = add<Button>(c.control, "", Rect{x, y + 72, 32, 24});
        b.normal = swatch(c.control);
        // The brightest swatch channel is 0.2, or 51, so adding 40 stays well within a byte. A
        // swatch channel above 215 would wrap round to dark.
        b.hover = Color{uint8_t(b.normal.r + 40), uint8_t(b.normal.g + 40), uint8_t(b.normal.b + 40), 255};
        const std::string ctl = c.control;
        // True for names that do not start with "Button_Tan", so those three swatches make no
        // hover sound.
        bind(b, ctl, ctl.rfind("Button_Tan", 0) != 0);
        x += 38;
    }
    auto& close_b = add<Button>("Button_Close", "Close", Rect{680, 16, 100, 28});
    close_b.on_pressed = [self] {
        if (auto* m = self.as<OptionsMenu>()) {
            // close() saves only when it really closes the menu; with a panel open it just folds
            // the panel. Saving first keeps the changes in both cases.
            m->deps_.s.settings->save_settings();
            m->close();
        }
    };
    bind(add<Button>("Button_Controls", "Controls", Rect{680, 56, 100, 28}), "Button_Controls", true);
    add<Button>("Button_Guide", "Guide", Rect{680, 92, 100, 28}).on_pressed = [self] {
        if (auto* m = self.as<OptionsMenu>()) m->open_panel("Guide");
    };
    // Replaces the press handler that bind() installed, because "Button_Controls" is no setting.
    // Only the hover sound from bind() stays in use.
    find_as<Button>("Button_Controls")->on_pressed = [self] {
        if (auto* m = self.as<OptionsMenu>()) m->open_panel("Controls");
    };
    bind(add<Button>("Fullscreen", "Full screen", Rect{680, 128, 100, 28}), "Fullscreen", false);
    add<Button>("Restore", "Restore defaults", Rect{640, 164, 140, 28}).on_pressed = [self] {
        if (auto* m = self.as<OptionsMenu>()) {
            // Restoring can change any value shown, so the whole menu is written again under the
            // label it was opened with.
            m->deps_.s.settings->restore_defaults();
            m->write_menu(m->saved_label_);
        }
    };
    // Wide enough for the longest caption (the Path of Dust's), clear of the colour row.
    auto& q = add<Button>("Button_QuitGame", "", Rect{300, 484, 480, 32});
    q.icon = "Pev_Sprite/UI/Icon_Class_Firedancer2.png";
    q.on_pressed = [self] {
        if (auto* m = self.as<OptionsMenu>()) m->quit();
    };
    q.on_enter = [self] {
        if (auto* m = self.as<OptionsMenu>(); m && m->deps_.play_sound) m->deps_.play_sound("Hover");
    };
    // Both panels are built once and kept hidden. A hidden one also ignores the mouse, and
    // open_panel and close_panel must switch the two properties together.
    for (const char* p : {"Controls", "Guide"}) {
        auto& panel = add<InfoPanel>(p, Rect{40, 40, 720, 440}, self);
        panel.visible = false;
        panel.mouse_filter = MouseFilter::Ignore;
        panel.z = 5;
        const std::string text = std::string(p) == "Controls"
                                     ? "[color=#ffff50]Controls[/color]\n\nArrows or keypad: move and attack\n"
                                       "Tab or right click: auto-move\n1 2 3: recite\ni: inventory   p: powers   "
                                       "g: log   esc: this menu\nPad: d-pad moves the cursor, A presses, Y closes"
                                     : "[color=#ffff50]Guide[/color]\n\nClear each floor of its enemies and take the "
                                       "stairs down.\nGlory rises as you explore and kill; each level grants an "
                                       "attribute and a power point.\nYour god answers your prayers: recite them when "
                                       "they are charged.";
        panel.add<RichLabel>("text", text, Vec2{680, 380}).position = {20, 20};
        panel.add<Button>("Button_Close", "Close", Rect{600, 396, 100, 28}).on_pressed = [self] {
            if (auto* m = self.as<OptionsMenu>()) m->close_panel();
        };
    }
    // The mode is read from the settings at each call, so switching ButtonGamepad affects the grid
    // without rebuilding it.
    grid_.gamepad_mode = [sp = &deps_.s] { return sp->settings ? sp->settings->get_text("gamepad_mode") : std::string("none"); };
    grid_.move_pointer = &ButtonGrid::warp_pointer;
    lay_out_grid();
}

// Rebuilds the pad's grid from nothing for the current topscreen_ and saved_label_, so both must
// be set before the call. A path that is not found becomes an empty reference in its place, which
// keeps the rows below it aligned.
void OptionsMenu::lay_out_grid() {
    auto at = [this](const std::string& path) {
        Node* n = find_path(path);
        return n ? n->ref() : NodeRef{};
    };
    grid_.deckbutton_selected = {};
    grid_.deckbuttons.clear();
    grid_.index_x = grid_.index_y = 0;
    // With a panel open the grid holds just that panel's Close button, so the pad cannot wander
    // onto the menu underneath. The path is needed because the menu has a Button_Close too.
    if (!topscreen_.empty()) {
        grid_.deckbuttons.push_back({at(topscreen_ + "/Button_Close")});
    } else {
        grid_.deckbuttons.push_back({at("Button_Close")});
        ButtonGrid::Column second;
        for (const char* p : {"Button_Controls", "Button_Guide", "Fullscreen", "Volume_Music/Down", "Volume_Sound/Down_sound",
                              "ButtonLog2", "ButtonLog", "ButtonDetail", "ButtonWinners", "ButtonVictoryMarkers"})
            second.push_back(at(p));
        // From the title screens there is no run to quit.
        if (saved_label_ != "start") second.push_back(at("Button_QuitGame"));
        // Column 0 is Close and column 1 this list; the colours then take columns 2 to 10, and the
        // last pair is column 11.
        grid_.deckbuttons.push_back(std::move(second));
        // Nine columns that share their middle rows and end in one colour each.
        for (const OptionControl& c : option_colors())
            grid_.deckbuttons.push_back({NodeRef{}, NodeRef{}, at("ButtonAutoLevel"), at("Volume_Music/Up"),
                                         at("Volume_Sound/Up_sound"), at("ButtonSpeedBars"), at("ButtonRange"),
                                         at("ButtonAnimations"), at("ButtonVSYNC"), at("ButtonFPS"), at(c.control)});
        grid_.deckbuttons.push_back({at("ButtonCharges"), at("ButtonGamepad")});
    }
    // Needs the finished columns, as the selection was reset above and is chosen again from them.
    grid_.set_first_button();
    // The virtual pointer starts on the selected button (the real one moves only for the pad).
    if (SceneTree* t = tree(); t && grid_.selected()) t->pointer().focus = grid_.selected()->ref();
}

void OptionsMenu::update(double dt) {
    (void)dt;
    grid_.tick();
}

// Covers a menu destroyed without close() or quit(), for instance along with its parent, which
// would otherwise leave the flag raised.
OptionsMenu::~OptionsMenu() {
    if (deps_.s.current) deps_.s.ui->options_menu_open = false;
}

// Copies the profile into the labels and then calls on_settings_changed. write_menu ends here too,
// so that hook also runs when the menu is merely written, not just after a change.
void OptionsMenu::write_options() {
    const SettingsProfile& st = *deps_.s.settings;
    for (const Row& r : kRows)
        if (auto* b = find_as<Button>(r.control)) b->label = option_label(st, r.control);
    if (auto* l = find_as<RichLabel>("Volume_Music")) l->set_text(music_line(st));
    if (auto* l = find_as<RichLabel>("Volume_Sound")) l->set_text(sound_line(st));
    if (deps_.on_settings_changed) deps_.on_settings_changed();
}

// Sets the menu up for its opener: "game" shows the quit button with a text fitting the run's
// state, and other labels remove it. The label is stored first because lay_out_grid and quit()
// read it.
void OptionsMenu::write_menu(const std::string& label) {
    saved_label_ = label;
    auto* q = find_as<Button>("Button_QuitGame");
    if (label == "game") {
        const QuitFacts f = quit_facts(deps_.s, deps_.player_dead ? deps_.player_dead() : false);
        q->label = quit_label(f);
        q->visible = true;
        q->disabled = false;
        q->mouse_filter = MouseFilter::Stop;
        // Green uses the same condition under which plan_quit saves the run; the other outcomes
        // are orange. Change the two together.
        q->text_color = (f.on_path && !f.dust && !f.dead && !f.victorious) ? Color{0, 255, 0, 255} : Color{255, 80, 40, 255};
    } else {
        // From the title screens there is no run to quit: the button is gone for the
        // pointer and the pad alike (disabled buttons are not focusable).
        q->label = "";
        q->visible = false;
        q->disabled = true;
        q->mouse_filter = MouseFilter::Ignore;
    }
    lay_out_grid();
    write_options();
}

// Ignored once the menu is closing. If no pad_allowed hook is given, the pad counts as allowed,
// and an unknown control leaves the labels untouched.
void OptionsMenu::press(const std::string& control) {
    if (scene_disabled_) return;
    const bool pad = deps_.pad_allowed ? deps_.pad_allowed() : true;
    if (option_press(*deps_.s.settings, control, pad)) write_options();
}

void OptionsMenu::open_panel(const std::string& name) {
    // One panel at a time: the old one is hidden first, since topscreen_ can name only one and
    // close_panel hides only that.
    if (!topscreen_.empty()) close_panel();
    if (deps_.play_sound) deps_.play_sound("Hover");
    if (auto* p = find_as<Node>(name)) {
        p->visible = true;
        p->mouse_filter = MouseFilter::Stop;
        topscreen_ = name;
    }
    lay_out_grid();
}

// Clears topscreen_ before the grid is laid out, so the pad gets the full menu back and starts
// from its first button.
void OptionsMenu::close_panel() {
    if (auto* p = find_as<Node>(topscreen_)) {
        p->visible = false;
        p->mouse_filter = MouseFilter::Ignore;
    }
    topscreen_.clear();
    lay_out_grid();
}

// Works in two stages: with a panel open, the first call closes the panel and the second closes
// the menu. The flag then keeps on_close from running twice.
void OptionsMenu::close() {
    if (scene_disabled_) return;
    if (!topscreen_.empty()) {
        close_panel();
        return;
    }
    scene_disabled_ = true;
    deps_.s.settings->save_settings();
    if (deps_.s.current) deps_.s.ui->options_menu_open = false;
    queue_free();
    if (deps_.on_close) deps_.on_close();
}

bool OptionsMenu::quit() {
    // Only a menu opened over a game quits; from the title screens it never touches a saved run.
    const bool game = deps_.game_on_screen ? deps_.game_on_screen() : deps_.s.game != nullptr;
    if (scene_disabled_ || saved_label_ != "game" || !game) return false;
    // Taken before anything is torn down, and passed on to both the plan and its execution, so
    // that they judge the same state.
    const QuitFacts f = quit_facts(deps_.s, deps_.player_dead ? deps_.player_dead() : false);
    // Set before the hooks run, so a press, close or second quit arriving during them is refused.
    scene_disabled_ = true;
    if (deps_.s.current) deps_.s.ui->options_menu_open = false;
    if (deps_.s.messages) {
        deps_.s.ui->hover.clear();
        deps_.s.messages->mark_changed();
    }
    queue_free();
    // The opener hears of the quit before execute_quit clears the sheet and level and changes the
    // screen. on_close is not called on this path.
    if (deps_.on_quit) deps_.on_quit();
    execute_quit(deps_.s, plan_quit(f), deps_.run_end, f);
    return true;
}

void OptionsMenu::input(InputEvent& ev) {
    if (!scene_disabled_ && ev.pressed && !ev.echo) {
        // The order sets the priority: closing and panel keys first, then the pad's grid, and
        // modal_navigate only for what the grid did not take. Escape with a panel open closes just
        // the panel, because close() checks for one.
        if (ev.action == "escape" || ev.action == "mouse_right") close();
        else if (ev.action == "?") open_panel("Controls");
        else if (ev.action == "g") open_panel("Guide");
        else if (ev.action == "gamepad_y" && deps_.s.settings->get_text("gamepad_mode") == "full") close();
        else if (grid_.input_handler(ev)) {
            // The pad's cursor moved over the menu's grid, or pressed its button.
        } else if (!topscreen_.empty()) {
            // Limits the pad's press to buttons inside the open panel; passing the menu itself
            // here would also let it press the buttons behind.
            if (auto* p = find_as<Node>(topscreen_)) modal_navigate(*p, ev);
        } else
            modal_navigate(*this, ev);
    }
    // Consumed even when nothing matched or the menu is closing, so no key reaches the game behind
    // it.
    ev.consume();
}

void OptionsMenu::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {16, 16, 24, 245});
    canvas.rect_outline(rect(), {110, 110, 140, 255}, 2);
}

}  // namespace quelm
