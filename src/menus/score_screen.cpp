/*
 * Builds the end-of-run page once, in the constructor: a score record is chosen, turned into
 * finished strings and laid out as labels, a figure and two buttons. After that the strings stay
 * as they are; what changes is which of two of them the middle label shows, and whether the screen
 * has been left. The buttons and keys act through show_statistics and leave, which share their
 * flags with state, so the reported values match the page.
 */
#include "menus/score_screen.h"

#include <iterator>

#include "display/sound_director.h"
#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/services.h"
#include "core/sheet.h"
#include "menus/save_run.h"
#include "menus/score.h"
#include "platform/widgets.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

// The figure's slot pictures and where each sits on the body.
struct SlotSpot {
    // Serves both as the key looked up in the record and as the name of the sprite node.
    const char* key;
    Vec2 at;
};
// Paired by index with kApart below: the constructor takes the worn spot from here and the spare
// spot from the same position there, so both tables must keep the same order and length.
constexpr SlotSpot kSlots[] = {{"main", {-18, 8}}, {"off", {18, 8}},  {"head", {0, -4}},
                               {"chest", {0, 0}},  {"leg", {0, 4}},   {"hand", {0, 2}}};
// Without art the pieces are opaque stand-ins: they stand in a row beside the body instead.
constexpr SlotSpot kApart[] = {{"main", {-114, 0}}, {"off", {114, 0}}, {"head", {-76, 0}},
                               {"chest", {-38, 0}}, {"leg", {76, 0}},  {"hand", {38, 0}}};

class GearSprite : public Sprite {
public:
    GearSprite(const std::string& key, std::string texture, Vec2 worn, Vec2 apart)
        : Sprite(key, std::move(texture), Vec2{32, 32}), worn_(worn), apart_(apart) {}
    void draw(Canvas& c) override {
        if (c.texture_exists(texture)) return Sprite::draw(c);
        TextureDraw td;
        td.tint = tint;
        // The offset is the apart spot minus the worn one, since the node already stands at the
        // worn one. For "main" that is -114 - (-18) = -96 across and 0 - 8 = -8 down, which lands
        // at {-114, 0} beside the body.
        c.texture(texture, {apart_.x - worn_.x, apart_.y - worn_.y, size.x, size.y}, td);
    }

private:
    Vec2 worn_, apart_;
};

// An absent key reads as "none". Both "none" and a path that fails the check give an empty string,
// which the constructor takes as the sign to hide the sprite.
std::string picture_of(const Json& rec, const char* key) {
    const std::string p = json_str(rec, key, "none");
    return p != "none" && is_markup_safe_path(p) ? p : "";
}

}  // namespace

