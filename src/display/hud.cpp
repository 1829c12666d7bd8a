/*
 * Builds the in-level screen layer from labels, buttons, hover zones and sub-widgets, and keeps it
 * in step with the game by polling. Once a frame, revision counters are compared with those of the
 * last drawing, and the parts that differ are drawn again. InGameDisplay lives longer than one Hud
 * and forwards pop-up requests to the layer registered in hud_. Modals, character windows and the
 * pop-up on show feed one idle test, which gates the menu, the log and most windows. The same
 * layer fills the button grid that the gamepad cursor moves over, and its column order matters
 * because start positions are column numbers.
 */
#include "display/hud.h"

#include <algorithm>

#include "display/status_bars.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/unit.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "display/world_map_view.h"
#include "display/board_cells.h"
#include "display/buff_drawer.h"
#include "display/invoke_bar.h"
#include "display/log_window.h"
#include "display/order_button.h"
#include "display/unit_list.h"
#include "platform/widgets.h"
#include "core/ui_state.h"

namespace quelm {

// One raised flag is enough to close the gate. A caller that wants to leave out a condition clears
// it in its own copy of the facts first, as the order button does with modal_open.
bool idle_gate(const IdleFacts& f) {
    return !f.level_paused && !f.engine_paused && !f.engine_active && !f.window_open && !f.unit_list_open &&
           !f.modal_open;
}

// InGameDisplay

void InGameDisplay::spawn_display(const Json& data, const std::string& type) {
    // hud_ is set by the Hud constructor and cleared by its destructor. A request that comes in
    // between is dropped with a warning; it is not kept for the next level.
    if (!hud_) {
        s.console.warn("display: a '" + type + "' pop-up with no level on screen; skipped");
        return;
    }
    if (type == "tab") {
        hud_->spawn_display(popup_tab(data));
    } else if (type == "item") {
        hud_->spawn_display(popup_item(Item::from_json(json_str(data, "title", ""), data), player_facts(s, hover)));
    } else if (type == "intro" || type == "preta") {
        // Both types take the same unit record; the type goes along because spawn_display_unit
        // picks the content by it.
        spawn_display_unit(UnitType::from_json(json_str(data, "title", ""), data), type);
    } else {
        s.console.warn("display: unknown pop-up type '" + type + "'");
    }
}

void InGameDisplay::spawn_display_unit(const UnitType& kind, const std::string& type) {
    if (!hud_) {
        s.console.warn("display: a '" + type + "' pop-up with no level on screen; skipped");
        return;
    }
    // The "preta" content also needs the player's facts; the intro is made from the kind alone.
    hud_->spawn_display(type == "preta" ? popup_preta(s, kind, player_facts(s, hover)) : popup_intro(kind));
}

void InGameDisplay::spawn_display_item(const Item& item) {
    if (!hud_) {
        s.console.warn("display: an item pop-up with no level on screen; skipped");
        return;
    }
    hud_->spawn_display(popup_item(item, player_facts(s, hover)));
}

void InGameDisplay::unit_kinds_changed() {
    if (hud_) hud_->update_unit_list();
}

void InGameDisplay::state(Json& out) const {
    // Without a layer the output is left untouched, so it gets neither a "hud" nor a "modals"
    // entry from here.
    if (!hud_) return;
    // A state read between frames shows what the next frame would draw.
    hud_->refresh_changed();
    hud_->state(out);
}

// Hud

namespace {
Button& hud_button(Node& parent, const char* name, const char* label, Rect r) {
    return parent.add<Button>(name, label, r, Font{12, false});
}
// A button that only catches the pointer over something drawn elsewhere (the bars, the log):
// it draws nothing, not even the hover outline of a plain button.
class HoverZone : public Button {
public:
    HoverZone(std::string name, Rect r) : Button(std::move(name), "", r) {}
    void draw(Canvas&) override {}
};
Button& hover_zone(Node& parent, const char* name, Rect r) { return parent.add<HoverZone>(name, r); }
}  // namespace

// Creates the children once, wires their callbacks and the shared grid, then draws the first
// figures and messages. The powers, inventory and god buttons stay transparent and the log button
// hidden until initiate() runs.
Hud::Hud(InGameDisplay& shared, HudHooks hooks)
    : Node("UI"), shared_(shared), s_(shared.s), hooks_(std::move(hooks)), popups_(shared.s.engine.get()) {
    size = {1024, 600};
    shared_.hud_ = this;
    NodeRef self = ref();
    // Wraps a handler so that it looks the layer up through its reference at call time. A callback
    // that outlives the layer then does nothing, where a captured this would dangle.
    auto with = [self](auto fn) {
        return [self, fn] {
            if (auto* h = self.as<Hud>()) fn(*h);
        };
    };
    auto sound = [this](const char* n) {
        if (shared_.play_sound) shared_.play_sound(n);
    };
    (void)sound;

    add<RichLabel>("Info", "", Vec2{520, 20}).position = {88, 10};
    auto& floor = add<Node>("Floor");
    floor.position = {620, 8};
    floor.size = {120, 32};
    floor.add<Sprite>("icon", "", Vec2{24, 24});
    floor.add<RichLabel>("label", "", Vec2{80, 20}).position = {30, 4};
    add<RichLabel>("PowerPoints", "", Vec2{40, 20}).position = {716, 64};

    auto& msgs = add<RichLabel>("Messages", "", Vec2{kMessageAreaRect.w, kMessageAreaRect.h}, Font{12, false});
    msgs.position = kMessageAreaRect.pos();
    msgs.keep_last_lines = true;
    auto& mb = hover_zone(*this, "MessageButton", kMessageAreaRect);
    mb.z = -1;
    mb.on_pressed = with([](Hud& h) { h.show_log(); });
    // The chained assignment gives enter and exit one handler, so the sound plays both ways. No
    // hover kind is set here, so pointing at the log does not replace its lines with a
    // description.
    mb.on_enter = mb.on_exit = with([](Hud& h) {
        if (h.shared_.play_sound) h.shared_.play_sound("Hover");
    });

    auto& popup = add<Panel>("item_popup", Rect{400, 100, 300, 300});
    popup.visible = false;
    // If the panel took the pointer, appearing over the thing being pointed at could end the very
    // hover that shows it.
    popup.mouse_filter = MouseFilter::Ignore;
    popup.z = 20;
    popup.add<RichLabel>("label", "", Vec2{284, 284}, Font{12, false}).position = {8, 8};

    struct Def {
        const char* name;
        const char* label;
        Rect r;
        const char* hover;  // hover kind, "" none
    };
    // Hide_Messages is placed from the message area: its left edge is x + w - 90 and it is 90
    // wide, so both right edges meet at x + w, with the button 8 below the area.
    const Def defs[] = {
        {"Button_StartMenu", "Menu", {940, 8, 76, 28}, "menu"},
        {"Button_Log", "Log", {860, 8, 76, 28}, "log"},
        {"Button_Magi", "Powers", {620, 60, 90, 28}, "powers"},
        {"Button_Inventory2", "Inventory", {760, 60, 90, 28}, "inventory"},
        {"Button_God", "God", {860, 60, 76, 28}, ""},
        {"Hide_Messages", "Hide log", {kMessageAreaRect.x + kMessageAreaRect.w - 90, kMessageAreaRect.y + kMessageAreaRect.h + 8, 90, 24}, ""},
        {"Button_SWAP", "Swap", {940, 60, 76, 28}, ""},
    };
    for (const Def& d : defs) {
        auto& b = hud_button(*this, d.name, d.label, d.r);
        const std::string kind = d.hover;
        // Button_God and Button_SWAP have an empty kind and get the sound alone, while
        // Hide_Messages gets no enter handler at all.
        if (!kind.empty()) {
            b.on_enter = with([kind](Hud& h) {
                if (h.shared_.play_sound) h.shared_.play_sound("Hover");
                h.set_hover(kind);
            });
            b.on_exit = with([](Hud& h) { h.clear_hover(); });
        } else if (std::string(d.name) != "Hide_Messages") {
            b.on_enter = with([](Hud& h) {
                if (h.shared_.play_sound) h.shared_.play_sound("Hover");
            });
        }
    }
    find_as<Button>("Button_StartMenu")->on_pressed = with([](Hud& h) { h.show_menu(); });
    find_as<Button>("Button_Log")->on_pressed = with([](Hud& h) { h.show_log(); });
    find_as<Button>("Button_Magi")->on_pressed = with([](Hud& h) { h.open_traits(); });
    find_as<Button>("Button_Inventory2")->on_pressed = with([](Hud& h) { h.open_inventory(); });
    find_as<Button>("Button_God")->on_pressed = with([](Hud& h) { h.open_god(); });
    find_as<Button>("Hide_Messages")->on_pressed = with([](Hud& h) { h.toggle_messages(); });
    // The frame reaches 3 beyond the button on each side: 90 + 6 gives 96 and 28 + 6 gives 34. Its
    // fill is transparent and it ignores the pointer, so the button beneath still shows and can be
    // pressed. update() switches it by the glow flags of the UI state.
    for (const char* n : {"Button_Magi", "Button_Inventory2"}) {
        auto& glow = find_as<Button>(n)->add<Panel>("glow", Rect{-3, -3, 96, 34}, Color{0, 0, 0, 0}, Color{255, 220, 80, 255});
        glow.border_width = 2;
        glow.mouse_filter = MouseFilter::Ignore;
        glow.visible = false;
    }
    for (const char* n : {"Button_Magi", "Button_Inventory2", "Button_God"}) find_as<Node>(n)->opacity = 0;
    find_as<Node>("Button_Log")->visible = false;

    struct Zone {
        const char* name;
        Rect r;
        const char* hover;
    };
    // Over the life and glory rows of the level's status bars.
    const Rect bars = kStatusBarsRect;
    // Each zone starts 2 above its bar and is 4 taller, so it reaches 2 past the bar at the top
    // and at the bottom.
    for (const Zone& z : {Zone{"ButtonLifeBar", {bars.x, bars.y + kLifeBarY - 2, bars.w, kBigBarHeight + 4}, "life"},
                          Zone{"ButtonGloryBar", {bars.x, bars.y + kGloryBarY - 2, bars.w, kBigBarHeight + 4}, "glory"}}) {
        auto& b = hover_zone(*this, z.name, z.r);
        const std::string kind = z.hover;
        b.on_enter = with([kind](Hud& h) {
            if (h.shared_.play_sound) h.shared_.play_sound("Hover");
            h.set_hover(kind);
        });
        b.on_exit = with([](Hud& h) { h.clear_hover(); });
    }
    // Hidden and deaf to the pointer at first; update_display() turns on both together when the
    // land is "dust".
    auto& cyc = hud_button(*this, "Button_Cycle", "", Rect{620, 8, 90, 28});
    cyc.visible = false;
    cyc.mouse_filter = MouseFilter::Ignore;
    cyc.on_enter = with([](Hud& h) {
        if (h.shared_.play_sound) h.shared_.play_sound("Hover");
        h.set_hover("cycle");
    });
    cyc.on_exit = with([](Hud& h) { h.clear_hover(); });

    // The invocation bar under the board.
    if (shared_.invokes) {
        auto& bar = add<InvokeBar>(s_, *shared_.invokes);
        bar.position = kInvokeBarPos;
        bar.idle = [self] {
            auto* h = self.as<Hud>();
            return h && h->is_idle();
        };
        invoke_bar_ = bar.ref();
    }

    // The player's buffs under the board, the level's kinds at the right edge, the
    // allies' order under the bars.
    auto& drawer = add<BuffDrawer>(s_);
    drawer.position = {88, 430};
    drawer.play_sound = shared_.play_sound;
    buff_drawer_ = drawer.ref();
    UnitListHooks lh;
    lh.play_sound = shared_.play_sound;
    // A null list means that the layer is gone, the hook is unset or the level has no kinds to
    // give. The list is fetched at each call, so no pointer to it is kept here.
    lh.ally_types = [self]() -> const std::vector<UnitType>* {
        auto* h = self.as<Hud>();
        return h && h->hooks_.unit_types ? h->hooks_.unit_types(true) : nullptr;
    };
    lh.enemy_types = [self]() -> const std::vector<UnitType>* {
        auto* h = self.as<Hud>();
        return h && h->hooks_.unit_types ? h->hooks_.unit_types(false) : nullptr;
    };
    auto& list = add<UnitList>(s_, std::move(lh));
    list.z = 45;  // the open panel covers the board's effects layer (z 50 on the level) too
    unit_list_ = list.ref();
    OrderButtonHooks oh;
    oh.play_sound = shared_.play_sound;
    oh.summon_limit = [self] {
        auto* h = self.as<Hud>();
        return h && h->hooks_.summon_limit ? h->hooks_.summon_limit() : 0.0;
    };
    oh.idle = [self] {
        auto* h = self.as<Hud>();
        if (!h) return false;
        IdleFacts f = h->idle_facts();
        f.modal_open = false;  // the order's own gate: the level, the engine, windows, the list
        return idle_gate(f);
    };
    auto& order = add<OrderButton>(s_, std::move(oh));
    order.position = {860, 100};
    order_button_ = order.ref();

    // A mouse button gives the pointer back to the mouse; this sees every one of them.
    struct PadWatch : Node {
        explicit PadWatch(ButtonGrid& g) : Node("PadWatch"), grid(g) { mouse_filter = MouseFilter::Pass; }
        ButtonGrid& grid;
        // The event is not consumed, so the press still goes on to the widgets.
        void input(InputEvent& ev) override {
            if (ev.kind == InputEvent::Kind::MouseButton) grid.mouse_button();
        }
    };
    add<PadWatch>(shared_.deck).z = 1000;
    ButtonGrid& deck = shared_.deck;
    // The grid belongs to the shared display and may still hold the columns of an earlier layer,
    // so it is emptied before this one hooks itself in.
    deck.reset_buttons();
    // The setting is read at every call, so a change made in the options menu counts without a new
    // layer.
    deck.gamepad_mode = [sp = &s_] { return sp->settings ? sp->settings->get_text("gamepad_mode") : std::string("none"); };
    deck.move_pointer = [](Node& n, Vec2 at) {
        ButtonGrid::warp_pointer(n, at);
        // The mouse passes through a board cell to the board: the cell describes itself.
        if (auto* cell = dynamic_cast<BoardCell*>(&n)) cell->show_hover();
    };
    deck.setup_current_screen_hook = [self] {
        if (auto* h = self.as<Hud>()) h->setup_deckbuttons();
    };

    // Pop-ups and the level-up screen become children of this node; its z of 100 puts them over
    // the unit list at 45. The plain pointer stays good because the node is a child of this layer.
    auto& pl = add<Node>("PauseLayer");
    pl.size = size;
    pl.z = 100;
    pause_layer_ = &pl;

    // Entering the screen: the message area as the display mode says; the floor.
    msgs.visible = shared_.messages_visible;
    update_display();
    refresh_messages();
}

Hud::~Hud() {
    // If a newer layer has already registered itself, the pointer and the grid are its own by now.
    // Clearing them without this test would cut off the successor.
    if (shared_.hud_ == this) {
        shared_.hud_ = nullptr;
        shared_.deck.reset_buttons();
        shared_.deck.setup_current_screen_hook = nullptr;
    }
    // A level freed under open modals must not leave the engine held.
    for (const ModalEntry& m : modals_)
        if (!m.holder.empty() && s_.engine) s_.engine->unpause(m.holder);
}

// Shows the buttons that the constructor kept back and fills the parts that depend on the level.
// The grid comes last because its first column holds references to the buff buttons that
// write_buffs() makes.
void Hud::initiate() {
    const PlayerFacts p = player_facts(s_, shared_.hover);
    if (auto* g = find_as<Button>("Button_God")) g->icon = p.god_sprite;
    if (hooks_.fade_out) hooks_.fade_out();
    for (const char* n : {"Button_Magi", "Button_Inventory2", "Button_God"}) find_as<Node>(n)->opacity = 1;
    find_as<Node>("Button_Log")->visible = true;
    update_unit_list();
    write_buffs();
    update_display();
    setup_deckbuttons();
}

// Redraws everything that depends on the player's figures. The counters are noted before the
// drawing, so a change that happens during it still differs at the next frame's comparison and is
// not lost.
void Hud::update_display() {
    const Unit* pu = s_.current ? s_.current->player() : nullptr;
    // Both the unit's identity and its revision are kept: a different player unit could happen to
    // have the same revision number.
    figures_of_ = pu ? pu->self : UnitRef{};
    figures_seen_ = pu ? pu->revision : 0;
    board_seen_ = board_revision();
    const PlayerFacts p = player_facts(s_, shared_.hover);
    find_as<RichLabel>("Info")->set_text(title_line(p));
    if (hooks_.update_bars) hooks_.update_bars();
    update_order_button();
    // The generator fills the level's kinds a few frames after the layer is set up.
    if (kind_titles() != kinds_shown_) update_unit_list();
    auto* floor = find_as<Node>("Floor");
    const bool path = s_.world && s_.world->type == "path";
    floor->visible = !path;
    if (s_.world) {
        find_as<Sprite>("Floor/icon")->texture = "Pev_Sprite/World/" + s_.world->tileset.world_icon + ".png";
        // Floor 2 of 5 is written "2-5".
        find_as<RichLabel>("Floor/label")
            ->set_text(std::to_string(s_.world->Floor_Current) + "-" + std::to_string(s_.world->Floor_Max));
    }
    auto* cyc = find_as<Button>("Button_Cycle");
    if (s_.world && s_.world->land == "dust") {
        cyc->visible = true;
        cyc->mouse_filter = MouseFilter::Stop;
        cyc->label = std::to_string(s_.world->Floor_Current);
    }
    // Three unspent points show as "+3"; zero leaves the label empty.
    find_as<RichLabel>("PowerPoints")->set_text(p.POINTS_TRAITS > 0 ? "+" + fmt_num(p.POINTS_TRAITS) : "");
    // The invoke bar is rebuilt before the grid, because the grid stores references to the bar's
    // current buttons.
    update_invokes();
    update_deckbuttons();
}

void Hud::update_board_parts() {
    // The player's figures are as drawn: only what other units change is drawn again.
    board_seen_ = board_revision();
    update_order_button();
    if (kind_titles() != kinds_shown_) update_unit_list();
    update_deckbuttons();
}

InvokeBar* Hud::invoke_bar() const { return invoke_bar_.as<InvokeBar>(); }

void Hud::update_invokes() {
    if (InvokeBar* bar = invoke_bar()) bar->rebuild();
    if (hooks_.update_invokes) hooks_.update_invokes();
}

// Text and pop-up depend on the log and on the hover, so both counters are noted here.
// refresh_changed() calls this again as soon as either one moves.
void Hud::refresh_messages() {
    if (!s_.messages) return;
    messages_seen_ = s_.messages->revision();
    hover_seen_ = s_.ui ? s_.ui->hover.revision : 0;
    const bool long_log = s_.settings && s_.settings->get_bool(SettingFlag::long_log);
    const MessageAreaView v = compose_message_area(s_, shared_.hover, *s_.messages, long_log);
    find_as<RichLabel>("Messages")->set_text(v.text);
    auto* popup = find_as<Panel>("item_popup");
    popup->visible = v.popup_visible;
    // Just the horizontal place follows the view; the panel keeps the y of 100 from its creation.
    popup->position.x = v.popup_x;
    find_as<RichLabel>("item_popup/label")->set_text(v.popup_text);
}

BuffDrawer* Hud::buff_drawer() const { return buff_drawer_.as<BuffDrawer>(); }
UnitList* Hud::unit_list() const { return unit_list_.as<UnitList>(); }
OrderButton* Hud::order_button() const { return order_button_.as<OrderButton>(); }

void Hud::write_buffs() {
    if (BuffDrawer* d = buff_drawer()) d->write_buffs();
    // The drawer's buttons stand in the grid's first column: it takes the new ones.
    update_deckbuttons();
}

// Makes a fingerprint of the level's kinds that can be compared with the last one shown. The
// prefix keeps the sides apart: the same title gives "a:" plus the title for an ally and "e:" plus
// the title for an enemy, so a kind that changes sides counts as a change.
std::vector<std::string> Hud::kind_titles() const {
    std::vector<std::string> out;
    for (bool ally : {true, false})
        if (const auto* kinds = hooks_.unit_types ? hooks_.unit_types(ally) : nullptr)
            for (const UnitType& k : *kinds) out.push_back((ally ? "a:" : "e:") + k.title);
    return out;
}

void Hud::update_unit_list() {
    // Noting the titles is what ends the comparison in update_display() and update_board_parts();
    // without it the list would be set up again at each of their calls.
    kinds_shown_ = kind_titles();
    if (UnitList* l = unit_list()) l->initiate();
}

void Hud::update_order_button() {
    if (OrderButton* o = order_button()) o->update();
    if (hooks_.update_order_button) hooks_.update_order_button();
}

bool Hud::unit_list_open() const {
    const UnitList* l = unit_list();
    return (l && l->is_open) || (hooks_.unit_list_open && hooks_.unit_list_open());
}

// The cursor is not handed to this layer while a character window or a level-up is open. As long
// as this is false, update_deckbuttons() leaves the columns alone and just calls its hook.
bool Hud::deck_allowed() const {
    return shared_.deck.allowed && get_open_windows().empty() && !(hooks_.leveling_up && hooks_.leveling_up());
}

void Hud::setup_deckbuttons() {
    if (!deck_allowed()) return;
    // On the path the cursor starts on the map, past the layer's four columns.
    deck_start_x_ = s_.world && s_.world->type == "path" ? 4 : 0;
    // Remembers whether the player was already there. If not, update_deckbuttons() sets the start
    // column again once the player appears.
    deck_set_up_ = s_.current && s_.current->player();
    update_deckbuttons();
}

// Rebuilds the grid's columns from nothing, in a fixed order: the layer's own buttons, then either
// the quit button or the invokes followed by the map or board, then the auto-level button. The
// cursor's indexes outlast the rebuild unless a branch below sets them, so a cursor on column 5
// stays there even though its column is new.
void Hud::update_deckbuttons() {
    if (deck_allowed()) {
        ButtonGrid& deck = shared_.deck;
        deck.deckbutton_selected = {};
        deck.deckbuttons.clear();
        // A missing child gives an empty reference instead of being left out, so the rows after it
        // keep their numbers.
        auto ref_of = [](Node* n) { return n ? n->ref() : NodeRef{}; };
        ButtonGrid::Column first;
        first.push_back(ref_of(find_child("Button_Inventory2")));
        first.push_back(ref_of(find_child("Button_Magi")));
        if (BuffDrawer* d = buff_drawer())
            for (BuffButton* b : d->buttons()) first.push_back(b->ref());
        first.push_back(ref_of(find_child("Button_Log")));
        first.push_back(ref_of(find_child("Button_StartMenu")));
        deck.deckbuttons.push_back(std::move(first));
        const Unit* p = s_.current ? s_.current->player() : nullptr;
        // The layer is set up before the level places its player: the cursor takes its
        // start once the player is there.
        if (p && !deck_set_up_) {
            deck_set_up_ = true;
            deck_start_x_ = s_.world && s_.world->type == "path" ? 4 : 0;
        }
        // With no hook and no player this counts as dead. Before the player is placed and with no
        // quit button, neither branch below runs, and the grid holds the first column plus the
        // auto-level button, if there is one.
        const bool dead = hooks_.player_dead ? hooks_.player_dead() : (!p || p->is_dead());
        const bool won = s_.world && s_.world->victorious;
        Node* quit = hooks_.quit_button ? hooks_.quit_button() : nullptr;
        // The quit button fills three rows of column 1, so row 2 is valid and moving up or down
        // stays on the same button. Setting deck_start_x_ to -1 drops a waiting start that would
        // otherwise pull the cursor away further down.
        if ((dead || won) && quit) {
            deck.deckbuttons.push_back({quit->ref(), quit->ref(), quit->ref()});
            deck.index_x = 1;
            deck.index_y = 2;
            deck_start_x_ = -1;
        } else if (!dead && !won) {
            if (InvokeBar* bar = invoke_bar()) {
                const std::vector<InvokeButton*> bs = bar->buttons();
                // Each invoke gets a column of its own, three at most. With three of them they
                // take columns 1 to 3 after the layer's column 0, which puts the first map column
                // at 4, the start used on the path.
                for (size_t i = 0; i < bs.size() && i < 3; ++i) deck.deckbuttons.push_back({bs[i]->ref()});
            }
            // Kept so that update() can tell when the map's buttons have changed.
            map_shown_ = map_columns();
            for (const ButtonGrid::Column& c : map_shown_) deck.deckbuttons.push_back(c);
            if (!s_.world || s_.world->type != "path") {
                // The board's places, each a cell the grid can stand on and press. The
                // same places keep their cells: they move to the end, where new ones would go.
                BoardPlaces places = board_places(s_);
                Node* kept = cells_node_.get();
                // The old cells are kept as a whole only if their node is still a live child of
                // this layer, the places are equal and no cell has been freed. One lost cell fails
                // the test, and the remaining ones then go through spare.
                const bool keep = kept && kept->parent() == this && !kept->is_going() && places == cells_places_ &&
                                  std::ranges::all_of(cells_shown_, [](const ButtonGrid::Column& c) {
                                      return std::ranges::all_of(c, [](const NodeRef& r) { return r && !r.get()->is_going(); });
                                  });
                // A place the last cells stood for keeps its cell: a cell is made from its
                // place alone and nothing changes it after, so it is the one a new build makes.
                SpareCells spare;
                // The reusable cells are taken out of their old node before it is queued for
                // freeing; left inside, they would go with it. Both sizes bound the loops because
                // cells and places are matched by index.
                if (!keep && kept && kept->parent() == this && !kept->is_going())
                    for (size_t x = 0; x < cells_shown_.size() && x < cells_places_.size(); ++x)
                        for (size_t y = 0; y < cells_shown_[x].size() && y < cells_places_[x].size(); ++y)
                            if (Node* cell = cells_shown_[x][y].get(); cell && cell->parent() == kept && !cell->is_going())
                                spare.emplace_back(cells_places_[x][y], kept->remove_child(cell));
                // Goes by name, so a leftover cell node that cells_node_ no longer points to is
                // removed as well.
                for (const auto& c : children())
                    if (c->name == "BoardCells" && !c->is_going() && !(keep && c.get() == kept)) c->queue_free();
                if (keep) {
                    add_child(remove_child(kept));
                } else {
                    auto& cells = add<Node>("BoardCells");
                    cells_node_ = cells.ref();
                    cells_shown_ = board_cells(s_, deck, cells, places, &spare);
                    // Moved last, because board_cells() still reads the places in the line above.
                    cells_places_ = std::move(places);
                }
                const size_t first = deck.deckbuttons.size();
                for (const ButtonGrid::Column& c : cells_shown_) deck.deckbuttons.push_back(c);
                // Puts the cursor on the cell whose tile is the player's residence. If no cell
                // matches, the indexes stay as they were.
                if (deck.cursor_on_player && p) {
                    for (size_t x = first; x < deck.deckbuttons.size(); ++x)
                        for (size_t y = 0; y < deck.deckbuttons[x].size(); ++y)
                            if (auto* cell = deck.deckbuttons[x][y].as<BoardCell>(); cell && cell->tile == p->residence) {
                                deck.index_x = static_cast<int>(x);
                                deck.index_y = static_cast<int>(y);
                            }
                }
            }
        }
        // Added at the end so that its presence does not shift the number of any other column.
        if (Node* al = shared_.auto_level_button.get()) deck.deckbuttons.push_back({al->ref()});
        // The start column waits until it exists (the map lays its buttons out late).
        if (deck_start_x_ >= 0 && deck_start_x_ < static_cast<int>(deck.deckbuttons.size())) {
            deck.index_x = deck_start_x_;
            deck.index_y = 0;
            deck_start_x_ = -1;
        }
        // Without a player the cursor goes to the last row of the first column, the menu button.
        // With no buffs that column has four entries, so the row is 3.
        if (!p) {
            deck.index_x = 0;
            deck.index_y = static_cast<int>(deck.deckbuttons[0].size()) - 1;
        }
        // Needs the finished columns and both indexes, so it follows every change to them.
        deck.set_first_button();
    }
    // Runs even when this layer may not fill the grid, so the hook's owner hears of each call.
    if (hooks_.update_deckbuttons) hooks_.update_deckbuttons();
}

// Works out the map's columns without changing anything, so update() can call it each frame and
// compare. Hidden or departing buttons yield empty references and are left out; away from the
// path, or with the map hidden, the result is empty.
std::vector<std::vector<NodeRef>> Hud::map_columns() const {
    std::vector<std::vector<NodeRef>> out;
    if (!s_.world || s_.world->type != "path" || !parent()) return out;
    const auto* map = dynamic_cast<const WorldMapView*>(parent()->find_child("Continent"));
    if (!map || !map->visible) return out;
    auto shown = [](Node& n) { return n.visible && !n.is_going() ? n.ref() : NodeRef{}; };
    const NodeRef enter = shown(map->enter_button());
    ButtonGrid::Column first;
    for (NodeRef r : {shown(map->swap_button()), enter})
        if (r) first.push_back(r);
    if (!first.empty()) out.push_back(std::move(first));
    // Each preview above the enter button: items first, then enemies.
    for (bool items : {true, false})
        for (PreviewButton* b : map->preview_buttons()) {
            if (b->view.is_item != items) continue;
            ButtonGrid::Column col{b->ref()};
            if (enter) col.push_back(enter);
            out.push_back(std::move(col));
        }
    if (enter) out.push_back({enter});
    return out;
}

IdleFacts Hud::idle_facts() const {
    IdleFacts f;
    f.level_paused = hooks_.level_paused && hooks_.level_paused();
    f.engine_paused = s_.engine && s_.engine->PAUSED();
    // After the player's death the engine goes on with the units left and never hands a
    // turn back: the menu and the log must still open over the ended run.
    const Unit* p = s_.current ? s_.current->player() : nullptr;
    f.engine_active = s_.engine && s_.engine->ACTIVE && !(p && p->is_dead());
    f.window_open = !get_open_windows().empty();
    f.unit_list_open = unit_list_open();
    bool any = false;
    // An entry counts while its node exists, is not being freed and is still modal, so a closing
    // window stops blocking before it is removed from the list. The pop-up is tested apart because
    // it is not registered in modals_.
    for (const ModalEntry& m : modals_) any = any || (m.node && !m.node.get()->is_going() && m.node.get()->modal);
    f.modal_open = any || popup_view_;
    return f;
}

// Lists the open kinds in the fixed order below, whatever order they were opened in. A window of
// another kind is not reported here but does appear in open_window_nodes().
std::vector<std::string> Hud::get_open_windows() const {
    std::vector<std::string> out;
    for (const char* k : {"inventory", "traits", "god", "prestige"})
        for (const auto& [kind, node] : windows_)
            if (kind == k && node && !node.get()->is_going()) out.push_back(kind);
    return out;
}

std::vector<const Node*> Hud::open_window_nodes() const {
    std::vector<const Node*> out;
    for (const auto& [kind, node] : windows_)
        if (const Node* n = node.get(); n && !n->is_going()) out.push_back(n);
    return out;
}

// Keeps at most one entry per kind. An empty reference just removes the old entry, and a
// replacement goes to the end of the list.
void Hud::set_window(const std::string& kind, NodeRef window) {
    std::erase_if(windows_, [&](const auto& w) { return w.first == kind; });
    if (window) windows_.emplace_back(kind, std::move(window));
}

// True means that the request was passed on to the window services; false that the gate was closed
// or none are installed.
bool Hud::open_window(const std::string& kind, bool gated) {
    if (gated && !is_idle()) return false;
    // Asking for the window answers its glow, and update() hides the frame at the next pass.
    if (kind == "inventory" && s_.current) s_.ui->inv_glow = false;
    if (kind == "traits" && s_.current) s_.ui->trait_glow = false;
    if (shared_.play_sound) shared_.play_sound("Hover");
    if (!shared_.windows) {
        s_.console.fault("display-no-windows-" + kind, "display: no character windows installed ('" + kind + "')");
        return false;
    }
    shared_.windows->open(kind, *this);
    return true;
}

bool Hud::open_inventory() { return open_window("inventory", true); }
bool Hud::open_traits() { return open_window("traits", true); }
// The god window skips the idle test, so it can open during the engine's activity or over another
// window.
bool Hud::open_god() { return open_window("god", false); }
bool Hud::open_prestige() { return open_window("prestige", true); }

// The holder names the pause, and an empty one means the modal takes none. Any way out must
// release the same name: remove_modal() on closing, prune_modals() for a node that vanished, the
// destructor for what is left.
void Hud::push_modal(const std::string& kind, Node& n, const std::string& holder) {
    if (!holder.empty() && s_.engine) s_.engine->pause(holder);
    modals_.push_back({kind, n.ref(), holder});
}

void Hud::remove_modal(const Node* n) {
    auto it = std::find_if(modals_.begin(), modals_.end(), [&](const ModalEntry& m) { return m.node.get() == n; });
    // Closing a node that is not registered does nothing, so a repeated close does not release the
    // pause again.
    if (it == modals_.end()) return;
    if (!it->holder.empty() && s_.engine) s_.engine->unpause(it->holder);
    modals_.erase(it);
}

void Hud::prune_modals() {
    // A modal freed without closing (its parent went) still gives its hold back.
    for (auto it = modals_.begin(); it != modals_.end();) {
        if (it->node) {
            ++it;
            continue;
        }
        if (!it->holder.empty() && s_.engine) s_.engine->unpause(it->holder);
        // erase() invalidates the iterator and returns the next entry, so the loop steps by hand
        // just for entries that stay.
        it = modals_.erase(it);
    }
}

// Once registered, the menu is itself an open modal and fails this idle test, so a second one
// cannot be stacked on it.
bool Hud::show_menu() {
    if (!is_idle()) return false;
    if (shared_.play_sound) shared_.play_sound("Hover");
    NodeRef self = ref();
    OptionsMenuDeps d{.s = s_};
    d.run_end = shared_.run_end;
    d.pad_allowed = shared_.pad_allowed;
    d.play_sound = shared_.play_sound;
    d.on_settings_changed = shared_.on_settings_changed;
    d.game_on_screen = [self] { return bool(self); };
    // Follows the same rule as the grid: the hook decides if set, otherwise a missing player
    // counts as dead.
    d.player_dead = [self] {
        auto* h = self.as<Hud>();
        if (!h) return false;
        if (h->hooks_.player_dead) return h->hooks_.player_dead();
        const Unit* p = h->s_.current ? h->s_.current->player() : nullptr;
        return !p || p->is_dead();
    };
    auto& m = add<OptionsMenu>(d);
    NodeRef mref = m.ref();
    auto release = [self, mref] {
        if (auto* h = self.as<Hud>()) h->remove_modal(mref.get());
    };
    m.set_release(release);
    m.write_menu("game");
    push_modal("options", m, "options_menu");
    return true;
}

bool Hud::show_log() {
    if (!is_idle()) return false;
    if (shared_.play_sound) shared_.play_sound("Hover");
    NodeRef self = ref();
    LogWindowDeps d;
    Services* s = &s_;
    // A span owns nothing, so the window gets a function that takes a fresh view of the log
    // instead of one stored view.
    d.log = [s]() -> std::span<const std::string> { return s->messages->message_array; };
    d.player = [s, self] {
        auto* h = self.as<Hud>();
        // If the layer is gone, empty hooks make the facts come from the character sheet.
        return h ? player_facts(*s, h->shared_.hover) : player_facts(*s, HoverHooks{});
    };
    d.score_data = [s] { return s->sheet ? s->sheet->score_data : Json::object(); };
    d.gamepad_mode = [s] { return s->settings ? s->settings->get_text("gamepad_mode") : std::string("none"); };
    d.play_sound = shared_.play_sound;
    auto& w = add<LogWindow>(d);
    NodeRef wref = w.ref();
    w.set_on_close([self, wref] {
        if (auto* h = self.as<Hud>()) h->remove_modal(wref.get());
    });
    w.write_log();
    push_modal("log", w, "log_window");
    return true;
}

// One pop-up is on screen at a time. Of three pushed in a row the first is shown and two wait,
// each until the one before it is dismissed.
void Hud::spawn_display(PopupContent c) {
    if (shared_.play_sound) shared_.play_sound("Hover");
    popups_.push(std::move(c));
    if (!popup_view_) show_next_popup();
}

void Hud::show_next_popup() {
    // The content stays at the head of the queue while it is shown; popup_dismissed() takes it
    // off.
    const PopupContent* c = popups_.current();
    if (!c) return;
    Services* s = &s_;
    auto& v = pause_layer_->add<PopupView>(*c, true, [s] {
        return s->settings ? s->settings->get_text("gamepad_mode") : std::string("none");
    });
    v.play_sound = shared_.play_sound;
    NodeRef self = ref();
    v.on_dismiss = [self] {
        if (auto* h = self.as<Hud>()) h->popup_dismissed();
    };
    popup_view_ = v.ref();
}

// The order matters: dismissing before asking for the next one keeps the same content from coming
// up again. With nothing left, show_next_popup() returns and popup_view_ stays empty, which clears
// that part of the idle test.
void Hud::popup_dismissed() {
    popup_view_ = {};
    popups_.dismiss();
    show_next_popup();
}

LevelUpWindow& Hud::open_level_up(LevelUpDeps deps) {
    NodeRef self = ref();
    // Both callbacks are copied out first: window_over is about to be replaced by a wrapper that
    // calls the old one, and deps is moved into the window below.
    auto user_finished = deps.on_finished;
    auto user_window_over = deps.window_over;
    deps.window_over = [self, user_window_over] {
        if (user_window_over && user_window_over()) return true;
        auto* h = self.as<Hud>();
        return h && !h->get_open_windows().empty();
    };
    auto& w = pause_layer_->add<LevelUpWindow>(std::move(deps));
    NodeRef wref = w.ref();
    w.set_finished_hook([self, wref, user_finished] {
        // The entry goes before the caller's function runs, so an idle test made there no longer
        // counts this screen.
        if (auto* h = self.as<Hud>()) h->remove_modal(wref.get());
        if (user_finished) user_finished();
    });
    // The player's level-up holds the engine itself; the registry only lists the screen.
    push_modal("level_up", w, "");
    return w;
}

void Hud::toggle_messages() {
    // The flag lives in the shared display, so the next level's layer starts with the same choice.
    shared_.messages_visible = !shared_.messages_visible;
    find_as<Node>("Messages")->visible = shared_.messages_visible;
}

// Nothing is drawn here: the log is marked as changed, and the next refresh composes the area with
// the description.
void Hud::set_hover(const std::string& type) {
    if (!s_.messages) return;
    s_.ui->hover.set(Json::object(), type);
    s_.messages->mark_changed();
}

void Hud::clear_hover() {
    if (!s_.messages) return;
    s_.ui->hover.clear();
    s_.messages->mark_changed();
}

// Compares the stored counters with the current ones and redraws at most what moved.
// update_display() also covers the board's parts and notes the board revision, hence the else:
// doing both would repeat the work.
void Hud::refresh_changed() {
    if (s_.messages && (s_.messages->revision() != messages_seen_ || (s_.ui && s_.ui->hover.revision != hover_seen_)))
        refresh_messages();
    if (const Unit* p = s_.current ? s_.current->player() : nullptr) {
        if (p->self != figures_of_ || p->revision != figures_seen_) update_display();
        else if (board_revision() != board_seen_) update_board_parts();
    }
}

void Hud::update(double) {
    // The model never calls the HUD: once a frame it redraws what changed since the last.
    refresh_changed();
    if (s_.current) {
        find_as<Node>("Button_Magi/glow")->visible = s_.ui->trait_glow;
        find_as<Node>("Button_Inventory2/glow")->visible = s_.ui->inv_glow;
    }
    prune_modals();
    shared_.deck.tick();
    // The world map lays out its buttons a frame after the layer: the grid follows it.
    if (s_.world && s_.world->type == "path" && map_columns() != map_shown_) update_deckbuttons();
}

void Hud::input(InputEvent& ev) {
    // The grid sees the event first. One that it owns is consumed even if its handler did nothing
    // with it, so the keys below do not react to it too.
    if (shared_.deck.input_handler(ev) || shared_.deck.owns(ev)) {
        ev.consume();
        return;
    }
    // Lets through just the first press of a key: releases, repeats from holding it down and
    // pointer events end here.
    if (!ev.pressed || ev.echo || ev.is_pointer()) return;
    static const char* const kKeys[] = {"escape", "g", "i", "p"};
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return ev.action == k; })) return;
    // When the layer is not idle the key is left unconsumed, so others can still use it, for
    // example escape in an open window.
    if (!is_idle()) return;
    if (ev.action == "escape") show_menu();
    else if (ev.action == "g") show_log();
    else if (ev.action == "i") open_inventory();
    else if (ev.action == "p") open_traits();
    ev.consume();
}

