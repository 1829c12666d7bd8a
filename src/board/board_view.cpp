/*
 * Paints the board from the level and the looks held by the level screen, and turns left clicks
 * into unit or tile picks. Each frame update() runs down the slide time stored on the unit and the
 * shake time stored here by unit handle; draw() then reads both to place the figures. Drawing goes
 * in layers: tiles, waiting events, units, events about to go, floating texts. Nothing here
 * changes the game state itself; clicks are handed to the screen.
 */
#include "board/board_view.h"

#include <algorithm>
#include <cmath>

#include "board/continent.h"
#include "board/level_screen.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/turn_scheduler.h"
#include "core/services.h"
#include "core/unit.h"
#include "platform/rich_text.h"

namespace quelm {

namespace {

// Tile positions scale with this, but the marks, figures and life bars below use fixed pixel
// offsets and sizes, so a new tile size means adjusting those by hand.
constexpr float kTile = static_cast<float>(kTilePixels);

// Darkens a colour and keeps its alpha. k must stay within 0 to 1, as a larger product may not fit
// a byte; fractions are cut off, so 255 at 0.3 gives 76.
Color scale(Color c, float k) {
    return {uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), c.a};
}

// Variant 0 takes the first picture and any other variant the second. An empty result, from
// missing tables, an unknown tileset or an unnamed picture, tells draw_tile to use a coloured
// square.
std::string picture(const Services& s, const Tile& t) {
    const Tileset* ts = s.tables ? s.tables->tilesets.find(t.tileset) : nullptr;
    if (!ts) return "";
    const std::string& name = t.is_wall() ? (t.variant == 0 ? ts->wall_a : ts->wall_b)
                                          : (t.variant == 0 ? ts->ground_a : ts->ground_b);
    return name.empty() ? "" : "Pev_Sprite/Environment/" + name + ".png";
}

// The markup goes first, or the letter could come from a tag: "[i]rat" must give "R", not "I". The
// player's "@" appears only when the name has no letter or digit.
std::string initial(const Unit& u) {
    std::string n = u.type() ? u.type()->name : u.get_name();
    n = strip_bbcode(n);
    for (char ch : n)
        if (std::isalnum(static_cast<unsigned char>(ch))) return std::string(1, static_cast<char>(std::toupper(ch)));
    return u.is_player() ? "@" : "?";
}

}  // namespace

// Three different shifts of the name's hash give the channels, each from 80 to 199, so a tileset
// keeps its colour between runs. The wall and variant factors add up: a channel of 199 becomes 89
// on a wall and 78 on a wall of variant 1.
Color tileset_color(const std::string& tileset, bool wall, int variant) {
    const uint64_t h = stable_hash(tileset);
    Color base{uint8_t(80 + h % 120), uint8_t(80 + (h >> 8) % 120), uint8_t(80 + (h >> 16) % 120), 255};
    if (wall) base = scale(base, 0.45f);
    if (variant == 1) base = scale(base, 0.88f);
    return base;
}

BoardView::BoardView(LevelScreen& screen) : Node("Board"), screen_(screen) {
    position = {static_cast<float>(kBoardOffsetX), static_cast<float>(kBoardOffsetY)};
    size = {kLevelWidth * kTile, kLevelHeight * kTile};
    mouse_filter = MouseFilter::Stop;
}

Vec2 BoardView::unit_position(const Unit& u) {
    const UnitVisual& v = u.visual;
    const double k = std::clamp(v.slide_time / 0.3, 0.0, 1.0);
    if (k <= 0) return {static_cast<float>(u.residence.x * kTile), static_cast<float>(u.residence.y * kTile)};
    return {static_cast<float>(v.slide_to_x - (v.slide_to_x - v.slide_from_x) * k),
            static_cast<float>(v.slide_to_y - (v.slide_to_y - v.slide_from_y) * k)};
}