ScoreScreen::ScoreScreen(GameContext& ctx, ScoreScreenDeps deps) : ctx_(ctx) {
    name = "Score";
    size = {1024, 600};
    Services& s = ctx_.s;
    // The finished run: the global last record, else the sheet's copy of it.
    record_ = s.current && !s.ui->last_score_data.empty() ? s.ui->last_score_data
                                                            : s.sheet->last_score_data;
    // Anything but an object is replaced by {}, so the lookups below find no keys and fall back to
    // their defaults.
    if (!record_.is_object()) record_ = Json::object();

    // Words from the caller are read during construction only. Without them own_words_ is filled
    // from the data folder; load problems are warned about, and the poem is still composed from
    // what was loaded.
    const PoemWords* words = deps.words;
    if (!words) {
        std::vector<std::string> problems;
        own_words_ = PoemWords::load(s.config.data_dir + "/Table_Poems.json", problems);
        for (const auto& p : problems) s.console.warn(p);
        words = &own_words_;
    }
    // May be null: the right column is then empty and no god title is resolved for the poem.
    const DataTables* tables = s.tables.get();
    left_ = score::left_column(record_, [](double c) { return CycleRules::int_to_cycle_name(c); });
    statistics_ = score::statistics(record_);
    right_ = tables ? score::right_column(record_, score::enemy_lookup(*tables), score::ally_lookup(*tables)) : "";
    poem_ = proem::compose_end_poem(*words, record_, [tables](const std::string& title) -> std::optional<std::string> {
        if (!tables) return std::nullopt;
        if (const Choice* g = tables->gods.find(title)) return g->name;
        return std::nullopt;
    });

    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{10, 10, 16, 255}, Color{10, 10, 16, 255});
    auto& left = add<RichLabel>("Left", left_, Vec2{300, 520}, Font{15, false});
    left.position = {24, 24};
    // Kept as a member because show_statistics rewrites this label; the side columns are set once.
    middle_ = &add<RichLabel>("Middle", poem_, Vec2{360, 460}, Font{15, false});
    middle_->position = {332, 24};
    auto& right = add<RichLabel>("Right", right_, Vec2{280, 520}, Font{15, false});
    right.position = {720, 24};

    auto& figure = add<Node>("Figure");
    figure.position = {496, 500};
    auto& body = figure.add<Sprite>("Body", picture_of(record_, "body"), Vec2{32, 32});
    body.visible = !body.texture.empty();
    for (size_t i = 0; i < std::size(kSlots); ++i) {
        const SlotSpot& slot = kSlots[i];
        auto& sp = figure.add<GearSprite>(slot.key, picture_of(record_, slot.key), slot.at, kApart[i].at);
        sp.position = slot.at;
        sp.visible = !sp.texture.empty();
    }

    auto& back = add<Button>("Button2", "Onward", Rect{437, 546, 150, 40}, Font{18, false});
    back.on_pressed = [this] { leave(); };
    back.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    auto& more = add<Button>("Button3", "?", Rect{600, 546, 40, 40}, Font{18, false});
    // A press flips whatever is showing. Once hovering has brought up the statistics, the first
    // press goes back to the poem and the next one shows them again.
    more.on_pressed = [this] { show_statistics(!statistics_shown_); };
    more.on_enter = [this] {
        ctx_.sound.new_sound("Hover");
        show_statistics(true);
    };
    // Leaving the button brings back the poem, whatever earlier presses had chosen.
    more.on_exit = [this] {
        ctx_.sound.new_sound("Hover");
        show_statistics(false);
    };
    ctx_.tree.focus(&back);
}

std::string ScoreScreen::middle_text() const { return statistics_shown_ ? statistics_ : poem_; }

// The flag must be set first, because middle_text picks the string by it.
void ScoreScreen::show_statistics(bool on) {
    statistics_shown_ = on;
    middle_->set_text(middle_text());
}

bool ScoreScreen::leave() {
    // The flag goes up before the transition is asked for, so a second press or key finds it set
    // and gets false.
    if (scene_disabled_) return false;
    scene_disabled_ = true;
    if (ctx_.s.screens) ctx_.s.screens->transition("start");
    else ctx_.s.console.warn("No screen switcher: the score screen stays");
    return true;
}

void ScoreScreen::input(InputEvent& ev) {
    // Echoes are skipped, so a key still held down from the screen before does not leave this one
    // by repeating.
    if (!ev.pressed || ev.echo || ev.consumed || scene_disabled_) return;
    if (ev.is_action("enter") || ev.is_action("escape")) {
        leave();
        ev.consume();
    }
}

void ScoreScreen::state(Json& out) const {
    Json j = Json::object();
    j["condition"] = json_str(record_, "condition", "");
    j["left"] = left_;
    j["middle"] = middle_text();
    j["right"] = right_;
    j["showing"] = statistics_shown_ ? "statistics" : "poem";
    j["disabled"] = scene_disabled_;
    j["buttons"] = Json::array({"Button2", "Button3"});
    out["score"] = j;
}

std::unique_ptr<Screen> make_score_screen(GameContext& ctx) { return make_score_screen(ctx, ScoreScreenDeps{}); }
std::unique_ptr<Screen> make_score_screen(GameContext& ctx, ScoreScreenDeps deps) {
    return std::make_unique<ScoreScreen>(ctx, deps);
}

}  // namespace quelm
