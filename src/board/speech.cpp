/*
 * Picks a boss phrase for a speaking unit and shows it as a pop-up and a log line. speak supplies
 * the current boss and an outbox pop-up to create_speech, which gets the words from get_speech and
 * treats "..." as silence.
 */
#include "board/speech.h"

#include "core/current_level.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/records.h"
#include "core/services.h"
#include "core/unit.h"
#include "core/world_state.h"
#include "platform/rng.h"

namespace quelm {

namespace {
constexpr const char* kSpeechColor = "[color=#c0a0e0]";
}

std::string get_speech(const Unit& unit, const std::optional<UnitType>& boss, Rng& rng) {
    const UnitType* type = unit.type();
    // These tests come before the draw, so a silent unit takes nothing from `rng`.
    if (!type || !type->speech || !boss) return "...";
    // A boss without phrases leaves its followers silent (no draw from an empty list).
    std::optional<std::string> phrase = rng.pick(boss->phrase);
    return phrase ? *phrase : "...";
}

std::string create_speech(Services& s, const Unit& unit, const std::optional<UnitType>& boss,
                          const SpeechPopup& popup) {
    if (!s.current || !s.current->level()) return "";
    const std::string phrase = get_speech(unit, boss, s.rng);
    if (phrase == "...") return "";
    const std::string quoted = "'" + phrase + "'";
    if (popup) popup(unit, kSpeechColor, quoted);
    std::string line = "The " + unit.get_name_color() + " ";
    // With speechtype "growls" the line reads: The <name> growls '<phrase>'. Without one, the
    // phrase follows the name directly.
    if (const UnitType* type = unit.type(); type && !type->speechtype.empty()) line += type->speechtype + " ";
    line += quoted;
    if (s.messages) s.messages->add_message(kSpeechColor, line);
    return phrase;
}

std::string speak(Services& s, const Unit& unit) {
    const std::optional<UnitType> no_boss;
    const IWorldMap* map = s.world ? s.world->continent : nullptr;
    return create_speech(s, unit, map ? map->current_boss() : no_boss, [&s](const Unit& u, const std::string& color, const std::string& text) {
        // A unit that stands on no tile gets no pop-up, yet its line still reaches the log.
        if (s.outbox && u.residence) s.outbox->speech(tile_position(u.residence), text, color);
    });
}

}  // namespace quelm
