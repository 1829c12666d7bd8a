/*
 * Shows the outcome of a run and leads the player out of the level. play_screen completes the
 * score record through RunEndFlow and fills the texts; from then on input and the two buttons act.
 * Quitting goes through press_quit, which waits for idle(), writes the end with record_end, clears
 * the run and only then changes screen. Viewing merely hides the children until show_again. The
 * flags active_, scene_disabled_, viewing_ and end_recorded_ decide which calls still do anything.
 */
#include "menus/run_end_panel.h"

#include "board/player.h"
#include "core/cycles.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "menus/run_end_flow.h"
#include "menus/save_run.h"
#include "menus/score.h"
#include "platform/widgets.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

constexpr float kW = 420, kH = 300;


}  // namespace

RunEndPanel::RunEndPanel(Services& s, RunEndFlow& flow, RunEndHooks hooks)
    : Node(kNodeName), s_(s), flow_(flow), hooks_(std::move(hooks)) {
    add_to_group("run_end_panel");
    // Centred on a width of 1024: (1024 - 420) / 2 puts the left edge at 302.
    position = {(1024 - kW) / 2, 90};
    size = {kW, kH};
    z = 50;
    visible = false;
    mouse_filter = MouseFilter::Stop;
    pause_mode = PauseMode::Process;
    add<Panel>("Frame", Rect{0, 0, kW, kH}, Color{14, 12, 20, 240}, Color{90, 70, 110, 255});
    sprite_ = &add<Sprite>("Sprite", "", Vec2{64, 64});
    sprite_->position = {(kW - 64) / 2, 20};
    sprite_->visible = false;
    description_ = &add<RichLabel>("description", "", Vec2{kW - 40, 100}, Font{16, false});
    description_->position = {20, 96};
    description2_ = &add<RichLabel>("description2", "", Vec2{kW - 40, 24}, Font{16, false});
    description2_->position = {20, 200};
    quit_ = &add<Button>("Button_QuitGame", "Quit", Rect{kW / 2 - 130, kH - 56, 120, 36}, Font{16, false});
    quit_->on_pressed = [this] { press_quit(); };
    quit_->on_enter = [this] { sound("Hover"); };
    view_ = &add<Button>("Button_View", "View", Rect{kW / 2 + 10, kH - 56, 120, 36}, Font{16, false});
    view_->on_pressed = [this] { press_view(); };
}

RunEndPanel::~RunEndPanel() {
    // Only its own registration is taken back; if another panel has been installed since, that one
    // stays.
    if (hooks_.world && hooks_.world->run_end == this) hooks_.world->run_end = nullptr;
}

const std::string& RunEndPanel::description() const { return description_->text(); }
const std::string& RunEndPanel::description2() const { return description2_->text(); }
std::string RunEndPanel::picture() const { return sprite_->visible ? sprite_->texture : std::string(); }

void RunEndPanel::sound(const std::string& name) const {
    // The hook replaces the outbox rather than adding to it, so a sound is never sent both ways.
    // With neither set nothing is played.
    if (hooks_.play_sound) hooks_.play_sound(name);
    else if (s_.outbox) s_.outbox->sound(name);
}

void RunEndPanel::erase_saved_run() { flow_.erase_saved_run(); }

