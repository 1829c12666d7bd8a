#include "platform/sdl/sdl_canvas.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/files.h"

namespace quelm {

// --- fonts --------------------------------------------------------------------------------

namespace {
// A directory in the environment comes first, but if it lacks the file the system folder is still
// tried. An empty result means neither has it.
std::string find_font(const char* file) {
    if (const char* dir = std::getenv("QUELM_FONT_DIR"); dir && *dir) {
        std::string p = join_path(dir, file);
        if (file_exists(p)) return p;
    }
    std::string p = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    return file_exists(p) ? p : std::string();
}
}  // namespace

SdlFonts::SdlFonts(Console& console) : console_(console) {
    sans_ = find_font("DejaVuSans.ttf");
    mono_ = find_font("DejaVuSansMono.ttf");
    // Each face stands in for the other, so after these two lines an empty sans_ means that no
    // font was found at all.
    if (mono_.empty()) mono_ = sans_;
    if (sans_.empty()) sans_ = mono_;
    if (sans_.empty())
        console_.warn("No font found (DejaVuSans.ttf in QUELM_FONT_DIR or /usr/share/fonts/truetype/dejavu): text is not drawn");
}

// Must run before TTF_Quit, since fonts cannot be closed after it. Null entries are failed opens.
SdlFonts::~SdlFonts() {
    for (auto& [k, f] : open_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* SdlFonts::get(const Font& f) {
    // The clamped size is part of the key, so requests for 300 and 200 share one font.
    auto key = std::make_pair(f.mono, std::clamp(f.size, 4, 200));
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    const std::string& path = f.mono ? mono_ : sans_;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), key.second);
    if (!font && !path.empty()) console_.warn_once("font:" + path, "Cannot open font " + path + ": " + TTF_GetError());
    // A failed open is stored as null too, so the file is not tried again at each draw.
    open_[key] = font;
    return font;
}

// --- canvas -------------------------------------------------------------------------------

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, SdlFonts& fonts, std::string resource_root, Console& console)
    : r_(renderer), fonts_(fonts), root_(std::move(resource_root)), console_(console) {
    // Holds for fills, lines and untextured geometry. Without it a colour's alpha would not let
    // the background show through.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

// The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, and freeing
// them again would be an error.
SdlCanvas::~SdlCanvas() {
    for (auto& [k, t] : textures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : text_)
        if (t.tex) SDL_DestroyTexture(t.tex);
}

void SdlCanvas::begin_frame(Color c) {
    // A clip left from the last frame would otherwise cut the drawing of this one.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

void SdlCanvas::do_fill_rect(Rect r, Color c) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(r_, &fr);
}

void SdlCanvas::do_rect_outline(Rect r, Color c, float t) {
    t = std::max(1.f, t);
    do_fill_rect({r.x, r.y, r.w, t}, c);
    do_fill_rect({r.x, r.y + r.h - t, r.w, t}, c);
    // The side bars leave out the corners, which the top and bottom bars cover. A translucent
    // colour would look darker where bars overlapped.
    do_fill_rect({r.x, r.y + t, t, r.h - 2 * t}, c);
    do_fill_rect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

// Thin lines use SDL's own line. Wider ones become a rectangle of two triangles, its corners half
// the width to each side: a horizontal line of width 4 has n = (0, 2), so it reaches from y - 2 to
// y + 2. A line without length has no direction and would divide by zero, so it draws nothing.
void SdlCanvas::do_line(Vec2 a, Vec2 b, Color c, float width) {
    if (width <= 1.01f) {
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(r_, a.x, a.y, b.x, b.y);
        return;
    }
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    SDL_Color col{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4] = {{{a.x + nx, a.y + ny}, col, {0, 0}},
                       {{a.x - nx, a.y - ny}, col, {0, 0}},
                       {{b.x - nx, b.y - ny}, col, {0, 0}},
                       {{b.x + nx, b.y + ny}, col, {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void SdlCanvas::do_circle(Vec2 m, float radius, Color c, bool filled) {
    constexpr int kSeg = 32;
    SDL_Color col{c.r, c.g, c.b, c.a};
    if (filled) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        v.push_back({{m.x, m.y}, col, {0, 0}});
        for (int i = 0; i <= kSeg; ++i) {
            float a = float(i) * 6.2831853f / kSeg;
            v.push_back({{m.x + radius * std::cos(a), m.y + radius * std::sin(a)}, col, {0, 0}});
            // Vertex 0 is the centre and rim point i sits at index i + 1, so this triangle joins
            // the centre to rim points i - 1 and i. The last rim point repeats the first and
            // closes the circle.
            if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
        }
        SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
        return;
    }
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_FPoint pts[kSeg + 1];
    for (int i = 0; i <= kSeg; ++i) {
        float a = float(i) * 6.2831853f / kSeg;
        pts[i] = {m.x + radius * std::cos(a), m.y + radius * std::sin(a)};
    }
    SDL_RenderDrawLinesF(r_, pts, kSeg + 1);
}

// Paints the shape pixel by pixel on a surface, lays the glyph over it and uploads the result.
// Null when SDL cannot make the surface or the texture; without a font the shape stays bare.
SDL_Texture* SdlCanvas::make_fallback(const std::string& path) {
    constexpr int kSize = 32;
    FallbackArt art = fallback_art(path);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    Uint32 fill = SDL_MapRGBA(s->format, art.color.r, art.color.g, art.color.b, 255);
    Uint32 edge = SDL_MapRGBA(s->format, art.color.r / 2, art.color.g / 2, art.color.b / 2, 255);
    auto* px = static_cast<Uint32*>(s->pixels);
    // SDL gives the pitch in bytes, and a row may be wider than its pixels; px counts in 4-byte
    // pixels.
    int pitch = s->pitch / 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Measured from the pixel's centre, so the shape is symmetric: column 0 gives -15.5
            // and column 31 gives 15.5. The disc then fills up to 15 and its edge starts beyond
            // 13.
            float dx = float(x) + 0.5f - kSize / 2.f, dy = float(y) + 0.5f - kSize / 2.f;
            float d = std::sqrt(dx * dx + dy * dy);
            const float manhattan = std::fabs(dx) + std::fabs(dy);
            bool in = false, border = false;
            switch (art.shape) {
                case FallbackArt::Shape::Disc:
                    in = d <= kSize / 2.f - 1;
                    border = in && d > kSize / 2.f - 3;
                    break;
                case FallbackArt::Shape::Diamond:
                    in = manhattan <= kSize / 2.f;
                    border = in && manhattan > kSize / 2.f - 2.5f;
                    break;
                case FallbackArt::Shape::Square:
                    in = x >= 1 && y >= 1 && x < kSize - 1 && y < kSize - 1;
                    border = in && (x < 3 || y < 3 || x >= kSize - 3 || y >= kSize - 3);
                    break;
            }
            if (in) px[y * pitch + x] = border ? edge : fill;
        }
    if (TTF_Font* f = fonts_.get({art.glyph.size() > 1 ? 14 : 18, false})) {
        if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, art.glyph.c_str(), SDL_Color{255, 255, 255, 255})) {
            // Centred; a glyph larger than the image gets a negative offset, and the blit clips
            // it.
            SDL_Rect dst{(kSize - g->w) / 2, (kSize - g->h) / 2, g->w, g->h};
            SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(g, nullptr, s, &dst);
            SDL_FreeSurface(g);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    return t;
}

const SdlCanvas::Tex& SdlCanvas::texture_for(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    Tex t;
    if (auto full = resolve_resource(root_, path); full && file_exists(*full)) {
        t.tex = IMG_LoadTexture(r_, full->c_str());
        if (!t.tex) console_.warn_once("tex:" + path, "Cannot load " + *full + ": " + IMG_GetError());
        t.found = t.tex != nullptr;
    }
    if (!t.tex) t.tex = make_fallback(path);
    if (t.tex) {
        SDL_QueryTexture(t.tex, nullptr, nullptr, &t.w, &t.h);
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    }
    return textures_.emplace(path, t).first->second;
}

bool SdlCanvas::texture_exists(const std::string& path) { return texture_for(path).found; }

Vec2 SdlCanvas::texture_size(const std::string& path) {
    const Tex& t = texture_for(path);
    return {float(t.w), float(t.h)};
}

void SdlCanvas::do_texture(const std::string& path, Rect dst, const TextureDraw& o) {
    const Tex& t = texture_for(path);
    if (!t.tex) return;
    // Tint and alpha are state of the shared texture, so every draw sets them again; otherwise the
    // last tint would stay.
    SDL_SetTextureColorMod(t.tex, o.tint.r, o.tint.g, o.tint.b);
    SDL_SetTextureAlphaMod(t.tex, o.tint.a);
    SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
    SDL_Rect src;
    if (o.src) src = {int(o.src->x), int(o.src->y), int(o.src->w), int(o.src->h)};
    // With no centre given, SDL rotates around the middle of dst.
    SDL_RenderCopyExF(r_, t.tex, o.src ? &src : nullptr, &d, o.rotation_deg, nullptr, SDL_FLIP_NONE);
}

// The letter ends the digits of the size, so keys cannot run together: "Hi" in size 16 sans gives
// "16s|Hi".
std::string SdlCanvas::text_key(const std::string& utf8, const Font& font) {
    return std::to_string(font.size) + (font.mono ? "m|" : "s|") + utf8;
}

// Null when there is no font, the text is empty or rendering fails; such failures are not cached.
// The pointer leads into the cache, so use it before the next call, which may evict that entry.
const SdlCanvas::Text* SdlCanvas::text_for(const std::string& utf8, const Font& font) {
    std::string key = text_key(utf8, font);
    auto it = text_.find(key);
    if (it != text_.end()) {
        // splice moves the list node to the front without invalidating the iterator stored in the
        // entry.
        text_lru_.splice(text_lru_.begin(), text_lru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* f = fonts_.get(font);
    if (!f || utf8.empty()) return nullptr;
    // Rendered once in white; the colour is applied as a modulation when drawn.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    Text t;
    t.tex = SDL_CreateTextureFromSurface(r_, s);
    t.w = s->w;
    t.h = s->h;
    SDL_FreeSurface(s);
    if (!t.tex) return nullptr;
    // Makes room before inserting. The back of the list is the text unused for longest; its
    // texture, map entry and list node must go together, or a later eviction would look up a key
    // that is gone.
    if (text_.size() >= kTextCacheSize) {
        auto old = text_.find(text_lru_.back());
        SDL_DestroyTexture(old->second.tex);
        text_.erase(old);
        text_lru_.pop_back();
    }
    text_lru_.push_front(key);
    t.lru = text_lru_.begin();
    return &text_.emplace(std::move(key), t).first->second;
}

void SdlCanvas::do_text(const std::string& utf8, Vec2 pos, const Font& font, Color c) {
    const Text* t = text_for(utf8, font);
    if (!t) return;
    SDL_SetTextureColorMod(t->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->tex, c.a);
    // Whole coordinates keep glyphs sharp; a fractional start could smear them over neighbouring
    // pixels.
    SDL_FRect d{std::round(pos.x), std::round(pos.y), float(t->w), float(t->h)};
    SDL_RenderCopyF(r_, t->tex, nullptr, &d);
}

Vec2 SdlCanvas::measure_text(const std::string& utf8, const Font& font) {
    std::string key = text_key(utf8, font);
    if (auto it = measures_.find(key); it != measures_.end()) return it->second;
    // The estimate used when there is no font or sizing fails: 5 bytes at size 10 give a width of
    // 30. It counts bytes, so accented letters count more than once.
    Vec2 m{float(utf8.size()) * float(font.size) * 0.6f, line_height(font)};
    if (TTF_Font* f = fonts_.get(font)) {
        int w = 0, h = 0;
        if (utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0) m = {float(w), line_height(font)};
    }
    // Sizes are cheap to work out again, so the whole cache is emptied instead of tracking use.
    if (measures_.size() > 8192) measures_.clear();
    measures_.emplace(std::move(key), m);
    return m;
}

float SdlCanvas::line_height(const Font& font) {
    if (TTF_Font* f = fonts_.get(font)) return float(TTF_FontLineSkip(f));
    // Without a font the height follows from the size alone: 16 gives 20.
    return std::round(float(font.size) * 1.25f);
}

void SdlCanvas::do_set_clip(std::optional<Rect> r) {
    // No rectangle means no clip; SDL takes null for that.
    if (!r) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    SDL_Rect c{int(std::floor(r->x)), int(std::floor(r->y)), int(std::ceil(r->w)), int(std::ceil(r->h))};
    SDL_RenderSetClipRect(r_, &c);
}

}  // namespace quelm
