/*
 * Empties the outbox in one pass, sending sounds to the sound director and other events to the
 * board.
 */
#include "display/outbox_drain.h"

#include "display/game_context.h"
#include "display/sound_director.h"
#include "core/services.h"

namespace quelm {

void drain_outbox(GameContext& ctx) {
    if (!ctx.s.outbox) return;
    if (ctx.s.outbox->dropped() > 0)
        ctx.s.console.warn_once("outbox.dropped", "outbox: more events than a frame can show; the rest were not shown");
    std::vector<OutboxEvent> events = ctx.s.outbox->take();
    for (const OutboxEvent& e : events) {
        if (e.kind == OutboxEvent::Kind::sound) ctx.sound.new_sound(e.name);
        else if (ctx.board) ctx.board->show(e);
    }
    // Tested again because the sound and board calls ran in between. The vector goes back to the
    // outbox.
    if (ctx.s.outbox) ctx.s.outbox->give_back(std::move(events));
}

}  // namespace quelm