void RunEndPanel::play_screen(const Unit* killer, const std::string& type) {
    // The first call decides the outcome. A second one would build the score record again and
    // could open another cycle.
    if (active_ || scene_disabled_) {
        s_.console.warn("The run-end panel was played twice; the second time is ignored");
        return;
    }
    if (hooks_.update_deckbuttons) hooks_.update_deckbuttons();

    const Unit* pu = s_.current ? s_.current->player() : nullptr;
    const auto* player = as_player(pu);
    // The live unit's level is preferred; the sheet's serves when there is no player unit.
    const double glory_level = player ? player->level : s_.sheet->level;
    const bool dust = s_.world && s_.world->land == "dust";
    const int64_t floor = s_.world ? s_.world->Floor_Current : 0;
    award_ = score::glory_award(glory_level, dust, floor);

    active_ = true;
    visible = true;
    modal = true;
    opacity = 0;
    add<Tween>("fadein").opacity(ref(), 1.0f, kFadeSeconds, Ease::Out);
    if (hooks_.clear_hover) hooks_.clear_hover();

    // Every type but "victory" is taken as a death. The result is not looked at: both branches
    // below set the condition again, so the record has one even when no player was found.
    flow_.build_score(type == "victory" ? "victory" : "death");
    const std::string glory_line = "You won " + std::to_string(award_) + " Glory";
    if (type == "victory") {
        condition_ = "victory";
        s_.sheet->score_data["condition"] = "victory";
        const Json& god = player ? player->god : s_.sheet->God;
        const std::string god_sprite = json_str(god, "sprite", "");
        // A refused path becomes an empty texture, and the empty texture then hides the sprite.
        sprite_->texture = is_markup_safe_path(god_sprite) ? god_sprite : "";
        sprite_->visible = !sprite_->texture.empty();
        std::string text = "[color=#ff9020]Victory![/color][color=#c0c0c0] Praise " + json_str(god, "name", "") + "!";
        // The cycle state is a working copy: read, advanced, then stored back. The text below uses
        // the copy, so it names the cycle after the unlock.
        CycleState st = CycleRules::state(s_);
        const bool opened = CycleRules::unlock_next_cycle(st);
        CycleRules::store(s_, st);
        if (opened)
            text += "\n\nYou enter the " + CycleRules::int_to_cycle_name(st.cycle_current);
        else
            text += "\n\nA strange portal beckons, but a path has yet to be revealed...";
        description_->set_text(text);
    } else {
        condition_ = "death";
        flow_.record_killer(killer);
        std::string taunt;
        // The killer is optional; without one a fixed sentence stands in for the taunt and the
        // picture stays hidden.
        if (killer) {
            taunt = killer->taunt;
            sprite_->texture = is_markup_safe_path(killer->spritescreen) ? killer->spritescreen : "";
        } else {
            taunt = "Your end came from no hand you saw.";
            sprite_->texture = "";
        }
        sprite_->visible = !sprite_->texture.empty();
        description_->set_text("[color=#c0c0c0]" + taunt + "[color=#ff3030] You die...[/color]");
    }
    description2_->set_text(glory_line);
    if (SceneTree* t = tree()) t->focus(quit_);
}

bool RunEndPanel::idle() const {
    // An unset hook counts as "no", so a panel without hooks is held back by the engine alone.
    auto yes = [](const std::function<bool()>& f) { return f && f(); };
    if (yes(hooks_.level_paused) || yes(hooks_.window_open) || yes(hooks_.unit_list_open)) return false;
    // After a death the engine goes on with the units left and never hands a turn back:
    // only a victory waits for it to come to rest.
    const Unit* p = s_.current ? s_.current->player() : nullptr;
    // Example: with ACTIVE set and PAUSED clear, a dead player may quit but a victorious one has
    // to wait. PAUSED blocks both.
    const bool dead = p && p->is_dead();
    if (s_.engine && (s_.engine->PAUSED() || (s_.engine->ACTIVE && !dead))) return false;
    return true;
}

void RunEndPanel::record_end() {
    if (!active_ || end_recorded_) return;
    // Set before the writing, so later calls return at once even if a write below failed: the end
    // is tried once and not repeated.
    end_recorded_ = true;
    // A Path of Dust run ends here with its depth alone; neither a new graveyard entry nor the
    // erasing of the saved run follows.
    if (s_.world && s_.world->land == "dust") {
        // The Path of Dust walks a character of the graveyard: its entry's key, else its name.
        std::string dust_name = s_.current ? s_.ui->selected_maqbara : std::string();
        if (dust_name.empty()) dust_name = s_.sheet->title_name;
        flow_.dust_key(dust_name, s_.world->Floor_Current);
        return;
    }
    // Read from the score record, which the graveyard step also belongs to, and not from
    // condition_. A missing condition reads as "" and is kept out.
    const std::string cond = json_str(s_.sheet->score_data, "condition", "");
    if (flow_.enters_graveyard(cond)) flow_.graveyard_add_player();
    else s_.console.line("Not added to graveyard");
    flow_.erase_saved_run();
}