namespace {
// Walks the tree depth first and builds paths such as "Floor/label". A hidden or departing node is
// skipped with all its children, so the lists hold just what is on show.
void collect(const Node& n, const std::string& prefix, Json& texts, Json& buttons) {
    for (const auto& c : n.children()) {
        if (!c->visible || c->is_going()) continue;
        const std::string path = prefix.empty() ? c->name : prefix + "/" + c->name;
        if (auto* l = dynamic_cast<const RichLabel*>(c.get()); l && !l->text().empty()) texts.push_back(l->text());
        if (auto* b = dynamic_cast<const Button*>(c.get())) {
            const Rect r = b->global_rect();
            // A button that ignores the pointer cannot be clicked either, so it is reported as not
            // enabled.
            const bool enabled = !b->disabled && b->mouse_filter != MouseFilter::Ignore;
            buttons.push_back({{"name", b->name}, {"path", path}, {"label", b->label}, {"rect", {r.x, r.y, r.w, r.h}},
                               {"enabled", enabled}});
        }
        collect(*c, path, texts, buttons);
    }
}

Json modal_json(const std::string& kind, const Node& n) {
    Json texts = Json::array(), buttons = Json::array();
    collect(n, "", texts, buttons);
    return {{"kind", kind}, {"name", n.name}, {"texts", texts}, {"buttons", buttons}};
}
}  // namespace