void BoardView::update(double dt) {
    // Cleared every frame and set again by whatever still moves; the frame on which a time reaches
    // 0 still counts as moving.
    animating_ = false;
    Level* lv = screen_.level();
    if (!lv) return;
    for (UnitRef r : lv->all_units()) {
        Unit* u = lv->get(r);
        if (!u) continue;
        if (u->visual.slide_time > 0) {
            u->visual.slide_time = std::max(0.0, u->visual.slide_time - dt);
            animating_ = true;
        }
        // A fallen unit is not drawn: its shake plays out, then its view state goes with it.
        auto it = shakes_.find(r);
        const bool dead = u->is_dead();
        // Without this skip the lookup below would make a fresh entry for the dead unit, and an
        // old wobble count would start its shake over again.
        if (dead && it == shakes_.end()) continue;
        Shake& sh = it != shakes_.end() ? it->second : shakes_[r];
        // The count is compared with the last one seen, so several wobbles between two updates
        // make one shake, and a wobble during a shake restarts it at full length. A new entry
        // starts from 0, so a unit first met with a count above 0 shakes at once.
        if (u->visual.wobble_count != sh.seen) {
            sh.seen = u->visual.wobble_count;
            sh.left = kWobbleTime;
        }
        if (sh.left > 0) {
            sh.left = std::max(0.0, sh.left - dt);
            animating_ = true;
        }
        // Must come last, since sh refers into the map entry that is erased here.
        if (dead && sh.left <= 0) shakes_.erase(r);
    }
}

void BoardView::draw_tile(Canvas& c, const Tile& t) {
    const TileLook& L = screen_.look(t.x, t.y);
    const Rect r{t.x * kTile, t.y * kTile, kTile, kTile};
    if (t.blank()) return;  // an undrawn wall: the backdrop shows
    const Services& s = screen_.context().s;
    const std::string pic = picture(s, t);
    // Dimming applies to the ground, stairs and pile marks. Glitter and graves further down keep
    // their full colour on a dimmed tile.
    const float dim = L.dimmed ? 0.3f : 1.0f;
    const Color grey = scale(kWhite, dim);
    // A named picture may still lack its file, so the texture is looked up before use and the
    // coloured square takes over if it is absent.
    if (!pic.empty() && c.texture_exists(pic)) {
        TextureDraw d;
        d.tint = grey;
        c.texture(pic, r, d);
    } else {
        c.fill_rect(r, scale(tileset_color(t.tileset, t.is_wall(), t.variant), dim));
        if (t.is_wall()) c.rect_outline(r, scale({40, 40, 40, 255}, dim));
    }
    if (t.is_stairs()) {
        c.fill_rect({r.x + 6, r.y + 6, 20, 20}, scale({30, 20, 20, 255}, dim));
        c.text(">", {r.x + 11, r.y + 7}, Font{16, true}, scale({240, 220, 160, 255}, dim));
    }
    if (L.glitter) c.rect_outline({r.x + 1, r.y + 1, kTile - 2, kTile - 2}, L.glitter_color, 2);
    if (L.pile_marker) c.fill_rect({r.x + 20, r.y + 20, 9, 9}, scale({170, 120, 60, 255}, dim));
    if (L.grave) c.text("+", {r.x + 11, r.y + 6}, Font{18, true}, {200, 200, 200, 255});
}

void BoardView::draw_unit(Canvas& c, const Unit& u, const Tile& t) {
    const TileLook& L = screen_.look(t.x, t.y);
    if (L.resident_hidden || u.is_dead()) return;
    const auto* player_like = &u;
    if (player_like->is_player() && u.spritescreen == "hidden") return;
    Vec2 p = unit_position(u);
    // The shake is a sine of the time left, up to 3 pixels either way and nearly two swings in 0.2
    // s. It reaches 0 as the time does, so the figure settles without a jump. The lookup uses
    // find() so that drawing adds no entries.
    if (auto it = shakes_.find(u.self); it != shakes_.end() && it->second.left > 0)
        p.x += static_cast<float>(std::sin(it->second.left * 60.0) * 3.0);
    Color body = u.is_player() ? Color{90, 160, 255, 255}
                               : (u.object_type == "ally" ? Color{120, 220, 120, 255} : Color{230, 90, 70, 255});
    // The look's tint is for other units; the player keeps its own blue, though dimming below
    // applies to both.
    if (!u.is_player()) body = body * L.resident_tint;
    if (L.resident_dimmed) body = scale(body, 0.3f);
    c.circle({p.x + kTile / 2, p.y + kTile / 2}, 12, body);
    c.text(initial(u), {p.x + 11, p.y + 7}, Font{16, true}, kBlack);
    // A full bar stays hidden unless the unit asks for it. The clamp keeps the red part inside its
    // 26 pixel backing, whatever the percentage: half health gives 13.
    if (u.visual.life_bar_shown || u.HP < u.HP_max) {
        const float w = static_cast<float>(26 * std::clamp(u.hp_percent(), 0.0, 1.0));
        c.fill_rect({p.x + 3, p.y + 28, 26, 3}, {40, 0, 0, 255});
        c.fill_rect({p.x + 3, p.y + 28, w, 3}, {220, 30, 30, 255});
    }
}

