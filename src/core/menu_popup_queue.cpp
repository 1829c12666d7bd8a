/*
 * Takes at most one record per call off the queue while no game exists, hands it to the start
 * menu, and holds the rest back until open_popups is empty.
 */
#include "core/menu_popup_queue.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/ui_state.h"

namespace quelm {

void MenuPopupQueue::process_check() {
    if (!s_.game && !paused && s_.ui->start_menu && !queue.empty()) {
        PopupRecord head = std::move(queue.front());
        queue.pop_front();
        action(head);
        paused = true;
    }
    // Also runs right after a spawn, so a record that opened nothing, such as one not named
    // "unlock", does not block the next call.
    if (paused && open_popups.empty()) paused = false;
}

void MenuPopupQueue::action(const PopupRecord& record) {
    if (record.name == "unlock") spawn_display(record.data, "unlock");
}

void MenuPopupQueue::spawn_display(const Json& data, const std::string& type) {
    s_.outbox->sound("Hover");
    if (s_.ui->start_menu) s_.ui->start_menu->spawn_popup(data, type);
}

void MenuPopupQueue::popup_closed(uint64_t id) { std::erase(open_popups, id); }

}  // namespace quelm
