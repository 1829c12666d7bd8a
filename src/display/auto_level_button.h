#pragma once
// The root screen's automatic-attribute button: it cycles the setting "auto_level" (which
// gain each Glory level takes on its own, or none for the choice window), shows the short
// label of the value and stays across screen changes. It takes the pointer only while a
// player unit exists.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/widgets.h"

namespace quelm {

struct Services;

// The button's short label of an auto_level value (0 to 5; others read as 0).
std::string auto_level_short_label(int64_t value);

class AutoLevelButton : public Button {
public:
    static constexpr const char* kName = "ButtonAutoLevel";
    explicit AutoLevelButton(Services& s, std::function<void(const std::string&)> play_sound = {});
    // Writes the label of the current value into the child label "AutoLevel".
    void update_text();
    const std::string& text() const;
    void update(double dt) override;

private:
    Services& s_;
    std::function<void(const std::string&)> play_sound_;
};

}  // namespace quelm
