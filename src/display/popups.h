#pragma once
// The one-button pop-ups: in game (first play, a found item, a boss, a hungry ghost) and
// on the creation screen (an unlock). In game they come from a queue, one at a time, and
// each holds the engine until it is dismissed, so no unit acts until the last is gone.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/records.h"
#include "display/hover.h"
#include "platform/input.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

class TurnEngine;

struct PopupContent {
    std::string type;        // "tab", "item", "intro", "preta", "unlock"
    std::string text;        // markup
    std::string picture;     // sprite path
    bool second_picture = false;
    std::string animation;   // the god's effect played at the picture, "" for none
    std::string button = "OK";
};

PopupContent popup_tab(const Json& data);
// What a found item is: its slot and main figures ("Weapon: 110 Accuracy, 50 Hit Pierce, range 2").
std::string item_summary(const Item& item);
PopupContent popup_item(const Item& item, const PlayerFacts& p);
PopupContent popup_intro(const UnitType& kind);
// Draws one tinted item, if any, with the shared generator.
PopupContent popup_preta(Services& s, const UnitType& kind, const PlayerFacts& p);
PopupContent popup_unlock(const Json& data);

// Whether an event dismisses a pop-up: presses only (never the release of the click
// that opened it), and never a system key repeat.
bool popup_dismisses(const InputEvent& ev, bool in_game, const std::string& gamepad_mode);

// The in-game queue. Every queued pop-up holds the engine (holder "popup") from the
// moment it is queued until it is dismissed.
class PopupQueue {
public:
    explicit PopupQueue(TurnEngine* engine) : engine_(engine) {}
    ~PopupQueue();
    PopupQueue(const PopupQueue&) = delete;
    PopupQueue& operator=(const PopupQueue&) = delete;

    void push(PopupContent c);
    const PopupContent* current() const { return items_.empty() ? nullptr : &items_.front(); }
    size_t size() const { return items_.size(); }
    // The shown pop-up leaves and releases its hold; false when none was shown.
    bool dismiss();

private:
    TurnEngine* engine_;
    std::deque<PopupContent> items_;
};

// The pop-up on screen: picture, text and the OK button. A modal that consumes every
// event while it is shown; a dismissing press calls on_dismiss once.
class PopupView : public Node {
public:
    PopupView(const PopupContent& c, bool in_game, std::function<std::string()> gamepad_mode);
    std::function<void()> on_dismiss;
    std::function<void(const std::string&)> play_sound;
    const PopupContent& content() const { return content_; }
    void press_A();
    void input(InputEvent& ev) override;
    void draw(Canvas& canvas) override;

private:
    PopupContent content_;
    bool in_game_;
    bool done_ = false;
    std::function<std::string()> gamepad_mode_;
};

}  // namespace quelm
