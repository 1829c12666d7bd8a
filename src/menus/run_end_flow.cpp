/*
 * Closes a finished run on the shared sheet, the graveyard and the saved run. The score record on
 * the sheet ties the steps together: build_score fills it, record_killer and victory_feats add to
 * it. clear_run has to come last, since it empties the sheet the other steps work from.
 */
#include "menus/run_end_flow.h"

#include "board/player.h"
#include "core/current_level.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/unit.h"
#include "menus/feats.h"
#include "menus/score.h"
#include "core/ui_state.h"

namespace quelm {

RunEndFlow::RunEndFlow(Services& s, IRunSnapshot& run)
    : s_(s), run_(run), save_(s.console, s.config.user_dir), graveyard_(s.console, s.config.user_dir) {}

bool RunEndFlow::build_score(const std::string& condition) {
    if (!score::build_score_elements(s_)) return false;
    s_.sheet->score_data["condition"] = condition;
    return true;
}

// The condition is set here as well, so a death has one even when build_score found no player and
// stopped before writing it.
void RunEndFlow::record_killer(const Unit* killer) {
    Json& sd = s_.sheet->score_data;
    sd["condition"] = "death";
    if (killer) {
        sd["killer_name"] = killer->get_killer_name();
        sd["killer_sprite"] = killer->spritescreen;
    } else {
        // Nobody struck the last blow (a rule's own doing): the screens still need a cause.
        sd["killer_name"] = kUnknownKiller;
        sd["killer_sprite"] = "";
    }
}

void RunEndFlow::victory_feats() {
    const Unit* p = s_.current->player();
    if (!p) {
        s_.console.warn("Victory feats skipped: there is no player unit");
        return;
    }
    Json traits = Json::object();
    for (const auto& [title, t] : p->get_traits()) traits[title] = t.to_json();
    std::vector<std::string> elements = s_.sheet->ELEMENTS;
    // A player unit's own elements win over the sheet's, which serve for a unit that is no Player.
    if (const auto* pl = as_player(p)) elements = pl->ELEMENTS;
    FeatAwarder giver(s_.console, feat_services(s_, &graveyard_));
    giver.victory_feats(traits, elements, s_.sheet->score_data);
}

bool RunEndFlow::enters_graveyard(const std::string& condition) const {
    if (condition == "victory") return true;
    if (condition != "death") return false;
    // Without a settings object the dead are let in, as with "winners_only" off.
    return !(s_.settings && s_.settings->get_bool("winners_only"));
}

GraveAdd RunEndFlow::graveyard_add_player() {
    GraveAdd r = graveyard_.set_graveyard_add_player(run_);
    if (r.result == GraveAddResult::Failed) s_.console.warn("The character could not be laid in the graveyard");
    return r;
}

bool RunEndFlow::dust_key(const std::string& name, int64_t floor) { return graveyard_.dust_key(name, floor); }

bool RunEndFlow::erase_saved_run() {
    const bool ok = save_.saveload(save_.create_empty_file());
    if (!ok) s_.console.warn("The saved run could not be emptied");
    return ok;
}

void RunEndFlow::clear_run() {
    s_.sheet->clear();
    // Taken after clear(), which turns the finished score into last_score_data; copied earlier, it
    // would be the previous run's.
    s_.ui->last_score_data = s_.sheet->last_score_data;
    s_.current->clear_level_data();
}

}  // namespace quelm
