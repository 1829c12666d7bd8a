/*
 * Turns each call into an event at the end of one shared list, which a view takes whole and later
 * hands back for its memory. Nothing is stored while no reader is open. Two buffers trade places
 * between take and give_back, so a steady flow of events seldom needs new allocations.
 */
#include "core/outbox.h"

#include <utility>

namespace quelm {

void Outbox::push(OutboxEvent e) {
    if (!watched()) return;
    // With 20000 events waiting, the newcomer is dropped and counted; those already kept stay in
    // order.
    if (state_->events.size() >= kMaxKept) {
        ++dropped_;
        return;
    }
    state_->events.push_back(std::move(e));
}

std::vector<OutboxEvent> Outbox::take() {
    std::vector<OutboxEvent> out;
    out.swap(state_->events);
    // The spare holds room but no events, because give_back clears a list before storing it.
    state_->events.swap(state_->spare);
    return out;
}

void Outbox::give_back(std::vector<OutboxEvent>&& read) {
    // Clearing destroys the events but keeps the capacity, which is all that is reused. With room
    // for 256 against 64 in an empty events list, the larger one is swapped in.
    read.clear();
    // Nothing pushed while it was read: the next events go straight into its room.
    if (state_->events.empty() && read.capacity() > state_->events.capacity()) state_->events.swap(read);
    else if (read.capacity() > state_->spare.capacity()) state_->spare.swap(read);
}

// Watched is tested before push too, so that without a reader no event is built and no string
// copied.
void Outbox::animation(EffectPos at, const std::string& name) {
    if (watched()) push({.kind = OutboxEvent::Kind::animation, .name = name, .at = at});
}

void Outbox::unit_animation(UnitRef unit, const std::string& name, bool spread) {
    if (watched()) push({.kind = OutboxEvent::Kind::unit_animation, .name = name, .unit = unit, .spread = spread});
}

void Outbox::persistent(UnitRef unit, EffectPos at, const std::string& name) {
    // Designated initialisers must follow the order of OutboxEvent's fields, not that of the
    // parameters.
    if (watched()) push({.kind = OutboxEvent::Kind::persistent, .name = name, .at = at, .unit = unit});
}

void Outbox::release(UnitRef unit, const std::string& name) {
    if (watched()) push({.kind = OutboxEvent::Kind::release, .name = name, .unit = unit});
}

void Outbox::projectile(const std::string& sprite, EffectPos from, EffectPos to, double rotation) {
    if (watched())
        push({.kind = OutboxEvent::Kind::projectile, .name = sprite, .at = from, .to = to, .rotation = rotation});
}

void Outbox::floating_text(EffectPos at, const std::string& text, const std::string& color) {
    if (watched()) push({.kind = OutboxEvent::Kind::floating_text, .name = text, .color = color, .at = at});
}

void Outbox::speech(EffectPos at, const std::string& text, const std::string& color) {
    if (watched()) push({.kind = OutboxEvent::Kind::speech, .name = text, .color = color, .at = at});
}

void Outbox::flash_tile(TileRef tile) {
    if (watched()) push({.kind = OutboxEvent::Kind::flash_tile, .tile = tile});
}

void Outbox::sound(const std::string& name) {
    if (watched()) push({.kind = OutboxEvent::Kind::sound, .name = name});
}

void Outbox::slide(UnitRef unit, EffectPos from, EffectPos to) {
    if (watched()) push({.kind = OutboxEvent::Kind::slide, .at = from, .to = to, .unit = unit});
}

void Outbox::snap(UnitRef unit) {
    if (watched()) push({.kind = OutboxEvent::Kind::snap, .unit = unit});
}

void Outbox::wobble(UnitRef unit) {
    if (watched()) push({.kind = OutboxEvent::Kind::wobble, .unit = unit});
}

// Carries no data: its place in the list separates the events before the turn from those after.
void Outbox::game_turn() {
    if (watched()) push({.kind = OutboxEvent::Kind::game_turn});
}

}  // namespace quelm
