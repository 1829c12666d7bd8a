// The drawn world map: nodes over the Continent's state.
#include "display/world_map_view.h"

#include <cctype>

#include "board/player.h"
#include "display/board_view.h"
#include "display/sound_director.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/root.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit.h"
#include "core/world_state.h"
#include "platform/rich_text.h"
#include "core/ui_state.h"

namespace quelm {

namespace {
constexpr Color kDim{26, 51, 51, 255};  // water ahead: colour factors 0.1, 0.2, 0.2
constexpr Color kMarker{255, 220, 90, 255};
constexpr Color kSelected{200, 200, 255, 255};
constexpr Color kConnector{153, 26, 204, 128};  // 0.6, 0.1, 0.8 at 0.5

// Any screens object that is not a Root, null included, gives the fallback. The two callers use
// this differently: sync_map_run passes the run's last screen and so keeps it, while own_screen
// passes the view's own label and so counts as current.
std::string root_screen(const GameContext& ctx, const std::string& fallback) {
    if (const auto* root = dynamic_cast<const Root*>(ctx.s.screens)) return root->current_screen_label;
    return fallback;
}

// No level or no player counts the same as a dead player, so callers need no null check of their
// own.
bool living_player(const GameContext& ctx) {
    const Unit* p = ctx.s.current ? ctx.s.current->player() : nullptr;
    return p && !p->is_dead();
}

// Record and type are set together, then the message log is marked as changed. Without a message
// log the hover is left as it was.
void set_hover(GameContext& ctx, const std::string& type, Json record) {
    if (!ctx.s.messages) return;
    ctx.s.ui->hover.set(std::move(record), type);
    ctx.s.messages->mark_changed();
}

void clear_hover(GameContext& ctx) {
    if (!ctx.s.messages) return;
    ctx.s.ui->hover.clear();
    ctx.s.messages->mark_changed();
}
}  // namespace

// Copies seven fields into the run and compares them with a snapshot. A missing world or settings
// service leaves its fields at their last values, while player_alive is worked out anew on each
// call.
bool sync_map_run(GameContext& ctx) {
    MapRun& run = ctx.continent.run();
    // This has to be a copy: the run is overwritten in place below, and a reference would compare
    // equal to itself.
    const MapRun before = run;
    if (ctx.s.world) {
        run.land = ctx.s.world->land;
        run.type = ctx.s.world->type;
        run.day = ctx.s.world->day;
        run.victorious = ctx.s.world->victorious;
    }
    if (ctx.s.settings) run.cycle_name = int_to_cycle_name(ctx.s.settings->get_real("cycle_current"));
    run.screen = root_screen(ctx, run.screen);
    run.player_alive = living_player(ctx);
    const bool changed = before.land != run.land || before.type != run.type || before.day != run.day ||
                         before.victorious != run.victorious || before.cycle_name != run.cycle_name ||
                         before.screen != run.screen || before.player_alive != run.player_alive;
    // The view syncs on every frame, so the marker is updated only when one of the compared fields
    // differs.
    if (changed) ctx.continent.update_marker();
    return changed;
}

namespace {
// What follows a map tile entered by the continent.
EnterResult after_enter(GameContext& ctx, EnterResult r) {
    // A refused entry goes back untouched: no slide, no cleared hover and no new level.
    if (!r.entered) return r;
    Services& s = ctx.s;
    if (Unit* p = s.current ? s.current->player() : nullptr) {
        // The slide starts at the player's board tile, shifted by the board offsets. If the level
        // has no tile for the residence, the start equals the end and the slide covers no
        // distance.
        double fx = r.slide_x, fy = r.slide_y;
        if (const Tile* t = s.current->get(p->residence)) {
            fx = t->px() + kBoardOffsetX;
            fy = t->py() + kBoardOffsetY;
        }
        s.outbox->slide(p->self, {fx, fy}, {double(r.slide_x), double(r.slide_y)});
    }
    clear_hover(ctx);
    // The world state moves on before the queue runs, so that the level is built for the place
    // just entered and not for the one left behind.
    if (s.world) s.world->world_new();
    if (s.engine) {
        QueueEntry e;
        e.kind = "new_level";
        s.engine->queue.push_back(std::move(e));
        s.engine->run_queue();
    }
    return r;
}
}  // namespace

// The sync comes first so that the continent judges the entry by the present day, screen and
// player, not by those of the last frame.
EnterResult enter_selected(GameContext& ctx) {
    sync_map_run(ctx);
    return after_enter(ctx, ctx.continent.enter_tile());
}

EnterResult map_command(GameContext& ctx, const std::string& command) {
    sync_map_run(ctx);
    return after_enter(ctx, ctx.continent.controller_command(command));
}

// The continent decides whether the press counts. When it gives no title, nothing but the sync has
// happened. Otherwise the order matters: the title is stored before the bestiary opens, and the
// sheet reads the player before the level data is cleared.
bool press_map_preview(GameContext& ctx, size_t index) {
    sync_map_run(ctx);
    const std::optional<std::string> title = ctx.continent.press_preview(index);
    if (!title) return false;
    Services& s = ctx.s;
    if (s.current) s.ui->bestiary_selected = *title;
    clear_hover(ctx);
    if (s.sheet && s.current) s.sheet->update(as_player(s.current->player()));
    if (s.current) s.current->clear_level_data();
    ctx.continent.run().player_alive = false;  // the level (and its player) is gone
    // Called directly because the flag was just set by hand: the next sync would find player_alive
    // already false, see no change there and skip the marker.
    ctx.continent.update_marker();
    if (s.screens) s.screens->transition("bestiary");
    return true;
}

// Does not sync, so land is the value of the last sync, while day and type prefer the live world
// and fall back to the run's copy. With no current tile, column and row are 0 and current is -1,
// so a reader must test current to tell that apart from a real tile at 0, 0.
void world_state_json(const GameContext& ctx, Json& out) {
    const Continent& c = ctx.continent;
    Json w = Json::object();
    w["land"] = c.run().land;
    const TileWorld* cur = c.current_tile();
    w["column"] = cur ? cur->x : 0;
    w["row"] = cur ? cur->y : 0;
    w["floor"] = ctx.s.world ? ctx.s.world->Floor_Current : 0;
    w["day"] = ctx.s.world ? ctx.s.world->day : c.run().day;
    w["type"] = ctx.s.world ? ctx.s.world->type : c.run().type;
    w["tileset"] = ctx.s.world ? ctx.s.world->tileset.title : std::string();
    w["current"] = cur ? cur->id : -1;
    const TileWorld* sel = c.selected_tile();
    w["selected"] = sel ? sel->id : -1;
    Json explored = Json::array();
    for (const TileWorld& t : c.tile_list())
        if (t.explored) explored.push_back(t.id);
    w["explored"] = std::move(explored);
    out["world"] = std::move(w);
}

// ---- the player on the map --------------------------------------------------------

namespace {
// On the path the player stands on the map's current tile, drawn above the tiles.
class PathPlayer : public Node {
public:
    explicit PathPlayer(GameContext& ctx) : Node("PathPlayer"), ctx_(ctx) {
        // The token lies over the current tile and would otherwise take the pointer from the
        // tile's button.
        mouse_filter = MouseFilter::Ignore;
        size = {32, 32};
        z = 20;
    }
    // Follows the current tile on each update. Without a current tile the old position stays, but
    // the node is hidden.
    void update(double) override {
        const TileWorld* cur = ctx_.continent.current_tile();
        visible = cur && living_player(ctx_);
        if (cur) position = {float(cur->px), float(cur->py)};
    }
    void draw(Canvas& c) override {
        // The player is looked up again here because visibility was settled in update and the
        // level may have lost its player since.
        const Unit* p = ctx_.s.current ? ctx_.s.current->player() : nullptr;
        if (!p) return;
        // The same gold star as on the board.
        draw_unit_token(c, {16, 16}, 12, TokenSide::Player, "");
    }

private:
    GameContext& ctx_;
};
}  // namespace

// ---- map tile button -----------------------------------------------------------------

MapTileButton::MapTileButton(GameContext& ctx, int id)
    : Button("Tile_World_" + std::to_string(id), "", {0, 0, 32, 32}), ctx_(ctx), id_(id) {
    // The handlers read the view at the time of the event, since sync_tiles replaces it on each
    // refresh. Pointing at a tile already selects it. An explored tile sounds even while the map
    // is paused but is selected only when it is not; other shown tiles must be clickable for
    // either.
    on_enter = [this] {
        if (!view.shown) return;
        if (view.button == "explored") {
            ctx_.sound.new_sound("Hover");
            if (!ctx_.continent.paused()) ctx_.continent.select_tile(id_);
            return;
        }
        if (!view.clickable) return;
        ctx_.sound.new_sound("Hover");
        ctx_.continent.select_tile(id_);
    };
    on_pressed = [this] {
        if (view.button == "explored") ctx_.sound.new_sound("Hover");
        ctx_.continent.select_tile(id_);
    };
}

void MapTileButton::draw(Canvas& canvas) {
    // A tileset without a map icon still shows something: the fallback art of its kind.
    std::string art = view.icon;
    if (art.empty()) {
        const TileWorld* t = ctx_.continent.tile(id_);
        // An id the continent does not know falls back to the kind "none". A tile of type "path"
        // without an icon draws Pev_Sprite/World/path.png.
        art = "Pev_Sprite/World/" + (t ? t->data.type : std::string("none")) + ".png";
    }
    TextureDraw opts;
    opts.tint = view.dimmed ? kDim : kWhite;
    canvas.texture(art, rect(), opts);
    if (view.explored) canvas.rect_outline(Rect{3, 3, 26, 26}, Color{160, 160, 160, 200}, 1);
    // Selection wins over hover, so a selected tile under the pointer shows one outline, not two.
    if (view.selected) canvas.rect_outline(rect(), kSelected, 2);
    else if (hovered() && view.clickable) canvas.rect_outline(rect(), kWhite, 1);
}

// ---- preview button ------------------------------------------------------------------

PreviewButton::PreviewButton(GameContext& ctx, size_t index, const PreviewView& v, Vec2 at)
    : Button("Button_Enemy_Cont", "", {at.x, at.y, 32, 32}), view(v), ctx_(ctx), index_(index) {
    icon = v.icon;
    on_enter = [this] {
        ctx_.sound.new_sound("Hover");
        // The enemy record is tried before the item record. A preview with neither sounds but
        // leaves the hover record alone.
        if (view.enemy) set_hover(ctx_, "enemy_cont", view.enemy->to_json());
        else if (view.item) set_hover(ctx_, "item_cont", view.item->to_json());
    };
    on_exit = [this] { clear_hover(ctx_); };
    // Items and hidden kinds cannot be pressed.
    disabled = view.is_item || view.hidden;
    // The button passes on its index and not the kind, so it must keep matching the continent's
    // preview list. sync_previews rebuilds the buttons when that list's signature changes.
    on_pressed = [this] { press_map_preview(ctx_, index_); };
}

void PreviewButton::draw(Canvas& canvas) {
    if (view.is_item) {
        TextureDraw backing;
        backing.tint = {90, 90, 90, 255};
        canvas.texture("Pev_Sprite/UI/Bag.png", rect(), backing);
    }
    if (!view.icon.empty()) canvas.texture(view.icon, rect());
    else canvas.texture(view.is_item ? "Pev_Sprite/Items/item.png" : "Pev_Sprite/Enemies/enemy.png", rect());
    if (view.tint) canvas.circle({27, 5}, 3, Color{255, 200, 60, 255});
    if (view.is_boss) canvas.rect_outline(rect(), Color{255, 80, 80, 200}, 1);
    if (hovered()) canvas.rect_outline(rect(), kWhite, 1);
}

// ---- the map view --------------------------------------------------------------------

WorldMapView::WorldMapView(GameContext& ctx, std::string owner_label)
    : Node("Continent"), ctx_(ctx), owner_(std::move(owner_label)) {
    position = {kMapX, kMapY};
    size = {Continent::kSpacing * 16.f + 120, 650};
    mouse_filter = MouseFilter::Ignore;
    z = 50;
    // The continent is told the same origin this node is placed at, so both work from one map
    // position.
    ctx_.continent.set_map_position(int(kMapX), int(kMapY));

    picture_ = &add<Sprite>("Place", "", Vec2{64, 64});
    picture_->position = {0, 300};
    desc_ = &add<RichLabel>("Description", "", Vec2{440, 110}, Font{14, false});
    desc_->position = {72, 300};
    desc2_ = &add<RichLabel>("Description2", "", Vec2{440, 40}, Font{14, false});
    desc2_->position = {72, 412};
    date_ = &add<RichLabel>("Date", "", Vec2{200, 60}, Font{14, false});
    date_->position = {Continent::kSpacing * 16.f - 200, 40};
    preview_anchor_ = &add<Node>("Preview_Anchor");
    preview_anchor_->position = {72, 456};

    enter_ = &add<Button>("Enter", ">", Rect{0, 0, 32, 32});
    enter_->z = 5;
    enter_->on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    enter_->on_pressed = [this] { enter_selected(ctx_); };

    add<PathPlayer>(ctx_);
    swap_ = &add<Button>("Swap", "<>", Rect{Continent::kSpacing * 16.f + 16, 125, 32, 32});
    swap_->on_enter = [this] {
        ctx_.sound.new_sound("Hover");
        set_hover(ctx_, "SwapCont", Json{{"title", "SwapCont"}});
    };
    swap_->on_exit = [this] { clear_hover(ctx_); };
    swap_->on_pressed = [this] { ctx_.continent.swap_pressed(); };

    // Must stay last: refresh uses the buttons, labels, picture and preview anchor created above
    // without checking them for null.
    refresh();
}

bool WorldMapView::own_screen() const { return root_screen(ctx_, owner_) == owner_; }

// The order counts. The run is synced before the continent is asked anything, and active_ is set
// before sync_tiles and sync_previews, which both use it to disable their buttons.
void WorldMapView::refresh() {
    sync_map_run(ctx_);
    Continent& c = ctx_.continent;
    active_ = own_screen() && !c.paused();
    // Transparent and inert: invisible nodes take no input.
    visible = active_;
    sync_tiles();

    enter_->visible = c.enter_shown();
    enter_->disabled = !active_ || !c.enter_clickable();
    // With nothing selected the button keeps its last position.
    if (const TileWorld* sel = c.selected_tile()) enter_->position = {float(sel->px), float(sel->py)};
    swap_->visible = c.swap_shown();
    swap_->disabled = !active_;
    picture_->texture = c.place_picture();
    picture_->visible = !c.place_picture().empty();
    desc_->set_text(c.description_area());
    desc2_->set_text(c.description_area2());
    date_->set_text(c.date_area());
    sync_previews();
}

void WorldMapView::sync_tiles() {
    const std::vector<TileView> views = ctx_.continent.views();
    // Buttons are made anew only when the number of tiles changes; otherwise the existing ones are
    // updated in place, matched by index. The pointers are dropped together with queue_free, so no
    // later refresh touches a button that is going.
    if (views.size() != tiles_.size()) {
        for (MapTileButton* b : tiles_) b->queue_free();
        tiles_.clear();
        for (const TileView& v : views) tiles_.push_back(&add<MapTileButton>(ctx_, v.id));
    }
    for (size_t i = 0; i < views.size(); ++i) {
        MapTileButton& b = *tiles_[i];
        b.view = views[i];
        b.position = {float(views[i].px), float(views[i].py)};
        // The current tile stays visible even when its view is not shown, though its hover handler
        // then does nothing.
        b.visible = views[i].shown || views[i].current;
        b.disabled = !active_ || !views[i].clickable;
    }
}

void WorldMapView::sync_previews() {
    const std::vector<PreviewView>& pv = ctx_.continent.previews();
    // The signature holds the selected id, then each icon, with a question mark after a hidden
    // one. Tile 7 with a.png and a hidden b.png gives "7|a.png|b.png?". While it stays the same
    // the buttons are kept, so the one under the pointer is not replaced on every frame.
    std::string sig = std::to_string(ctx_.continent.selected_tile() ? ctx_.continent.selected_tile()->id : -1);
    for (const PreviewView& v : pv) sig += "|" + v.icon + (v.hidden ? "?" : "");
    if (sig == preview_sig_) {
        // The map can become active or inactive under an unchanged signature, so the disabled
        // state is worked out again, including the item and hidden rule from the constructor.
        for (PreviewButton* b : preview_buttons()) b->disabled = !active_ || b->view.is_item || b->view.hidden;
        return;
    }
    preview_sig_ = sig;
    for (const auto& ch : preview_anchor_->children()) ch->queue_free();
    for (size_t i = 0; i < pv.size(); ++i) {
        auto& b = preview_anchor_->add<PreviewButton>(ctx_, i, pv[i], Vec2{float(pv[i].px), 0});
        // Only ever adds a reason to be disabled; assigning !active_ outright would enable the
        // items and hidden kinds that the constructor disabled.
        if (!active_) b.disabled = true;
    }
}

// Buttons already told to go can still be among the anchor's children after a rebuild, so they are
// filtered out.
std::vector<PreviewButton*> WorldMapView::preview_buttons() const {
    std::vector<PreviewButton*> out;
    for (const auto& ch : preview_anchor_->children())
        if (auto* b = dynamic_cast<PreviewButton*>(ch.get()); b && !b->is_going()) out.push_back(b);
    return out;
}

MapTileButton* WorldMapView::tile_button(int id) const {
    for (MapTileButton* b : tiles_)
        if (b->id() == id) return b;
    return nullptr;
}

void WorldMapView::update(double /*dt*/) {
    refresh();
    const MapRun& run = ctx_.continent.run();
    // One frame off the path or on another screen sets the count back to 0. The line thus shows
    // from the 50th matching frame in a row.
    connector_.step(run.type == "path" && run.screen == "game");
}

void WorldMapView::draw(Canvas& canvas) {
    const Continent& c = ctx_.continent;
    if (c.marker_shown())
        if (const TileWorld* cur = c.current_tile())
            canvas.rect_outline({float(cur->px) - 2, float(cur->py) - 2, 36, 36}, kMarker, 2);
    if (connector_.open()) {
        // Half of the 32 by 32 buttons is added so that the line runs from centre to centre.
        const Vec2 a = swap_->position + Vec2{16, 16};
        const Vec2 b = enter_->position + Vec2{16, 16};
        canvas.line(a, b, kConnector, 2);
    }
}

}  // namespace quelm
