#pragma once
// The god window: the god's name, picture, prayer and description, the god's trait and its
// three invocations as the invocation table gives them (maximum charge, never the current
// one). Read-only. Entry 0 is the trait, 1 to 3 the invocations.
//
// Controls: "Button_Trait", "Button_Invoke1".."Button_Invoke3" (under "Ivocations"),
// "Button_Close", "Button_Powers", "Button_Inventory".
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/records.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

// What the focus panel shows for an entry.
struct GodEntryText {
    std::string text;
    std::string picture;
    std::optional<bool> inflex;  // none leaves the icon as it was
};
GodEntryText god_trait_text(const Trait* trait);
GodEntryText god_invoke_text(const Invoke* invoke, int glory);
// The prayer, "--" and the description.
std::string god_description(const Json& god);

struct GodDeps {
    Json god = Json::object();          // the character sheet's god record
    const Trait* trait = nullptr;       // the god's trait; null for "none" or an unknown title
    std::array<std::optional<Invoke>, 3> invokes;  // from the invocation table; none for an empty slot
    std::function<int()> glory;         // the player's level
    std::function<void(const std::string&)> play_sound;
    std::function<void(const std::string& kind)> open_window;  // "traits", "inventory"
    std::function<void()> on_close;
};

class GodWindow : public Node {
public:
    explicit GodWindow(GodDeps deps);
    ~GodWindow() override;

    int selected_invoke = 0, hovered_invoke = 0;

    void initiate();
    void highlight();
    void close();
    bool closed() const { return closed_; }
    void enter(int entry);
    void leave();
    void press(int entry);

    const std::string& focus_text() const { return focus_text_; }
    const std::string& focus_picture() const { return focus_picture_; }
    const std::string& inflex_icon() const { return inflex_icon_; }

    void input(InputEvent& ev) override;

private:
    void sound(const char* name) const;
    GodDeps deps_;
    bool closed_ = false;
    std::string focus_text_, focus_picture_, inflex_icon_;
};

}  // namespace quelm
