#pragma once
// The score screen ("score"): the last finished run's record. The left column tells who
// the character was and how the run ended, the right column shows the kinds it killed
// and summoned, the figure wears its gear, and the middle holds the end poem, or the
// statistics while the pointer rests on the more-information button.
//
// Buttons (by name): Button2 (back to character creation; also Enter and Escape),
// Button3 (more information: hover shows the statistics).
#include <memory>
#include <string>

#include "display/game_context.h"
#include "menus/poems.h"

namespace quelm {

class Button;
class RichLabel;

struct ScoreScreenDeps {
    // The poem words; null: read from the data folder's Table_Poems.json.
    const PoemWords* words = nullptr;
};

class ScoreScreen : public Screen {
public:
    explicit ScoreScreen(GameContext& ctx, ScoreScreenDeps deps = {});
    std::string label() const override { return "score"; }
    void state(Json& out) const override;
    void input(InputEvent& ev) override;

    // Back to character creation, once; true when the request went out.
    bool leave();
    // The more-information button's hover: the statistics in the middle, or the poem.
    void show_statistics(bool on);
    bool showing_statistics() const { return statistics_shown_; }
    bool scene_disabled() const { return scene_disabled_; }

    const Json& record() const { return record_; }
    const std::string& left_text() const { return left_; }
    const std::string& right_text() const { return right_; }
    const std::string& poem() const { return poem_; }
    const std::string& statistics() const { return statistics_; }
    std::string middle_text() const;

private:
    GameContext& ctx_;
    Json record_;
    PoemWords own_words_;
    std::string left_, right_, poem_, statistics_;
    bool statistics_shown_ = false, scene_disabled_ = false;
    RichLabel* middle_ = nullptr;
};

std::unique_ptr<Screen> make_score_screen(GameContext& ctx);
std::unique_ptr<Screen> make_score_screen(GameContext& ctx, ScoreScreenDeps deps);

}  // namespace quelm
