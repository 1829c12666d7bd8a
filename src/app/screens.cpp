#include "app/game_app.h"
#include "app/placeholder_title.h"

namespace quelm {

void register_screens(ScreenRegistry& registry) {
    registry.add("first", [](GameContext& ctx) { return make_placeholder_title(ctx); });
}

}  // namespace quelm
