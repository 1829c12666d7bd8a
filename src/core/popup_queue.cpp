/*
 * Shows waiting pop-ups one at a time while no game runs and a start menu exists: each check takes
 * the head record, acts on it and holds back the rest until open_popups is empty.
 */
#include "core/popup_queue.h"

#include <algorithm>

#include "core/global.h"
#include "core/services.h"

namespace quelm {

void ProcessQueueNongame::process_check() {
    Global& g = *s_.global;
    if (!s_.game && !paused && g.start_menu && !queue.empty()) {
        PopupRecord head = std::move(queue.front());
        queue.pop_front();
        action(head);
        paused = true;
    }
    // Tested in the same call as well, so a record that opened nothing does not block the queue.
    if (paused && open_popups.empty()) paused = false;
}

void ProcessQueueNongame::action(const PopupRecord& record) {
    if (record.name == "unlock") spawn_display(record.data, "unlock");
}

void ProcessQueueNongame::spawn_display(const Json& data, const std::string& type) {
    s_.global->sound("Hover");
    if (s_.global->start_menu) s_.global->start_menu->spawn_popup(data, type);
}

void ProcessQueueNongame::popup_closed(uint64_t id) { std::erase(open_popups, id); }

}  // namespace quelm
