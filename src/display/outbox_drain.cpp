#include "display/outbox_drain.h"

#include "display/game_context.h"
#include "display/sound_director.h"
#include "core/services.h"

namespace quelm {

void drain_outbox(GameContext& ctx) {
    if (!ctx.s.outbox) return;
    if (ctx.s.outbox->dropped() > 0)
        ctx.s.console.warn_once("outbox.dropped", "outbox: more events than a frame can show; the rest were not shown");
    for (const OutboxEvent& e : ctx.s.outbox->take()) {
        if (e.kind == OutboxEvent::Kind::sound) ctx.sound.new_sound(e.name);
        else if (ctx.board) ctx.board->show(e);
    }
}

}  // namespace quelm
