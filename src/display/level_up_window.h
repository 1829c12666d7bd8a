#pragma once
// The glory level-up screen (auto_level 0): four choices, refused until its timer runs
// out, keys 1-4 taken here only, then the gain, the engine released and a fade.
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

// What the screen shows of the player.
struct LevelUpFacts {
    double STR = 5, DEX = 5, WIL = 5, SPEED = 8;  // totals; SPEED is the base speed
    double HP_max = 100;  // the life the fourth card raises
    double level = 1, POINTS_TRAITS = 0;
    std::vector<std::string> ELEMENTS;
    std::vector<Invoke> invokes;
    std::string unit_text;  // write_unit of the player
};

struct LevelUpTexts {
    std::string info2, stats, str_stat, dex_stat, wil_stat, life_stat;
    std::string str_label, dex_label, wil_label, life_label;
    std::string reward;  // the invocation's name, "" for none
};
// info: the info table (description_small of STR, DEX, WIL and "revive").
LevelUpTexts level_up_texts(const LevelUpFacts& f, const Json& info);
// Whether a power of the table now counts for the powers button's glow.
bool level_up_glow(const LevelUpFacts& f, const std::vector<const Trait*>& list_all);

struct LevelUpDeps {
    std::function<LevelUpFacts()> facts;
    Json info = Json::object();
    std::vector<const Trait*> powers;                  // list_all
    std::function<void(int gain)> choose;              // 1-4: the gain, 5: +50 life; then the engine released
    std::function<void(bool)> set_leveling_up;         // false also rebuilds the level's grid
    std::function<void()> set_trait_glow;
    std::function<bool()> window_over;                 // a character window is open over the screen
    std::function<void()> open_traits;
    std::function<void(const std::string&)> play_sound;
    std::function<void()> on_finished;                 // after the fade: the opener forgets it
    double delay = 0.4;                                // seconds before a choice is taken
};

class LevelUpWindow : public Node {
public:
    explicit LevelUpWindow(LevelUpDeps deps);
    bool disabled() const { return disabled_; }
    bool chosen() const { return chosen_; }
    std::string info_focus = "none";
    // Choices 1-4 (str_up, dex_up, wil_up, revive); 5 is the HP control. False while disabled.
    bool choose(int choice);
    void enable() { if (!chosen_) disabled_ = false; }
    void set_finished_hook(std::function<void()> f) { deps_.on_finished = std::move(f); }
    const LevelUpTexts& texts() const { return texts_; }
    void input(InputEvent& ev) override;
    void draw(Canvas& canvas) override;

private:
    void write_texts();
    void fade_out();
    LevelUpDeps deps_;
    LevelUpTexts texts_;
    bool disabled_ = true;
    bool chosen_ = false;
};

}  // namespace quelm
