#pragma once
// The verse page ("verse"): between a new character's creation and its first level, a
// random verse addressed to the character and the god, with the book it comes from.
#include <memory>
#include <string>
#include <vector>

#include "menus/title_screen.h"

namespace quelm {

// "(d)" becomes the god's name, "(n)" the character's name in yellow (the name is
// escaped: it never opens markup of its own).
std::string fill_verse(const std::string& text, const std::string& god_name, const std::string& character_name);
// The attribution of a book ("quelm", "king", "prayer", "history", "dune", "imp"); "" else.
std::string book_attribution(const std::string& book);
// What the label shows: the grey colour, the filled verse and its attribution.
std::string verse_page_text(const std::string& text, const std::string& book, const std::string& god_name,
                            const std::string& character_name);

class VerseScreen : public Screen {
public:
    VerseScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "verse"; }
    void input(InputEvent& ev) override;
    void state(Json& out) const override;

    // Leads on to the level, once.
    bool leave();
    bool scene_disabled() const { return gate_.disabled; }
    const std::string& text() const { return text_; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    int verse_index() const { return index_; }

private:
    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    std::string text_;
    int index_ = -1;
};

std::unique_ptr<Screen> make_verse_screen(GameContext& ctx);
std::unique_ptr<Screen> make_verse_screen(GameContext& ctx, MenuLinks links);

}  // namespace quelm
