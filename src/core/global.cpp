/*
 * Owns the current level and resolves unit and tile references through it, giving null when there
 * is none. Replacing or clearing the level also resets Player, which refers to a unit of the old
 * one.
 */
#include "core/global.h"

#include <algorithm>

#include "core/process_queue.h"
#include "core/services.h"

namespace quelm {

Global::Global(Services& s) : s_(s) {}
Global::~Global() = default;

Level& Global::new_level() {
    level_ = std::make_unique<Level>(next_level_id_++);
    Player = {};
    return *level_;
}

Unit* Global::get(UnitRef r) const { return level_ ? level_->get(r) : nullptr; }
Tile* Global::get(TileRef r) const { return level_ ? level_->get(r) : nullptr; }
Unit* Global::resident(TileRef r) const { return level_ ? level_->resident(r) : nullptr; }

int Global::get_allies_size_minus_familiars() const {
    if (!level_) return 0;
    int n = 0;
    for (UnitRef r : level_->Allies) {
        const Unit* u = level_->get(r);
        // Only units known to have the ability are left out; the player and references that no
        // longer resolve still count.
        if (u && !u->is_player() && u->type() &&
            std::ranges::find(u->type()->abilities, "Familiar") != u->type()->abilities.end()) continue;
        ++n;
    }
    return n;
}

void Global::clear_level_data() {
    level_.reset();
    Player = {};
    s_.game = nullptr;
    if (s_.pq) s_.pq->queue_effects.clear();
}

Rng& Global::rng() { return s_.rng; }

}  // namespace quelm
