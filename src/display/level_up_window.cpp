/*
 * Shows the level-up choice as a modal window: four numbered cards, a life button and a way to the
 * powers. Two free functions work out the texts and the glow from plain facts, while the window
 * reaches the rest of the game only through the hooks in its deps, most of them optional. Mouse
 * presses and number keys meet in choose(), which accepts one choice, hands it to the game and
 * starts the fade. The window frees itself when the fade ends and then reports that it is
 * finished.
 */
#include "display/level_up_window.h"

#include <algorithm>

#include "display/hover.h"
#include "display/modal_nav.h"
#include "platform/widgets.h"

namespace quelm {

namespace {
std::string small(const Json& info, const char* key) {
    if (!info.is_object() || !info.contains(key) || !info[key].is_object()) return "";
    return json_str(info[key], "description_small", "");
}
}  // namespace

LevelUpTexts level_up_texts(const LevelUpFacts& f, const Json& info) {
    LevelUpTexts t;
    const std::string S = fmt_num(f.STR), D = fmt_num(f.DEX), W = fmt_num(f.WIL);
    t.info2 = "[color=#909090][center][color=#ff7050]STR[/color] [color=#ffff50]" + S +
              "     [color=#50ff70]DEX[/color] [color=#ffff50]" + D + "     [color=#c050ff]WIL[/color] [color=#ffff50]" + W;
    t.stats = "[center]" + f.unit_text;
    t.str_stat = "[color=#a0a0a0][[color=#ffff50]1[/color]] [color=#ff7050]STR[/color] [color=#ffff50]" + S;
    t.dex_stat = "[color=#a0a0a0][[color=#ffff50]2[/color]] [color=#50ff70]DEX[/color] [color=#ffff50]" + D;
    t.wil_stat = "[color=#a0a0a0][[color=#ffff50]3[/color]] [color=#c050ff]WIL[/color] [color=#ffff50]" + W;
    // The fourth card's header, as the three others have theirs: its key and the life it raises.
    t.life_stat = "[color=#a0a0a0][[color=#ffff50]4[/color]] [color=#ff8080]LIFE[/color] [color=#ffff50]" + fmt_num(f.HP_max);
    // The notes treat the smaller of STR and m as the minimum speed, so only raising that one
    // helps. With DEX 3 and SPEED 2, m is 8: STR 6 puts the note on the STR card, STR 10 puts it
    // on the DEX card, and STR 8 gives the tied note.
    const double m = 2 * f.DEX + f.SPEED;
    t.str_label = "[center][color=#a0a0a0][[color=#ffff50]1[/color]][/color]\n\n" + small(info, "STR");
    if (f.STR < m) t.str_label += "\n\n[color=#70a070]*will raise minimum Speed";
    else if (f.STR == m) t.str_label += "\n\n[color=#707070]*min speed 'tied,' neither STR / DEX will raise it";
    t.dex_label = "[center][color=#a0a0a0][[color=#ffff50]2[/color]][/color]\n\n" + small(info, "DEX");
    if (m < f.STR) t.dex_label += "\n\n[color=#70a070]*will raise minimum Speed";
    t.wil_label = "[center][color=#a0a0a0][[color=#ffff50]3[/color]][/color]\n\n" + small(info, "WIL");
    t.life_label = "[center][color=#a0a0a0][[color=#ffff50]4[/color]][/color]\n\n" + small(info, "revive");
    // With several invocations at this level the last one names the reward; with none it stays
    // empty and write_texts() blanks the line.
    for (const Invoke& iv : f.invokes)
        if (iv.level_required == f.level) t.reward = iv.name;
    return t;
}

bool level_up_glow(const LevelUpFacts& f, const std::vector<const Trait*>& list_all) {
    for (const Trait* t : list_all) {
        if (!t || !t->ready || t->cost > f.POINTS_TRAITS) continue;
        // With fewer than two elements taken, one ready and affordable trait of any element is
        // enough. From two on, the trait's element must be among those already taken.
        if (f.ELEMENTS.size() < 2) return true;
        if (std::find(f.ELEMENTS.begin(), f.ELEMENTS.end(), t->Element) != f.ELEMENTS.end()) return true;
    }
    return false;
}

LevelUpWindow::LevelUpWindow(LevelUpDeps deps) : Node("UI_Level_Up"), deps_(std::move(deps)) {
    position = {112, 40};
    size = {800, 520};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 45;
    // The handlers below hold this reference instead of a bare pointer and look the window up when
    // they run, so a late call after its removal does nothing.
    NodeRef self = ref();
    add<RichLabel>("info2", "", Vec2{768, 20}).position = {16, 12};
    auto& choices = add<Node>("Choices");
    choices.position = {0, 40};
    choices.size = {800, 470};
    choices.mouse_filter = MouseFilter::Pass;
    choices.add<RichLabel>("stats", "", Vec2{768, 90}, Font{12, false}).position = {16, 0};
    const char* names[] = {"STR", "DEX", "WIL", "LIFE"};
    // These are the keys of the info texts, not the node names: the fourth card is named LIFE but
    // its entry is "revive".
    const char* focus[] = {"STR", "DEX", "WIL", "revive"};
    for (int i = 0; i < 4; ++i) {
        auto& b = choices.add<Button>(names[i], "", Rect{16.f + i * 194.f, 130, 180, 220});
        // The choice's text wraps inside its card; the card takes the press.
        auto& text = b.add<RichLabel>("Label", "", Vec2{164, 200});
        text.position = {8, 16};
        text.mouse_filter = MouseFilter::Ignore;
        const int choice = i + 1;
        const std::string f = focus[i];
        b.on_pressed = [self, choice] {
            if (auto* w = self.as<LevelUpWindow>()) w->choose(choice);
        };
        b.on_enter = [self, f] {
            if (auto* w = self.as<LevelUpWindow>()) {
                w->info_focus = f;
                if (w->deps_.play_sound) w->deps_.play_sound("Hover");
            }
        };
        b.on_exit = [self] {
            if (auto* w = self.as<LevelUpWindow>()) w->info_focus = "none";
        };
    }
    const char* headers[] = {"STRTEXT", "DEXTEXT", "WILTEXT", "LIFETEXT"};
    for (int i = 0; i < 4; ++i) choices.add<RichLabel>(headers[i], "", Vec2{180, 20}).position = {16.f + 194.f * i, 104};
    // This is choice 5, which has no number key: input() looks only for 1 to 4.
    auto& hp = choices.add<Button>("HP", "+50 life", Rect{16, 370, 120, 28});
    hp.on_pressed = [self] {
        if (auto* w = self.as<LevelUpWindow>()) w->choose(5);
    };
    hp.on_enter = [self] {
        if (auto* w = self.as<LevelUpWindow>()) w->info_focus = "life";
    };
    auto& traits = choices.add<Button>("Traits", "Powers", Rect{660, 370, 120, 28});
    traits.on_pressed = [self] {
        if (auto* w = self.as<LevelUpWindow>(); w && w->deps_.open_traits) w->deps_.open_traits();
    };
    choices.add<RichLabel>("invoketext", "", Vec2{400, 20}).position = {160, 376};
    auto& timer = add<Timer>("Timer", deps_.delay);
    timer.on_timeout = [self] {
        if (auto* w = self.as<LevelUpWindow>()) w->enable();
    };
    timer.start();

    // Start: the texts, the reward, the glow, then the level stops rebuilding its grid.
    write_texts();
    const LevelUpFacts f = deps_.facts ? deps_.facts() : LevelUpFacts{};
    if (level_up_glow(f, deps_.powers) && deps_.set_trait_glow) deps_.set_trait_glow();
    if (deps_.set_leveling_up) deps_.set_leveling_up(true);
}

void LevelUpWindow::write_texts() {
    texts_ = level_up_texts(deps_.facts ? deps_.facts() : LevelUpFacts{}, deps_.info);
    auto set = [&](const char* path, const std::string& t) {
        if (auto* l = find_as<RichLabel>(path)) l->set_text(t);
    };
    set("info2", texts_.info2);
    set("Choices/stats", texts_.stats);
    set("Choices/STRTEXT", texts_.str_stat);
    set("Choices/DEXTEXT", texts_.dex_stat);
    set("Choices/WILTEXT", texts_.wil_stat);
    set("Choices/LIFETEXT", texts_.life_stat);
    set("Choices/invoketext", texts_.reward.empty() ? "" : "[color=#ffff50]New prayer:[/color] " + texts_.reward);
    const std::string* labels[] = {&texts_.str_label, &texts_.dex_label, &texts_.wil_label, &texts_.life_label};
    const char* names[] = {"Choices/STR", "Choices/DEX", "Choices/WIL", "Choices/LIFE"};
    for (int i = 0; i < 4; ++i)
        if (auto* l = find_as<RichLabel>(std::string(names[i]) + "/Label")) l->set_text(*labels[i]);
}

bool LevelUpWindow::choose(int choice) {
    if (disabled_ || chosen_ || choice < 1 || choice > 5) return false;
    // Both flags are set before any hook runs, so a second press, or a hook that calls back in
    // here, is refused. The levelling flag is taken back before the choice is applied, and
    // fade_out() comes last because it reads the facts again.
    chosen_ = true;
    disabled_ = true;
    if (choice != 5 && deps_.play_sound) deps_.play_sound("Click");
    if (deps_.set_leveling_up) deps_.set_leveling_up(false);
    if (deps_.choose) deps_.choose(choice);
    fade_out();
    return true;
}

void LevelUpWindow::fade_out() {
    // Written once more so that the fading window shows the figures after the choice.
    write_texts();
    mouse_filter = MouseFilter::Ignore;
    // Choices has a mouse filter of its own, so switching off the window's alone would leave it
    // catching the pointer during the 0.4 s fade.
    if (auto* c = find_as<Node>("Choices")) c->mouse_filter = MouseFilter::Ignore;
    modal = false;
    auto& tw = add<Tween>("fade_out");
    tw.opacity(ref(), 0, 0.4);
    NodeRef self = ref();
    tw.on_finished = [self] {
        if (auto* w = self.as<LevelUpWindow>()) {
            // The next line still reads deps_, which relies on queue_free() removing the window
            // later and not on the spot.
            w->queue_free();
            if (w->deps_.on_finished) w->deps_.on_finished();
        }
    };
}

void LevelUpWindow::input(InputEvent& ev) {
    // Both early returns leave the event unconsumed: a fading window no longer holds back keys,
    // and a window above this one gets to use them.
    if (chosen_) return;
    // A character window above the screen has the keys: "1" there is Learn, not Strength.
    if (deps_.window_over && deps_.window_over()) return;
    // Repeats of a held key and releases choose nothing, yet they are still consumed below.
    if (ev.pressed && !ev.echo) {
        int pick = 0;
        for (int k : {3, 1, 2, 4})
            if (ev.action == std::to_string(k)) {
                pick = k;
                break;
            }
        if (pick) choose(pick);
        else modal_navigate(*this, ev);
    }
    // Keys 1-4 (and everything else) stop here: no window or board below sees them.
    ev.consume();
}

void LevelUpWindow::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {14, 14, 22, 240});
    canvas.rect_outline(rect(), {160, 150, 60, 255}, 2);
}

}  // namespace quelm
