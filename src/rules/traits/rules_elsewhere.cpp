#include "rules/traits/binding.h"

namespace quelm {

// Generated once from the code, kept by hand since: remove a line when its trait's rule moves
// into an entry. Each file named still holds an `if` on the title.
const std::vector<RuleElsewhere>& rules_elsewhere() {
    static const std::vector<RuleElsewhere> list = {
        // board/enemy.cpp, core/paths.cpp, core/turn_engine.cpp
        {"stationary", "board/enemy.cpp, core/paths.cpp, core/turn_engine.cpp"},
        // board/enemy.h
        {"AOE", "board/enemy.h"},
        // board/enemy_actions.cpp, board/spawner.cpp
        {"Summoned", "board/enemy_actions.cpp, board/spawner.cpp"},
        // board/enemy_actions.cpp, core/current_level.cpp, core/paths.cpp, core/turn_engine.cpp, rules/on_summon.cpp
        {"Familiar", "board/enemy_actions.cpp, core/current_level.cpp, core/paths.cpp, core/turn_engine.cpp, rules/on_summon.cpp"},
        // board/spawner.cpp, core/cycles.cpp
        {"Amplification", "board/spawner.cpp, core/cycles.cpp"},
        // core/buff_queries.cpp, rules/traits/powers.cpp
        {"MasterEntangle", "core/buff_queries.cpp, rules/traits/powers.cpp"},
        // rules/traits/prestige.cpp
        {"GoreCleave", "rules/traits/prestige.cpp"},
        // rules/on_death.cpp, rules/on_spawn.cpp
        {"Preta", "rules/on_death.cpp, rules/on_spawn.cpp"},
        // rules/traits/fixed_steps.cpp
        {"Mura", "rules/traits/fixed_steps.cpp"},
    };
    return list;
}

}  // namespace quelm
