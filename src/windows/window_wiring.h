#pragma once
// Opens the powers, god and prestige windows over the HUD for CharacterWindows, and closes
// every open character window (each opening closes the others first).
#include <string>

namespace quelm {

struct Services;
class InGameDisplay;
class Hud;

void close_character_windows(Hud& hud);
// "traits", "god" or "prestige"; false for any other kind or without a player unit.
bool open_extra_window(const std::string& kind, Services& s, InGameDisplay& shared, Hud& hud);

}  // namespace quelm
