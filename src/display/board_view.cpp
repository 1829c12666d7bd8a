/*
 * Paints the level as tiles, unit tokens and markers, and turns the pointer's position into hover
 * descriptions and clicks. Board events enter through follow, which records slides and wobbles per
 * unit in motion_; update runs their timers down and drops finished entries, and the drawing code
 * reads what is left to place each token. The level itself holds where a unit stands, so motion_
 * only shifts the picture for a moment. What a tile looks like in the player's eyes (dimmed,
 * glittering, resident hidden) comes from the screen's look for that tile, not from the tile.
 * Pointer input takes the reverse path: pixel to tile, then to the shared hover state or back to
 * the screen.
 */
#include "display/board_view.h"

#include <algorithm>
#include <cmath>

#include "board/continent.h"
#include "display/level_screen.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_scheduler.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "core/unit.h"
#include "platform/rich_text.h"

namespace quelm {

namespace {

constexpr float kTile = static_cast<float>(kTilePixels);

// Alpha is kept, so dimming doesn't make a colour see-through. k must stay within 0 to 1: a larger
// product may not fit in uint8_t.
Color scale(Color c, float k) {
    return {uint8_t(c.r * k), uint8_t(c.g * k), uint8_t(c.b * k), c.a};
}

// An empty result means there is no picture to try (no tables, unknown tileset or unnamed sprite),
// and draw_tile then paints the tile from its palette.
std::string picture(const Services& s, const Tile& t) {
    const Tileset* ts = s.tables ? s.tables->tilesets.find(t.tileset) : nullptr;
    if (!ts) return "";
    const std::string& name = t.is_wall() ? (t.variant == 0 ? ts->wall_a : ts->wall_b)
                                          : (t.variant == 0 ? ts->ground_a : ts->ground_b);
    return name.empty() ? "" : "Pev_Sprite/Environment/" + name + ".png";
}

std::string initial(const Unit& u) {
    std::string n = u.type() ? u.type()->name : u.get_name();
    // Markup goes first, or the letter of a tag would be taken: "[b]orc" must give "O", not "B".
    n = strip_bbcode(n);
    for (char ch : n)
        if (std::isalnum(static_cast<unsigned char>(ch))) return std::string(1, static_cast<char>(std::toupper(ch)));
    return u.is_player() ? "@" : "?";
}

}  // namespace

namespace {

// h in [0, 360), s and v in [0, 1].
Color hsv(float h, float sat, float v) {
    // c is the spread between the strongest and weakest channel, hp the sixth of the colour wheel,
    // and x the middle channel; m then lifts all three to the wanted brightness. Hue 120, sat
    // 0.28, v 0.34 gives c = 0.0952, x = 0, m = 0.2448, so the colour is (62, 86, 62).
    const float c = v * sat, hp = std::fmod(h, 360.f) / 60.f, x = c * (1 - std::fabs(std::fmod(hp, 2.f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const float m = v - c;
    const auto u = [m](float k) { return static_cast<uint8_t>(std::clamp((k + m) * 255.f, 0.f, 255.f)); };
    return {u(r), u(g), u(b), 255};
}

Color mix(Color a, Color b, float k) {
    // y - x is computed as int, so it can go negative when b is darker: 86 towards 0 with k 0.35
    // gives 55. k = 0 yields a, k = 1 yields b.
    const auto l = [k](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * k); };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), a.a};
}

constexpr Color kBlankWall{16, 16, 20, 255};
constexpr Color kBlankMark{34, 34, 42, 255};

}  // namespace

TilePalette tile_palette(const std::string& tileset) {
    // The hue depends on the name alone, so a tileset keeps its colours wherever it is drawn; two
    // names may share a hue. Telling wall from floor therefore rests on brightness: 0.34 to 0.38
    // for floors against 0.62 for the wall's face.
    const float hue = static_cast<float>(stable_hash(tileset) % 360);
    TilePalette p;
    p.floor = hsv(hue, 0.28f, 0.34f);
    p.floor_alt = hsv(hue, 0.24f, 0.38f);
    p.wall = hsv(hue, 0.35f, 0.62f);
    p.wall_light = hsv(hue, 0.22f, 0.82f);
    p.wall_shade = hsv(hue, 0.45f, 0.36f);
    return p;
}

Color tileset_color(const std::string& tileset, bool wall, int variant) {
    const TilePalette p = tile_palette(tileset);
    return wall ? p.wall : (variant == 1 ? p.floor_alt : p.floor);
}

Color token_color(TokenSide side) {
    switch (side) {
        case TokenSide::Player: return {250, 205, 60, 255};
        case TokenSide::Ally: return {70, 190, 90, 255};
        // Leaves the switch for the red below, which also serves a value outside the enum.
        case TokenSide::Enemy: break;
    }
    return {215, 55, 50, 255};
}

// m is the centre of the token. The glyph is ignored for the player, and tint multiplies each
// colour used, so a dimmed unit darkens as a whole.
void draw_unit_token(Canvas& c, Vec2 m, float radius, TokenSide side, const std::string& glyph, Color tint) {
    const Color body = token_color(side) * tint;
    if (side == TokenSide::Player) {
        // A ringed gold star: no other unit has a ring or a star.
        c.circle(m, radius + 1, Color{255, 255, 255, 255} * tint);
        c.circle(m, radius - 1, body);
        const Font f{static_cast<int>(radius * 1.6f), false};
        const std::string star = "\u2605";
        const Vec2 sz = c.measure_text(star, f);
        c.text(star, {m.x - sz.x / 2, m.y - sz.y / 2}, f, Color{90, 50, 0, 255} * tint);
        return;
    }
    c.circle(m, radius, body);
    c.circle(m, radius, Color{20, 10, 10, 255} * tint, false);
    const Font f{static_cast<int>(radius * 1.3f), true};
    const Vec2 sz = c.measure_text(glyph, f);
    c.text(glyph, {m.x - sz.x / 2, m.y - sz.y / 2}, f, Color{15, 10, 10, 255} * tint);
}

BoardView::BoardView(LevelScreen& screen) : Node("Board"), screen_(screen) {
    position = {static_cast<float>(kBoardOffsetX), static_cast<float>(kBoardOffsetY)};
    size = {kLevelWidth * kTile, kLevelHeight * kTile};
    mouse_filter = MouseFilter::Stop;
}

Vec2 BoardView::unit_position(const Unit& u) const {
    const auto it = motion_.find(u.self);
    // k is the share of the slide still to go: 1 at the start, 0 at rest. With from.x 64, to.x 96
    // and k 0.25 the unit is drawn at 88.
    const double k = it == motion_.end() ? 0.0 : std::clamp(it->second.slide_left / kSlideTime, 0.0, 1.0);
    // Also catches a unit without an entry, so the iterator is only dereferenced below when it is
    // valid. At rest the residence tile decides, not the slide's end point.
    if (k <= 0) return {static_cast<float>(u.residence.x * kTile), static_cast<float>(u.residence.y * kTile)};
    const Motion& m = it->second;
    return {static_cast<float>(m.to.x - (m.to.x - m.from.x) * k), static_cast<float>(m.to.y - (m.to.y - m.from.y) * k)};
}

void BoardView::follow(const OutboxEvent& e) {
    using K = OutboxEvent::Kind;
    // A new slide replaces one still running, and a wobble in progress goes on beside it.
    if (e.kind == K::slide) {
        Motion& m = motion_[e.unit];
        m.from = e.at;
        m.to = e.to;
        m.slide_left = kSlideTime;
    } else if (e.kind == K::snap) {
        // Uses find rather than [], so a snap adds no entry for a unit at rest; a running wobble
        // is left alone.
        if (auto it = motion_.find(e.unit); it != motion_.end()) it->second.slide_left = 0;
    } else if (e.kind == K::wobble) {
        motion_[e.unit].shake_left = kWobbleTime;
    }
}

void BoardView::update(double dt) {
    animating_ = false;
    // Only units in motion are visited; a motion that ended (or whose unit is gone) goes.
    Level* lv = screen_.level();
    for (auto it = motion_.begin(); it != motion_.end();) {
        Motion& m = it->second;
        // Read before the timers drop, so the update that brings a motion to zero still counts as
        // animating. With 0.01 s left and a dt of 0.016 the flag is true, though the entry is
        // erased just below.
        animating_ = animating_ || m.slide_left > 0 || m.shake_left > 0;
        m.slide_left = std::max(0.0, m.slide_left - dt);
        m.shake_left = std::max(0.0, m.shake_left - dt);
        const bool moving = m.slide_left > 0 || m.shake_left > 0;
        // erase hands back the next entry, so the iterator advances only in the other branch.
        // Without a level all motions are dropped.
        if (!moving || !lv || !lv->get(it->first)) it = motion_.erase(it);
        else ++it;
    }
}

void BoardView::draw_tile(Canvas& c, const Tile& t) {
    const TileLook& L = screen_.look(t.x, t.y);
    const Rect r{t.x * kTile, t.y * kTile, kTile, kTile};
    if (t.blank()) {
        // Solid rock: darker than any floor, with a faint mark so it never reads as floor.
        c.fill_rect(r, kBlankWall);
        c.fill_rect({r.x + 14, r.y + 14, 4, 4}, kBlankMark);
        return;
    }
    const Services& s = screen_.context().s;
    const std::string pic = picture(s, t);
    // Out of sight keeps the shapes: floors go dark, walls keep their lit edges.
    const float dim = L.dimmed ? (t.is_wall() ? 0.55f : 0.42f) : 1.0f;
    const Color grey = scale(kWhite, dim);
    // A named picture whose file is missing falls through to the painted tile as well.
    if (!pic.empty() && c.texture_exists(pic)) {
        TextureDraw d;
        d.tint = grey;
        c.texture(pic, r, d);
    } else if (t.is_wall()) {
        const TilePalette p = tile_palette(t.tileset);
        c.fill_rect(r, scale(p.wall, dim));
        // Diagonal hatching: each line joins the points where x + y = k inside the tile, and the
        // clamps keep its ends on the border. k = 8 runs from (0, 8) to (8, 0); k = kTile + 8 runs
        // from (8, kTile) to (kTile, 8).
        for (float k = 8; k < kTile * 2; k += 8) {
            const Vec2 a{r.x + std::max(0.f, k - kTile), r.y + std::min(k, kTile)};
            const Vec2 b{r.x + std::min(k, kTile), r.y + std::max(0.f, k - kTile)};
            c.line(a, b, scale(p.wall_shade, dim));
        }
        // The edges go over the hatching, light before shade, so the top right and bottom left
        // corners end up shaded.
        c.fill_rect({r.x, r.y, kTile, 3}, scale(p.wall_light, dim));
        c.fill_rect({r.x, r.y, 3, kTile}, scale(p.wall_light, dim));
        c.fill_rect({r.x, r.y + kTile - 3, kTile, 3}, scale(p.wall_shade, dim));
        c.fill_rect({r.x + kTile - 3, r.y, 3, kTile}, scale(p.wall_shade, dim));
    } else {
        const TilePalette p = tile_palette(t.tileset);
        c.fill_rect(r, scale(t.variant == 1 ? p.floor_alt : p.floor, dim));
        c.rect_outline(r, scale(mix(p.floor, kBlack, 0.35f), dim));
    }
    if (t.is_stairs()) {
        // Gold steps on black, going down to the right: no other tile has them.
        const Color gold = scale({255, 215, 90, 255}, L.dimmed ? 0.6f : 1.0f);
        c.fill_rect({r.x + 4, r.y + 4, 24, 24}, {10, 8, 4, 255});
        for (int i = 0; i < 3; ++i) {
            // The right end stays at 25 while the left moves in, so the steps start at x 7, 13 and
            // 19 with widths 18, 12 and 6.
            const float y = r.y + 8 + i * 6.f, x = r.x + 7 + i * 6.f;
            c.fill_rect({x, y, r.x + 25 - x, 4}, gold);
        }
        c.rect_outline({r.x + 3, r.y + 3, 26, 26}, gold, 2);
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
    // The swing is at most 3 pixels each way and shrinks to sin(0) = 0 as the timer ends, so the
    // token comes to rest without a jump. It is added here only; unit_position doesn't include it.
    if (auto it = motion_.find(u.self); it != motion_.end() && it->second.shake_left > 0)
        p.x += static_cast<float>(std::sin(it->second.shake_left * 60.0) * 3.0);
    const TokenSide side = u.is_player() ? TokenSide::Player
                                         : (u.object_type == "ally" ? TokenSide::Ally : TokenSide::Enemy);
    Color tint = u.is_player() ? kWhite : L.resident_tint;
    if (L.resident_dimmed) tint = scale(tint, 0.3f);
    draw_unit_token(c, {p.x + kTile / 2, p.y + kTile / 2}, 12, side, initial(u), tint);
    if (u.HP < u.HP_max) {
        // The clamp keeps the bar inside its 26 pixel back: a share of 0.5 gives 13 pixels.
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
    const LevelPlay& play = screen_.play();
    // This loop and the later one use the same test with opposite outcomes, so an event is drawn
    // once, either faintly under the units or as an outline over them.
    for (const DelayedEvent& e : play.delayed_events.list()) {
        const bool bright = DelayedEvents::bright(e, play.tick_new, player, s.scheduler->is_game_active);
        if (bright) continue;
        c.circle({e.tile.x * kTile + kTile / 2, e.tile.y * kTile + kTile / 2}, 13, Color{255, 140, 40, 255}.with_alpha(0.3f));
    }
    // Units wait until the whole floor is painted; otherwise a token sliding between two tiles
    // would be covered by the one painted later.
    for (TileRef r : lv->Tile_All) {
        const Tile& t = *lv->get(r);
        if (const Unit* u = lv->resident(t)) draw_unit(c, *u, t);
    }
    for (const DelayedEvent& e : play.delayed_events.list()) {
        if (!DelayedEvents::bright(e, play.tick_new, player, s.scheduler->is_game_active)) continue;
        c.circle({e.tile.x * kTile + kTile / 2, e.tile.y * kTile + kTile / 2}, 13, {255, 140, 40, 255}, false);
    }
    for (const FloatingText& f : screen_.floating()) {
        // Text climbs 0.4 pixels per frame: 75 frames left gives no rise, 0 left gives 30 pixels.
        const float rise = static_cast<float>(75 - f.frames_left) * 0.4f;
        c.text(strip_bbcode(f.text), {f.tile.x * kTile, f.tile.y * kTile - 6 - rise}, Font{12}, {200, 200, 200, 255});
    }
}

// The pointer on a unit shows its description in the message area, on a tile the tile's;
// leaving the board gives the area back to the log.
void BoardView::hover_at(Vec2 pos) {
    Services& s = screen_.context().s;
    MessageLog* log = s.messages.get();
    Level* lv = screen_.level();
    if (!log || !s.ui) return;
    HoverState& hover = s.ui->hover;
    const Vec2 g = global_position();
    // floor, not a bare cast: a pointer 10 pixels left of the board must give a negative column,
    // while truncation would give column 0.
    const int x = static_cast<int>(std::floor((pos.x - g.x) / kTile));
    const int y = static_cast<int>(std::floor((pos.y - g.y) / kTile));
    const bool on_board = lv && lv->in_bounds(x, y) && is_visible_in_tree();
    if (!on_board) {
        // Clears the hover only if this view was the one hovering and the entry is still of a kind
        // it sets, so a description placed by something else survives.
        if (hovering_ && (hover.type == "unit" || hover.type == "feature")) {
            hover.clear();
            log->mark_changed();
        }
        hovering_ = false;
        return;
    }
    hovering_ = true;
    const TileRef t = lv->tile_ref(x, y);
    const Unit* u = lv->resident(t);
    if (u && !u->is_player() && !u->is_dead()) {
        const UnitRef* now = std::get_if<UnitRef>(&hover.info);
        // The pointer moves many times within one tile; returning here keeps the log from being
        // marked changed each time.
        if (hover.type == "unit" && now && *now == u->self) return;
        hover.set(u->self, "unit");
    } else {
        const TileRef* now = std::get_if<TileRef>(&hover.info);
        if (hover.type == "feature" && now && *now == t) return;
        hover.set(t, "feature");
    }
    log->mark_changed();
}

void BoardView::input(InputEvent& ev) {
    if (ev.kind == InputEvent::Kind::MouseMove) {
        hover_at(ev.pos);
        return;
    }
    if (ev.kind != InputEvent::Kind::MouseButton || !ev.pressed || ev.button != MouseButton::Left) return;
    const Vec2 g = global_position();
    const int x = static_cast<int>(std::floor((ev.pos.x - g.x) / kTile));
    const int y = static_cast<int>(std::floor((ev.pos.y - g.y) / kTile));
    Level* lv = screen_.level();
    if (!lv || !lv->in_bounds(x, y)) return;
    // Consumed only once the click is known to hit a tile, so a press outside the level stays
    // available to others.
    ev.consume();
    const TileRef t = lv->tile_ref(x, y);
    // The player's own tile counts as a tile click, not a unit click.
    if (const Unit* u = lv->resident(t); u && !u->is_player()) screen_.unit_clicked(u->self);
    else screen_.tile_clicked(t, false);
}

}  // namespace quelm
