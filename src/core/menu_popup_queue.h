#pragma once
// Menu pop-ups outside a level: the creation screen queues one record per unlock and
// they are shown one at a time, the next only after the last is closed.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/json_util.h"

namespace quelm {

struct Services;

// The creation screen, which hosts the menu pop-ups (registered as start_menu of CurrentLevel).
class IMenuPopupHost {
public:
    virtual ~IMenuPopupHost() = default;
    // Instances a menu pop-up on the screen with the data and type and fills it.
    virtual void spawn_popup(const Json& data, const std::string& type) = 0;
};

struct PopupRecord {
    std::string name;  // "unlock"
    Json data;         // the unlocked culture, class or god record
};

class MenuPopupQueue {
public:
    explicit MenuPopupQueue(Services& s) : s_(s) {}

    std::deque<PopupRecord> queue;       // first in, first out
    bool paused = false;                 // a pop-up of this queue is open
    std::vector<uint64_t> open_popups;   // ids of the menu pop-ups now open

    // Called every frame by the creation screen.
    void process_check();
    void action(const PopupRecord& record);
    void spawn_display(const Json& data, const std::string& type);

    // A pop-up adds itself while it fills its content and removes itself when closed.
    void popup_opened(uint64_t id) { open_popups.push_back(id); }
    void popup_closed(uint64_t id);

private:
    Services& s_;
};

}  // namespace quelm
