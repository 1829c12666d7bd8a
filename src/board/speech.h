#pragma once
// Speaking enemies: a kind whose record says it speaks utters a phrase of the boss of the
// map tile being played, as a speech pop-up and a log line.
#include <functional>
#include <optional>
#include <string>

namespace quelm {

struct Services;
class Unit;
class Rng;
struct UnitType;

// The text to speak, or "..." for none: a phrase of `boss` (the current map tile's boss)
// drawn with `rng`, when the unit's kind speaks and the boss has phrases.
std::string get_speech(const Unit& unit, const std::optional<UnitType>& boss, Rng& rng);

// Shows `text` in `color` as a speech pop-up at the unit (the level's text pop-ups).
using SpeechPopup = std::function<void(const Unit& unit, const std::string& color, const std::string& text)>;

// Speaks, only while a level exists: the quoted phrase as a pop-up and the line
// "The <name> [<speechtype> ]'<phrase>'". Returns the phrase spoken, or "" for none.
std::string create_speech(Services& s, const Unit& unit, const std::optional<UnitType>& boss,
                          const SpeechPopup& popup);

// What the rules call when an enemy may speak: the boss of the map tile being played
// lends the phrase, the words rise over the unit as a speech pop-up (through the outbox).
std::string speak(Services& s, const Unit& unit);

}  // namespace quelm