void BoardView::draw(Canvas& c) {
    Level* lv = screen_.level();
    if (!lv) return;
    Services& s = screen_.context().s;
    const Unit* player = screen_.player();
    // The path's one tile is hidden: the world map lies over the board and shows the player.
    if (s.world && s.world->type == "path") return;
    c.fill_rect(rect(), {8, 8, 12, 255});
    for (TileRef r : lv->Tile_All) draw_tile(c, *lv->get(r));
    // Delayed events under the units while they wait, bright above them when about to go.
    for (const DelayedEvent& e : screen_.delayed_events.list()) {
        // The same test with the same arguments is made in the later loop, so an event is drawn
        // either here or there, not twice. Change both together.
        const bool bright = DelayedEvents::bright(e, screen_.tick_new(), player, s.scheduler->is_game_active);
        if (bright) continue;
        c.circle({e.tile.x * kTile + kTile / 2, e.tile.y * kTile + kTile / 2}, 13, Color{255, 140, 40, 255}.with_alpha(0.3f));
    }
    // Units get a pass of their own after all the tiles, or a unit sliding between tiles would be
    // painted over by a tile drawn later.
    for (TileRef r : lv->Tile_All) {
        const Tile& t = *lv->get(r);
        if (const Unit* u = lv->resident(t)) draw_unit(c, *u, t);
    }
    for (const DelayedEvent& e : screen_.delayed_events.list()) {
        if (!DelayedEvents::bright(e, screen_.tick_new(), player, s.scheduler->is_game_active)) continue;
        c.circle({e.tile.x * kTile + kTile / 2, e.tile.y * kTile + kTile / 2}, 13, {255, 140, 40, 255}, false);
    }
    for (const FloatingText& f : screen_.floating()) {
        // The text climbs 0.4 pixels a frame, counted from 75 frames left: with 25 left it has
        // risen 20 pixels.
        const float rise = static_cast<float>(75 - f.frames_left) * 0.4f;
        c.text(strip_bbcode(f.text), {f.tile.x * kTile, f.tile.y * kTile - 6 - rise}, Font{12}, {200, 200, 200, 255});
    }
}

void BoardView::input(InputEvent& ev) {
    if (ev.kind != InputEvent::Kind::MouseButton || !ev.pressed || ev.button != MouseButton::Left) return;
    const Vec2 g = global_position();
    // floor() and not a plain cast, which rounds toward zero: a click 5 pixels left of the board
    // must give column -1, outside, and not column 0.
    const int x = static_cast<int>(std::floor((ev.pos.x - g.x) / kTile));
    const int y = static_cast<int>(std::floor((ev.pos.y - g.y) / kTile));
    Level* lv = screen_.level();
    // Leaves before consume(), so a click that hits no tile is not used up here.
    if (!lv || !lv->in_bounds(x, y)) return;
    ev.consume();
    const TileRef t = lv->tile_ref(x, y);
    // A click on the player counts as a click on the tile it stands on.
    if (const Unit* u = lv->resident(t); u && !u->is_player()) screen_.unit_clicked(u->self);
    else screen_.tile_clicked(t, false);
}

}  // namespace quelm
