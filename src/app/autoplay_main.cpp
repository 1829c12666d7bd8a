#include "app/autoplay_main.h"

#include <iostream>

#include "app/game_app.h"

namespace quelm {

int run_autoplay(GameApp& app, int64_t turns) {
    (void)turns;
    app.services().console.error("autoplay needs the level screen, which this build lacks");
    return 1;
}

}  // namespace quelm
