#include "core/current_level.h"

#include <algorithm>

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

Unit* CurrentLevel::get(UnitRef r) const { return level_ ? level_->get(r) : nullptr; }
Tile* CurrentLevel::get(TileRef r) const { return level_ ? level_->get(r) : nullptr; }
Unit* CurrentLevel::resident(TileRef r) const { return level_ ? level_->resident(r) : nullptr; }

int CurrentLevel::get_allies_size_minus_familiars() const {
    if (!level_) return 0;
    int n = 0;
    for (UnitRef r : level_->Allies) {
        const Unit* u = level_->get(r);
        if (u && !u->is_player() && u->type() &&
            std::ranges::find(u->type()->abilities, "Familiar") != u->type()->abilities.end()) continue;
        ++n;
    }
    return n;
}

void CurrentLevel::clear_level_data() {
    level_.reset();
    player_ref = {};
    s_.game = nullptr;
    if (s_.engine) s_.engine->queue_effects.clear();
}

Rng& CurrentLevel::rng() { return s_.rng; }

}  // namespace quelm
