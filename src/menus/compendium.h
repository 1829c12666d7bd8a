#pragma once
// What the three compendium screens (ability book, armoury, bestiary) share: a grid of
// entry buttons, the selected and the pointed-at entry, their tints, Tab cycling, a
// once-only way back and, for two of them, a search box that dims what it misses.
//
// Node names: Buttons (entry buttons Entry0, Entry1, ... in list order, each with its
// picture "sprite"), Detail, Quit, Search (when the screen has one).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/game_context.h"
#include "menus/list_keys.h"
#include "menus/title_screen.h"
#include "platform/json_util.h"

namespace quelm {

class Button;
class RichLabel;
class Sprite;
class TextInput;

struct Tint3 {
    float r = 1, g = 1, b = 1;
    bool operator==(const Tint3&) const = default;
};

struct CompendiumEntry {
    std::string type, title, sprite;
    std::vector<std::string> search;  // the fields a search looks in, markup and all
    int index_x = 0;                  // its column
    Vec2 at{};                        // its place in the list
};

namespace compendium {

// True when `search` ("" and "search..." mean no filter) occurs in one of the fields,
// each taken without markup and in lower case.
bool matches(const std::vector<std::string>& fields, const std::string& search);
// Places entries in rows of `per_row`, 32 px apart, from row `first_row` on; returns the
// row a further entry would take.
int place(std::vector<CompendiumEntry>& list, size_t from, int per_row, int first_row);

}  // namespace compendium

class CompendiumScreen : public Screen {
public:
    void state(Json& out) const override;
    void update(double dt) override;
    void input(InputEvent& ev) override;

    void select(size_t index);
    void hover(std::optional<size_t> index);
    void cycle_selection();
    virtual void update_selected();
    bool quit();
    void set_search(const std::string& text);

    const std::vector<CompendiumEntry>& entries() const { return entries_; }
    std::optional<size_t> selected() const { return selected_; }
    std::optional<size_t> hovered() const { return hovered_; }
    const std::string& detail() const { return detail_; }
    const std::string& search() const { return search_; }
    Tint3 tint_of(size_t i) const;
    bool scene_disabled() const { return gate_.disabled; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    const std::vector<std::vector<Button*>>& grid() const { return grid_; }
    const std::string& back_label() const { return back_; }

protected:
    // `back`: the label quit asks for; `miss`: the tint of an entry a search misses.
    CompendiumScreen(GameContext& ctx, MenuLinks links, std::string back, bool with_search, Tint3 miss);
    // Adds the buttons of the entries, selects the first and builds the grid.
    void build(std::vector<CompendiumEntry> entries, int columns);
    virtual std::string detail_of(size_t i) const = 0;
    // Room for a screen's own grid column; the Quit button by default.
    virtual std::vector<Button*> last_column();
    // The mark of an entry button (a screen decorates its buttons here).
    virtual void decorate(Button& /*b*/, size_t /*i*/) {}
    void write_detail(const std::string& text);
    void retint();
    void setup_deckbuttons();
    void play(const std::string& sound);

    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    std::string back_, search_, detail_;
    bool with_search_;
    Tint3 miss_;
    std::vector<CompendiumEntry> entries_;
    std::vector<Button*> buttons_;
    std::optional<size_t> selected_, hovered_;
    ListKeys keys_in_;
    bool typing_ = false;
    int columns_ = 0;
    Node* list_ = nullptr;
    RichLabel* detail_label_ = nullptr;
    TextInput* search_box_ = nullptr;
    std::vector<std::vector<Button*>> grid_;
    size_t grid_x_ = 0, grid_y_ = 0;  // the pad cursor's column and place
};

}  // namespace quelm
