#pragma once
// The graveyard screen ("graveyard"): the fallen and the victorious of graveyard.json as
// small figures, the chosen one in full with its description and its end, deleting, and
// the Path of Dust, an endless descent a loadable character walks as it ended.
//
// Node names: Title, Buttons (entry buttons Entry0, Entry1, ... in file order), Start
// (labels StartLabel, ButtonLabel), Delete, Quit, Search, Figure (pictures god, body,
// weapon_main, weapon_off, armor_head, armor_hand, armor_leg, armor_chest; label
// Description).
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
class TextInput;
class PlayerSheet;

namespace grave_view {

enum class Tint { Full, Teal, Grey, DarkRed, SearchMiss };
Color tint_color(Tint t);

// The title over the list: the empty line, or the greeting with the count out of 100.
std::string title_text(size_t entries);
// The label of the Start button for an entry (none: no entry shown).
std::string start_label(const Json* entry);
// The shown entry's description; `cycle_name` names a cycle number.
std::string description(const Json& entry, const std::function<std::string(double)>& cycle_name);
// "nomad", or the class trait's Name, each prestige class's Name following.
std::string class_text(const Json& entry);
bool loadable(const Json& entry);
// How an entry button looks: `active` when selected or hovered; `search_miss` when a
// search text is given and the description lacks it.
Tint tint(const Json& entry, bool active, bool search_miss);
// Whether the search text leaves the entry in its tint ("" and "search..." match all).
bool search_matches(const std::string& description, const std::string& search);
// Puts an entry into the sheet: the run continues the character as it ended, at full life.
void fill_sheet(PlayerSheet& sheet, const Json& entry);

}  // namespace grave_view

class GraveyardScreen : public Screen {
public:
    static constexpr int kPerRow = 12;

    GraveyardScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "graveyard"; }
    void state(Json& out) const override;
    void update(double dt) override;
    void input(InputEvent& ev) override;

    // The operations of the buttons and keys; each false when refused.
    bool select(size_t index);
    void hover(std::optional<size_t> index);
    bool select_next();
    bool start();
    bool erase();
    bool quit();
    void set_search(const std::string& text);

    const std::vector<std::string>& keys() const { return keys_; }
    const Json& entry(size_t i) const { return graveyard_[keys_[i]]; }
    std::optional<size_t> selected() const { return selected_; }
    std::optional<size_t> hovered() const { return hovered_; }
    std::optional<size_t> shown() const { return hovered_ ? hovered_ : selected_; }
    const std::string& title() const { return title_; }
    const std::string& description() const { return description_; }
    std::string start_label() const;
    grave_view::Tint tint_of(size_t i) const;
    bool start_enabled() const;
    bool delete_shown() const;
    bool figure_shown() const;
    bool scene_disabled() const { return gate_.disabled; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    const std::vector<std::vector<Button*>>& grid() const { return grid_; }

private:
    void read_graveyard();
    void build_entries();
    void refresh_title();
    void show_entry();
    void retint();
    void setup_deckbuttons();
    void draw_figure(const Json* entry);
    void view(size_t i);
    void play(const std::string& sound);

    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    Json graveyard_ = Json::object();
    std::vector<std::string> keys_;
    std::optional<size_t> selected_, hovered_;
    std::string title_, description_, search_;
    ListKeys keys_in_;
    bool typing_ = false;
    Node* buttons_ = nullptr;
    Node* figure_ = nullptr;
    RichLabel* title_label_ = nullptr;
    RichLabel* description_label_ = nullptr;
    RichLabel* start_label_node_ = nullptr;
    Button* start_ = nullptr;
    Button* delete_ = nullptr;
    TextInput* search_box_ = nullptr;
    std::vector<Button*> entry_buttons_;
    std::vector<std::vector<Button*>> grid_;
};

std::unique_ptr<Screen> make_graveyard_screen(GameContext& ctx, MenuLinks links = {});

}  // namespace quelm
