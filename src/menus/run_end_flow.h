#pragma once
// The end of a run, as the run-end panel and the options menu's quit both need it: the
// score record's end keys and condition, the victory feats, the graveyard, the saved
// run, the Path of Dust depth and the clearing of the run. Each step reports failure on
// the console and returns it; none throws.
//
//   LiveRun live(services, continent);          // the app, once
//   RunEndFlow flow(services, live);            // outlives every level
//   ports.victory_feats = [&] { flow.victory_feats(); };
#include <cstdint>
#include <string>

#include "menus/graveyard.h"
#include "menus/save_run.h"

namespace quelm {

struct Services;
class Unit;

class RunEndFlow {
public:
    RunEndFlow(Services& s, IRunSnapshot& run);

    Services& services() { return s_; }
    Graveyard& graveyard() { return graveyard_; }
    SaveLoad& save_file() { return save_; }

    // build_score_elements of the live player, then "condition" ("death", "victory" or
    // "abandon"); false (nothing written) without a player unit.
    bool build_score(const std::string& condition);
    // The killer's part of a death: its name and picture for the death screen. A death
    // without a known killer still gets a condition and a neutral name.
    void record_killer(const Unit* killer);

    // The feats and winning tags of a victory, into the profile and the score record.
    void victory_feats();

    // Whether a finished run with this condition goes into the graveyard ("winners_only"
    // keeps the dead out; an abandoned run never goes in).
    bool enters_graveyard(const std::string& condition) const;
    GraveAdd graveyard_add_player();
    bool dust_key(const std::string& name, int64_t floor);
    // Writes the empty saved-run record.
    bool erase_saved_run();

    // The sheet is cleared (its finished score becomes the last score record, here and in
    // the global state; the name stays) and the level data are dropped.
    void clear_run();

    static constexpr const char* kUnknownKiller = "[color=#a0a0a0]hidden hand[/color]";

private:
    Services& s_;
    IRunSnapshot& run_;
    SaveLoad save_;
    Graveyard graveyard_;
};

}  // namespace quelm
