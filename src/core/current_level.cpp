/*
 * Owns the current level and its play state, and resolves handles through that level, giving null
 * when there is none. new_level and begin_play are separate steps: a play takes its id from the
 * level present at that moment, so the level has to come first.
 */
#include "core/current_level.h"

#include <algorithm>

#include "core/level_play.h"
#include "core/turn_engine.h"
#include "core/services.h"

namespace quelm {

CurrentLevel::CurrentLevel(Services& s) : s_(s) {}
CurrentLevel::~CurrentLevel() = default;

Level& CurrentLevel::new_level() {
    level_ = std::make_unique<Level>(next_level_id_++);
    player_ref = {};
    return *level_;
}

std::shared_ptr<LevelPlay> CurrentLevel::begin_play() {
    end_play();
    play_ = std::make_shared<LevelPlay>(s_, level_ ? level_->id() : 0);
    return play_;
}

void CurrentLevel::end_play() {
    // The test keeps a second call from overwriting ended_ with null, which would let go of a play
    // whose rule may still be running.
    if (play_) ended_ = std::move(play_);
}

Unit* CurrentLevel::get(UnitRef r) const { return level_ ? level_->get(r) : nullptr; }
Tile* CurrentLevel::get(TileRef r) const { return level_ ? level_->get(r) : nullptr; }
Unit* CurrentLevel::resident(TileRef r) const { return level_ ? level_->resident(r) : nullptr; }

int CurrentLevel::get_allies_size_minus_familiars() const {
    if (!level_) return 0;
    int n = 0;
    for (UnitRef r : level_->Allies) {
        const Unit* u = level_->get(r);
        // Handles that resolve to no unit and units without a type still count.
        if (u && !u->is_player() && u->type() &&
            std::ranges::find(u->type()->abilities, "Familiar") != u->type()->abilities.end()) continue;
        ++n;
    }
    return n;
}

void CurrentLevel::clear_level_data() {
    level_.reset();
    player_ref = {};
    end_play();
    s_.game = nullptr;
    if (s_.engine) s_.engine->queue_effects.clear();
}

Rng& CurrentLevel::rng() { return s_.rng; }

}  // namespace quelm
