/*
 * Shows the message log in a scrollable, searchable modal. The model turns the log, scroll_offset
 * and search into one block of marked-up text, and the window maps buttons, keys, wheel and held
 * input onto it. Whatever changes the offset or the search must then call write_log(), since the
 * label keeps its old text until told otherwise. scene_disabled_ marks a closed window, which
 * swallows input and stops updating.
 */
#include "display/log_window.h"

#include <algorithm>
#include <cctype>

#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {

namespace {
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// Score data that is not a JSON object counts as empty, so both figures read 0. A type of "0"
// stands for no known type and is left out of the line; a numeric type is turned into text first.
std::string LogWindowModel::header(const PlayerFacts& p, const Json& sd) {
    const Json d = sd.is_object() ? sd : Json::object();
    std::string type = "0";
    if (d.contains("highest_damage_type")) {
        const Json& t = d["highest_damage_type"];
        type = t.is_string() ? t.get<std::string>() : t.is_number() ? fmt_num(t.get<double>()) : "0";
    }
    std::string out = title_line(p) + "\n\n" + "[color=#707070]" + "[color=#ff5050]" +
                      fmt_num(json_real(d, "game_turns", 0)) + "[/color] game turns have passed" + "\n\n" +
                      "[color=#ffff00]" + fmt_num(json_real(d, "highest_damage", 0)) + "[/color]";
    if (type != "0") out += " " + type;
    return out + " highest damage dealt";
}

// The haystack is lowered here but the search is not, so search must already be lowercase, as the
// field's handler makes it. Markup is stripped before matching, so a search for "color" does not
// hit the tags.
std::string LogWindowModel::filter_line(const std::string& line) const {
    if (search.empty() || search == "search...") return line;
    const std::string plain = strip_bbcode(line);
    if (lower(plain).find(search) != std::string::npos) return "[color=#ffff00]>[/color]" + line;
    // The line's own text, shown without its markup: escape it so it stays text.
    return "[color=#505050]" + escape_markup(plain) + "[/color]";
}

std::string LogWindowModel::visible(std::span<const std::string> log) const {
    const size_t n = log.size() > size_t(scroll_offset) ? log.size() - scroll_offset : 0;
    const size_t from = n > size_t(kViewLines) ? n - kViewLines : 0;
    std::string out;
    for (size_t i = from; i < n; ++i) out += filter_line(log[i]) + "\n";
    return out;
}

bool LogWindowModel::scroll_up(size_t log_size) {
    if (static_cast<long long>(scroll_offset) < static_cast<long long>(log_size) - kViewLines) {
        ++scroll_offset;
        return true;
    }
    return false;
}

bool LogWindowModel::scroll_down() {
    if (scroll_offset > 0) {
        --scroll_offset;
        return true;
    }
    return false;
}

// Scrolls on every second consecutive call with a direction held. A call with dir 0 resets the
// count, so a new hold waits its two frames again.
bool LogWindowModel::held_frame(int dir, size_t log_size) {
    if (dir == 0) {
        scroll_timer = 0;
        return false;
    }
    if (++scroll_timer < 2) return false;
    scroll_timer = 0;
    return dir < 0 ? scroll_up(log_size) : scroll_down();
}

LogWindow::LogWindow(LogWindowDeps deps) : Node("UI_Log"), deps_(std::move(deps)) {
    position = {40, 16};
    size = {944, 568};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 40;
    add<RichLabel>("stats", LogWindowModel::header(deps_.player ? deps_.player() : PlayerFacts{},
                                                   deps_.score_data ? deps_.score_data() : Json::object()),
                   Vec2{600, 90})
        .position = {16, 12};
    auto& view = add<RichLabel>("log", "", Vec2{840, 440}, Font{10, false});
    view.position = {16, 108};
    view.clip_children = true;
    // The callbacks hold this reference instead of a raw pointer and resolve it when they run,
    // doing nothing if the window is gone.
    NodeRef self = ref();
    auto& close_b = add<Button>("Button_Close", "Close", Rect{864, 12, 64, 28});
    close_b.on_pressed = [self] {
        if (auto* w = self.as<LogWindow>()) w->close();
    };
    auto hover = [self] {
        if (auto* w = self.as<LogWindow>(); w && w->deps_.play_sound) w->deps_.play_sound("Hover");
    };
    close_b.on_enter = hover;
    auto& up = add<Button>("Up", "Up", Rect{872, 120, 56, 40});
    up.on_enter = hover;
    up.on_pressed = [self, hover] {
        if (auto* w = self.as<LogWindow>()) {
            hover();
            if (w->model.scroll_up(w->deps_.log().size())) w->write_log();
        }
    };
    auto& down = add<Button>("Down", "Down", Rect{872, 500, 56, 40});
    down.on_enter = hover;
    down.on_pressed = [self, hover] {
        if (auto* w = self.as<LogWindow>()) {
            hover();
            if (w->model.scroll_down()) w->write_log();
        }
    };
    auto& field = add<TextInput>("search", Rect{640, 12, 200, 24});
    field.placeholder = "search...";
    field.lowercase = true;
    field.on_focus = [self](bool gained) {
        auto* w = self.as<LogWindow>();
        if (!w) return;
        // While is_typing is set, letters such as "g" and "s" belong to the field, so input() and
        // update() ignore them as commands. Gaining focus also drops the old search, and the log
        // is rewritten unfiltered.
        w->model.is_typing = gained;
        if (gained) {
            if (auto* f = w->find_as<TextInput>("search")) f->set_text("");
            w->model.search.clear();
            w->write_log();
        }
    };
    field.on_changed = [self](const std::string& t) {
        if (auto* w = self.as<LogWindow>()) {
            std::string low = t;
            for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
            w->model.search = low;
            w->write_log();
        }
    };
}

void LogWindow::write_log() {
    if (auto* l = find_as<RichLabel>("log")) l->set_text(deps_.log ? model.visible(deps_.log()) : "");
}

// The flag makes a second call harmless, so on_close runs once even if a button and a key both ask
// to close.
void LogWindow::close() {
    if (scene_disabled_) return;
    scene_disabled_ = true;
    queue_free();
    if (deps_.on_close) deps_.on_close();
}

void LogWindow::input(InputEvent& ev) {
    if (scene_disabled_) {
        ev.consume();
        return;
    }
    const size_t n = deps_.log ? deps_.log().size() : 0;
    if (ev.pressed) {
        // Wheel and pad actions work while typing; the keyboard commands and the right button do
        // not.
        const bool typing = model.is_typing;
        if (!typing && (ev.action == "escape" || ev.action == "g" || ev.action == "mouse_right")) {
            close();
        } else if (ev.action == "gamepad_y" && deps_.gamepad_mode && deps_.gamepad_mode() == "full") {
            close();
        } else if (!typing && ev.action == "up") {
            if (model.scroll_up(n)) write_log();
        } else if (!typing && (ev.action == "down" || ev.action == "s")) {
            if (model.scroll_down()) write_log();
        } else if (ev.action == "wheel_up") {
            if (model.scroll_up(n)) write_log();
        } else if (ev.action == "wheel_down") {
            if (model.scroll_down()) write_log();
        } else if (ev.action == "gamepad_up" || ev.action == "gamepad_down") {
            if (tree()) tree()->move_focus({0, ev.action == "gamepad_up" ? -1.f : 1.f});
        } else if (ev.action == "gamepad_a") {
            if (tree())
                if (Node* f = tree()->pointer().focus.get(); f && is_ancestor_of(this, f)) f->activate();
        }
    }
    // The closing key stays here: "g" must not reopen the log behind it.
    ev.consume();
}

// Handles holding, while input() and the buttons' handlers take the single press. Up wins when
// both directions are held, and typing leaves dir at 0, which also resets the repeat count.
void LogWindow::update(double) {
    if (scene_disabled_ || !tree() || !deps_.log) return;
    InputState& in = tree()->input();
    int dir = 0;
    auto held = [&](const char* name) {
        auto* b = find_as<Button>(name);
        return b && b->is_down();
    };
    if (!model.is_typing) {
        if (held("Up") || in.is_action_pressed("up") || in.is_action_pressed("wheel_up")) dir = -1;
        else if (held("Down") || in.is_action_pressed("down") || in.is_action_pressed("s") ||
                 in.is_action_pressed("wheel_down"))
            dir = 1;
    }
    if (model.held_frame(dir, deps_.log().size())) write_log();
}

void LogWindow::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {12, 12, 18, 245});
    canvas.rect_outline(rect(), {90, 90, 110, 255}, 2);
}

}  // namespace quelm
