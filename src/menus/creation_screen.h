#pragma once
// Character creation ("start"): combine a culture, a class and a god into a new
// character, or continue the saved run. Also hosts the glory bar, the random unlocks,
// the cycle choice and the unlock pop-ups.
//
// Every control is a Button with a stable name (see button names in the .cpp header
// comment); scripts and tests find them with find_descendant(name).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_tables.h"
#include "core/menu_popup_queue.h"
#include "core/records.h"
#include "menus/creation_texts.h"
#include "menus/save_run.h"
#include "menus/title_screen.h"
#include "platform/rng.h"

namespace quelm {

class Button;
class RichLabel;
class Sprite;
class TextInput;
class ProgressBar;
class PlayerSheet;
class DataTables;

// The skin path of a culture's body sprite and a variant 1..5: the path less its last
// four characters, the variant, ".png".
std::string skin_path(const std::string& culture_sprite, int variant);
// The variant after `v` (5 wraps to 1).
int next_skin_variant(int v);

// Fills a new character's sheet from the three choices (sums from 0: culture, class, god).
void fill_new_sheet(PlayerSheet& sheet, const DataTables& t, const Choice& race, const Choice& cls,
                    const Choice& god, const std::string& name, const std::string& skin);
// Fills the sheet of a continued character from the restored keys of a saved run.
void fill_saved_sheet(PlayerSheet& sheet, const Json& rec);

class CreationScreen : public Screen, public IMenuPopupHost {
public:
    static constexpr int kSkinVariants = 5;

    CreationScreen(GameContext& ctx, MenuLinks links);
    ~CreationScreen() override;

    std::string label() const override { return "start"; }
    void state(Json& out) const override;
    void update(double dt) override;
    void input(InputEvent& ev) override;
    void spawn_popup(const Json& data, const std::string& type) override;

    // ---- what the controls and keys do ----
    void press_choice(ChoiceKind kind, const std::string& key);
    void step(ChoiceKind kind);  // "c", "l", "r"
    void randomize();
    void press_continue();       // load or clear the saved character
    void press_start();
    // "first" (Quit), "ability_book" (Powers), "armory", "bestiary" (Nemesis).
    void press_exit(const std::string& label);
    void show_menu();
    void cycle_next();
    void cycle_prev();
    void clear_unlocks();
    // One frame of glory counting and paying (also run by update).
    void glory_frame();
    // The control under the pointer ("" for none): rewrites the descriptions.
    void hover(const std::string& control);
    void set_search(const std::string& text);

    // ---- what the screen shows ----
    bool is_loaded() const { return loaded_; }
    bool scene_disabled() const { return gate_.disabled; }
    bool menu_shown() const { return menu_shown_; }
    int skin_variant() const { return skin_variant_; }
    // The selected key of a kind; "" while the saved character is shown.
    const std::string& selected(ChoiceKind k) const { return sel_[static_cast<size_t>(k)]; }
    const Json& saved_game() const { return saved_game_; }
    SaveStatus save_status() const { return save_status_; }
    bool continuable() const;
    const std::string& description() const { return description_; }
    const std::string& name_text() const { return name_text_; }
    const std::string& summary() const { return summary_; }
    const std::string& hovered() const { return hovered_; }
    const std::vector<std::string>& requests() const { return gate_.requests; }
    const std::vector<std::string>& winning_titles() const { return winning_; }
    // The choice keys of a kind whose keys are not locked, in table order.
    std::vector<std::string> available(ChoiceKind k) const;
    std::string start_caption() const;
    std::string continue_caption() const;
    Button* find_button(const std::string& name) const;
    // The drawn colour of a choice button (locked, search miss, lit).
    Color choice_tint(const std::string& button_name) const;
    // The pad/keyboard grid: columns of buttons (null for an empty place).
    const std::vector<std::vector<Button*>>& grid() const { return grid_; }
    int open_popups() const;

private:
    const Table<Choice>& table(ChoiceKind k) const;
    const Choice* record(ChoiceKind k) const;
    bool accepts_keys() const;
    void start_screen();
    void load_loadout();
    void gather_winning_titles();
    void add_new_keys_to_locked();
    void build_layout();
    void rebuild();
    void build_choice_buttons();
    void setup_deckbuttons();
    void update_selected();
    void write_description();
    void apply_filter();
    void draw_figures();
    void leave_loaded(bool reset_selection);
    bool load_saved();
    void new_home_land();
    void unlock_random_key();
    void save_profile();
    void glory_right_click();  // the previous cycle, at most once per five frames
    void play(const std::string& sound);
    void refresh_glory_bar();
    bool request(const std::string& label);

    GameContext& ctx_;
    MenuLinks links_;
    ScreenGate gate_;
    SaveLoad saveload_;
    Rng own_;  // randomize and unlock draws: never the game's stream

    std::array<std::string, 3> sel_;
    bool loaded_ = false;
    bool menu_shown_ = false;
    bool typing_ = false;
    bool gamepad_active_ = false;
    int skin_variant_ = 1;
    int right_clicks_ = 5;
    int tab_hold_ = 0;
    bool glory_hovered_ = false;
    Json saved_game_ = Json{{"EXISTS", false}};
    SaveStatus save_status_ = SaveStatus::None;
    std::vector<std::string> merged_keys_;
    Json merged_ = Json::object();
    std::vector<std::string> winning_;
    std::string hovered_;
    std::string search_;
    std::string description_, name_text_, summary_;

    // Widgets (owned by the tree under this screen).
    Node* choices_ = nullptr;  // the container of the choice buttons
    Node* overlay_ = nullptr;  // the options menu and the pop-ups
    RichLabel* desc_label_ = nullptr;
    RichLabel* name_label_ = nullptr;
    RichLabel* summary_label_ = nullptr;
    RichLabel* glory_label_ = nullptr;
    ProgressBar* meter_ = nullptr;
    Sprite* body_ = nullptr;
    Sprite* god_ = nullptr;
    std::array<Node*, 3> markers_{};
    std::vector<std::pair<std::string, Sprite*>> overlays_, slot_icons_;
    TextInput* search_box_ = nullptr;
    std::vector<Button*> choice_buttons_;
    std::vector<std::unique_ptr<Node>> detached_;  // old choice buttons, destroyed next frame
    std::vector<std::vector<Button*>> grid_;
    std::vector<uint64_t> popups_;  // ids of the unlock pop-ups on screen
    uint64_t next_popup_id_ = 1;
};

std::unique_ptr<Screen> make_creation_screen(GameContext& ctx);
std::unique_ptr<Screen> make_creation_screen(GameContext& ctx, MenuLinks links);

}  // namespace quelm
