#pragma once
// The older creation screen: one of six fixed races and the class Survivor, a random bag
// of five, the character's numbers, and the body of the last started run kept in
// "body.save". No screen of the play flow opens it; scripted play does (`open older_start`).
//
// Node names: ButtonRaceHuman, ButtonRaceElf, ButtonRaceOrc, ButtonRaceUndead,
// ButtonRaceWild (Beast), ButtonRaceJinn, ButtonClassSurvivor, ButtonStartGame; the
// pictures SavedBody, Body, Weapon; the text Description.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/game_context.h"
#include "core/records.h"
#include "platform/rng.h"

namespace quelm {

class Button;
class Console;
class DataTables;
class PlayerSheet;
class RichLabel;
class Sprite;

// A record of Table_RacesClasses.json: a race, or the class (which adds its weapon, the
// size of its bag and the keys the bag is drawn from).
struct OlderChoice {
    std::string title, kind, name, sprite, description;
    double hp = 0, speed = 0, str = 0, dex = 0, wil = 0;
    std::string weapon = "none";
    int bag = 0;
    std::vector<std::string> random_bag;
    Json raw = Json::object();
};

struct OlderChoices {
    std::vector<OlderChoice> races, classes;
    const OlderChoice* race(const std::string& title) const;
    const OlderChoice* cls(const std::string& title) const;
};

// Reads the table; a missing or broken file gives a console line and no records.
OlderChoices load_older_choices(const std::string& data_dir, Console& console);
// `--check-data`: the table of DIR holds the six races and Survivor with their fields, and
// every item it names is a key of DIR's weapon or armour table. Adds "FILE: KEY: FIELD: what".
void check_older_choices(const std::string& data_dir, std::vector<std::string>& problems);

// "body.save" in the user folder: one JSON text, the sprite path of the last chosen body.
inline constexpr const char* kBodyFile = "body.save";
inline constexpr const char* kDefaultBody = "Pev_Sprite/UI/Icon_Body.png";
// The saved body path; none when the file is missing, or (with a console line, the file
// kept aside) when it is not JSON, holds anything but one text, or names no picture of ours.
std::optional<std::string> read_body_file(const std::string& user_dir, Console& console);
bool write_body_file(const std::string& user_dir, const std::string& sprite, Console& console);

// The class's `bag` draws, each key equally likely (repeats allowed); a key of neither
// the weapon nor the armour table adds nothing.
std::vector<Item> draw_older_bag(const OlderChoice& cls, const DataTables& tables, Rng& rng);
// Fills a new character's sheet from the race, the class and the drawn bag.
void fill_older_sheet(PlayerSheet& sheet, const DataTables& tables, const OlderChoice& race, const OlderChoice& cls,
                      const std::string& name, std::vector<Item> bag);
// The description panel for the sheet as filled.
std::string older_creation_text(const PlayerSheet& sheet, const OlderChoice& race, const OlderChoice& cls);

class OlderCreationScreen : public Screen {
public:
    explicit OlderCreationScreen(GameContext& ctx);
    std::string label() const override { return "older_start"; }
    void state(Json& out) const override;

    void choose_race(const std::string& title);
    void choose_class(const std::string& title);
    // Writes the body file, starts a run and shows the level at once; only the first press counts.
    void start();

    const std::string& race() const { return race_; }
    const std::string& cls() const { return class_; }
    const std::string& saved_body() const { return saved_body_; }
    const std::string& description() const { return description_; }
    bool scene_disabled() const { return disabled_; }
    Button* button(const std::string& name) const;

private:
    void refresh();

    GameContext& ctx_;
    OlderChoices choices_;
    Rng own_;  // the bags and names of this screen, seeded from the run's generator
    std::string race_, class_, saved_body_ = kDefaultBody, description_;
    bool disabled_ = false;
    Sprite* saved_pic_ = nullptr;
    Sprite* body_pic_ = nullptr;
    Sprite* weapon_pic_ = nullptr;
    RichLabel* text_ = nullptr;
};

std::unique_ptr<Screen> make_older_creation_screen(GameContext& ctx);

}  // namespace quelm
