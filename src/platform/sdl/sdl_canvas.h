/*
 * Declares a canvas that draws through an SDL_Renderer, and the font store it takes its fonts
 * from. The canvas refers to the store without owning it, so several canvases can share one set of
 * opened fonts. Textures can't be shared that way, because SDL ties them to the renderer that made
 * them, so the image and text maps belong to the canvas.
 */
#pragma once
// The SDL_Renderer canvas (internal to the SDL back end).
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/canvas.h"
#include "platform/console.h"

namespace quelm {

// Fonts by style and size, opened on first use.
class SdlFonts {
public:
    explicit SdlFonts(Console& console);
    ~SdlFonts();
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;
    TTF_Font* get(const Font& f);  // null when no font file was found

private:
    Console& console_;
    std::string sans_, mono_;
    std::map<std::pair<bool, int>, TTF_Font*> open_;
};

class SdlCanvas : public Canvas {
public:
    SdlCanvas(SDL_Renderer* renderer, SdlFonts& fonts, std::string resource_root, Console& console);
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    Vec2 measure_text(const std::string& utf8, const Font& font) override;
    float line_height(const Font& font) override;
    bool texture_exists(const std::string& path) override;
    Vec2 texture_size(const std::string& path) override;
    void begin_frame(Color clear) override;

    static constexpr size_t kTextCacheSize = 1024;
    size_t cached_texts() const { return text_.size(); }

protected:
    void do_fill_rect(Rect r, Color c) override;
    void do_rect_outline(Rect r, Color c, float thickness) override;
    void do_line(Vec2 a, Vec2 b, Color c, float width) override;
    void do_circle(Vec2 centre, float radius, Color c, bool filled) override;
    void do_texture(const std::string& path, Rect dst, const TextureDraw& opts) override;
    void do_text(const std::string& utf8, Vec2 pos, const Font& font, Color c) override;
    void do_set_clip(std::optional<Rect> r) override;

private:
    // Until it is filled in, an entry counts as not found and measures 32 by 32, so its size is
    // never zero.
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 32, h = 32;
        bool found = false;
    };
    struct Text {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        // This entry's place in text_lru_. List iterators stay valid while other entries are
        // added, moved or removed, so the entry can be reached without a search.
        std::list<std::string>::iterator lru;
    };
    const Tex& texture_for(const std::string& path);
    SDL_Texture* make_fallback(const std::string& path);
    const Text* text_for(const std::string& utf8, const Font& font);
    static std::string text_key(const std::string& utf8, const Font& font);

    // Not owned. The canvas must be destroyed before this renderer, because destroying a renderer
    // also frees its textures.
    SDL_Renderer* r_;
    SdlFonts& fonts_;
    std::string root_;
    Console& console_;
    std::unordered_map<std::string, Tex> textures_;
    std::unordered_map<std::string, Text> text_;
    std::list<std::string> text_lru_;  // most recent at the front
    std::unordered_map<std::string, Vec2> measures_;
};

}  // namespace quelm