// Writes the screen as plain data, read from the widgets themselves instead of the game state, so
// that it matches what is drawn. InGameDisplay::state() refreshes first for that reason.
void Hud::state(Json& out) const {
    Json hud = Json::object();
    hud["title"] = find_as<RichLabel>("Info")->text();
    const auto* floor = find_as<Node>("Floor");
    hud["floor"] = floor->visible ? find_as<RichLabel>("Floor/label")->text() : "";
    const auto* cyc = find_as<Button>("Button_Cycle");
    hud["cycle_floor"] = cyc->visible ? cyc->label : "";
    hud["power_points"] = find_as<RichLabel>("PowerPoints")->text();
    hud["messages_visible"] = shared_.messages_visible;
    hud["messages"] = find_as<RichLabel>("Messages")->text();
    hud["hover_type"] = s_.messages ? s_.ui->hover.type : "none";
    const auto* popup = find_as<Panel>("item_popup");
    hud["item_popup"] = popup->visible ? find_as<RichLabel>("item_popup/label")->text() : "";
    hud["glow"] = {{"powers", find_as<Node>("Button_Magi/glow")->visible},
                   {"inventory", find_as<Node>("Button_Inventory2/glow")->visible}};
    hud["idle"] = is_idle();
    Json bar = Json::array();
    if (const InvokeBar* b = invoke_bar())
        for (const InvokeButton* button : b->buttons()) bar.push_back(button->state());
    hud["invokes"] = bar;
    // These three entries are missing when their widget is, while "invokes" is always there, as an
    // empty list if need be.
    if (const BuffDrawer* d = buff_drawer()) hud["buffs"] = d->state();
    if (const UnitList* l = unit_list()) hud["unit_list"] = l->state();
    if (const OrderButton* o = order_button()) hud["order"] = o->state();
    hud["deck"] = shared_.deck.state();
    out["hud"] = hud;

    Json modals = Json::array();
    if (const auto* v = popup_view_.as<PopupView>()) {
        Json j = modal_json("popup", *v);
        j["type"] = v->content().type;
        // The pop-up on show is still in the queue, so three entries mean two waiting. The test
        // keeps an empty queue from giving 0 - 1.
        j["queued"] = popups_.size() > 0 ? popups_.size() - 1 : 0;
        modals.push_back(j);
    }
    // Walked backwards, so the newest modal comes first after the pop-up; the character windows
    // follow at the end.
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it)
        if (const Node* n = it->node.get(); n && !n->is_going() && n->modal) {
            Json j = modal_json(it->kind, *n);
            if (const auto* menu = dynamic_cast<const OptionsMenu*>(n)) j["deck"] = menu->grid().state();
            modals.push_back(std::move(j));
        }
    for (const auto& [kind, node] : windows_)
        if (const Node* n = node.get(); n && !n->is_going()) modals.push_back(modal_json(kind, *n));
    out["modals"] = modals;
}

}  // namespace quelm