bool RunEndPanel::press_quit() {
    if (!active_ || scene_disabled_ || viewing_ || !idle()) return false;
    // Set before anything else is done, so neither a second press nor show_again can act while the
    // screen is changing.
    scene_disabled_ = true;
    const bool dust = s_.world && s_.world->land == "dust";
    // The graveyard and the depth are read by the next screen: written before it is made.
    record_end();
    if (hooks_.clear_hover) hooks_.clear_hover();
    // Has to follow record_end, which still reads the condition and title_name from the sheet that
    // is emptied here.
    flow_.clear_run();

    const std::string next = dust ? "graveyard" : "score";
    if (s_.screens) s_.screens->transition(next);
    else s_.console.warn("No screen switcher: the run ended without leaving the level");
    return true;
}

void RunEndPanel::press_view() {
    if (!active_ || scene_disabled_ || viewing_) return;
    viewing_ = true;
    modal = false;
    // Still in the tree and still listening; only nothing of it shows or takes the pointer.
    mouse_filter = MouseFilter::Pass;
    for (const auto& c : children()) c->visible = false;
    // The focus may rest on one of the buttons just hidden; it is dropped so that none of them
    // keeps the keyboard.
    if (SceneTree* t = tree(); t && t->pointer().focus.get() && is_ancestor_of(this, t->pointer().focus.get()))
        t->focus(nullptr);
}

void RunEndPanel::show_again() {
    if (!viewing_ || scene_disabled_) return;
    viewing_ = false;
    modal = true;
    mouse_filter = MouseFilter::Stop;
    for (const auto& c : children()) c->visible = true;
    // The loop above shows every child, so a sprite without a picture has to be hidden again.
    sprite_->visible = !sprite_->texture.empty();
    if (hooks_.update_deckbuttons) hooks_.update_deckbuttons();
    if (SceneTree* t = tree()) t->focus(quit_);
}

void RunEndPanel::input(InputEvent& ev) {
    // Releases and key repeats are passed over, so holding Enter down acts once.
    if (!active_ || scene_disabled_ || ev.consumed || !ev.pressed || ev.echo) return;
    if (viewing_) {
        const bool board_click = ev.kind == InputEvent::Kind::MouseButton && ev.button == MouseButton::Left &&
                                 hooks_.on_board && hooks_.on_board(ev.pos);
        if (ev.is_action("enter") || ev.is_action("tab") || ev.is_action("mouse_right") || board_click) {
            show_again();
            ev.consume();
        }
        // Other input is left unconsumed while viewing, so the level behind can still use it.
        return;
    }
    // Enter is consumed even if press_quit refuses because the board is not idle; it does not fall
    // through to the level.
    if (ev.is_action("enter")) {
        press_quit();
        ev.consume();
    }
}

void RunEndPanel::state(Json& out) const {
    Json j = Json::object();
    j["active"] = active_;
    j["disabled"] = scene_disabled_;
    j["viewing"] = viewing_;
    j["recorded"] = end_recorded_;
    j["condition"] = condition_;
    j["award"] = award_;
    j["description"] = description();
    j["description2"] = description2();
    j["picture"] = picture();
    j["idle"] = idle();
    j["buttons"] = Json::array({quit_->name, view_->name});
    out["run_end"] = j;
}

RunEndPanel* RunEndPanel::find(Node& root) {
    auto* p = dynamic_cast<RunEndPanel*>(root.find_descendant(kNodeName));
    return p && !p->is_going() ? p : nullptr;
}

void run_end_state(Node& root, Json& out) {
    if (RunEndPanel* p = RunEndPanel::find(root)) p->state(out);
}

}  // namespace quelm
