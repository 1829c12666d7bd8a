#pragma once
// The HUD's way to the character windows (ICharacterWindows). The app installs it:
//
//   auto windows = install_character_windows(services, display);  // keep it alive
//   windows->update_game = [&] { level_screen.update_game(); };     // optional
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "display/hud.h"

namespace quelm {

struct Services;

class CharacterWindows : public ICharacterWindows {
public:
    CharacterWindows(Services& s, InGameDisplay& shared) : s_(s), shared_(shared) {}
    void open(const std::string& kind, Hud& hud) override;
    // The older inventory panel on the level's window layer, shown (scripted play opens it;
    // no control of the play flow does). False without a player unit.
    bool open_older_inventory(Hud& hud);

    // Optional hooks of the level scene. floor_cleared unset: the level screen's own answer.
    std::function<void()> update_game;
    std::function<bool()> floor_cleared;

    // The engine hold an open inventory keeps.
    static constexpr const char* kHolder = "inventory_window";

private:
    void open_inventory(Hud& hud);
    Services& s_;
    InGameDisplay& shared_;
    std::set<std::string> warned_;
};

// Creates the windows service and installs it on the display (shared.windows); the app
// keeps the returned object alive as long as the display.
std::unique_ptr<CharacterWindows> install_character_windows(Services& s, InGameDisplay& shared);

}  // namespace quelm
