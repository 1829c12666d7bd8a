#pragma once
// The feats screen ("feats"): every feat of the feats table and every prestige class, the
// achieved ones marked and counted in a tally, and the name, picture, lore and condition
// of the entry selected or pointed at.
//
// Node names: Tally, Detail, Buttons (entry buttons Feat0, Feat1, ... in list order, each
// with its mark "unlocked"), Clear, Quit.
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
class DataTables;

struct FeatEntry {
    std::string type = "feat";  // "feat" or "prestige"
    std::string title, name, sprite, description;
    bool unlocked = false;
    int index_x = 0;  // the entry's column
};

namespace feat_view {

constexpr int kPerRow = 11;

// The feats of the table in its order, then the prestige classes; `achieved` is the
// profile's feats list.
std::vector<FeatEntry> entries(const DataTables& tables, const std::vector<std::string>& achieved);
std::string tally(const std::vector<FeatEntry>& entries);
std::string lore(const DataTables& tables, const std::string& title);
std::string detail(const FeatEntry& e, const DataTables& tables);
// The whole-entry brightness: 1 achieved, 0.6 selected or pointed at, else 0.2.
float brightness(const FeatEntry& e, bool active);

}  // namespace feat_view

class FeatsScreen : public Screen {
public:
    // The Clear button's note: feats are never cleared, and it says so either way.
    static constexpr const char* kClearNote = "[color=#707070]Nothing to clear: feats are won by victories.[/color]";
    static constexpr const char* kClearNoteAchieved =
        "[color=#707070]Feats once achieved stay with you: there is no clearing them.[/color]";

    FeatsScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "feats"; }
    void state(Json& out) const override;
    void update(double dt) override;
    void input(InputEvent& ev) override;

    void select(size_t index);
    void hover(std::optional<size_t> index);
    void cycle_selection();
    void update_selected();
    bool quit();
    void clear_hovered(bool on);

    const std::vector<FeatEntry>& entries() const { return entries_; }
    std::optional<size_t> selected() const { return selected_; }
    std::optional<size_t> hovered() const { return hovered_; }
    const std::string& tally() const { return tally_; }
    const std::string& detail() const { return detail_; }
    float brightness_of(size_t i) const;
    bool scene_disabled() const { return gate_.disabled; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    const std::vector<std::vector<Button*>>& grid() const { return grid_; }

private:
    void setup_deckbuttons();
    void write_detail(const std::string& text);

    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    std::vector<FeatEntry> entries_;
    std::vector<Button*> buttons_;
    std::optional<size_t> selected_, hovered_;
    std::string tally_, detail_;
    ListKeys keys_in_;  // its hold counts the frames Tab is held (auto_buffer)
    RichLabel* detail_label_ = nullptr;
    std::vector<std::vector<Button*>> grid_;
};

std::unique_ptr<Screen> make_feats_screen(GameContext& ctx, MenuLinks links = {});

}  // namespace quelm
