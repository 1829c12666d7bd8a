/*
 * Declares, by event type, the ordered lists of places at which rules run, and a like list for the
 * modifiers of a statistic. Code that handles an event asks order_of for that event's type and
 * gets a reference to a constant EventOrder, so the choice is made at compile time and no list is
 * copied. The statistics use a plain function keyed by a Stat value instead.
 */
#pragma once
// Each event's places, in the order its rules run (traits/order.cpp).
#include <string_view>
#include <vector>

#include "core/stat_mods.h"
#include "rules/traits/events.h"

namespace quelm {

// Both members hold views, not text of their own, so what they point to must live at least as long
// as the EventOrder; string literals do. The sequence of the vector is the running order itself:
// moving an entry changes when its rule runs.
struct EventOrder {
    std::string_view event;               // the event's name, for problems
    std::vector<std::string_view> places;  // trait places and fixed steps, in running order
};

// The general template has no body here, so an event type without a specialization passes the
// compiler and fails at link time. A new event type needs its own line below and a matching
// definition.
template <class E>
const EventOrder& order_of();

template <> const EventOrder& order_of<AttackEvent>();
template <> const EventOrder& order_of<ExtraAttackEvent>();
template <> const EventOrder& order_of<DodgeEvent>();
template <> const EventOrder& order_of<BlockEvent>();
template <> const EventOrder& order_of<ShrugEvent>();
template <> const EventOrder& order_of<HitEvent>();
template <> const EventOrder& order_of<DamageEvent>();
template <> const EventOrder& order_of<DeathEvent>();
template <> const EventOrder& order_of<SurvivorEvent>();
template <> const EventOrder& order_of<LevelEntryEvent>();
template <> const EventOrder& order_of<StepEvent>();
template <> const EventOrder& order_of<WaitEvent>();
template <> const EventOrder& order_of<AnswerEvent>();
template <> const EventOrder& order_of<SummonEvent>();
template <> const EventOrder& order_of<SpawnEvent>();
template <> const EventOrder& order_of<InvokeEvent>();
template <> const EventOrder& order_of<LevelUpEvent>();
template <> const EventOrder& order_of<PickupEvent>();
template <> const EventOrder& order_of<TurnEvent>();
template <> const EventOrder& order_of<BuffEvent>();
template <> const EventOrder& order_of<ResistEvent>();
template <> const EventOrder& order_of<ResistanceEvent>();
template <> const EventOrder& order_of<DamageChargeEvent>();
template <> const EventOrder& order_of<HealEvent>();
template <> const EventOrder& order_of<InterventionEvent>();
template <> const EventOrder& order_of<TeleportGateEvent>();
template <> const EventOrder& order_of<TeleportEvent>();
template <> const EventOrder& order_of<ReshapeEvent>();
template <> const EventOrder& order_of<SummonLimitEvent>();
template <> const EventOrder& order_of<LearnEvent>();
template <> const EventOrder& order_of<BesideEvent>();
template <> const EventOrder& order_of<HitTypeEvent>();
template <> const EventOrder& order_of<BuffGateEvent>();
template <> const EventOrder& order_of<TickEvent>();
template <> const EventOrder& order_of<RecoveryEvent>();
template <> const EventOrder& order_of<AllyGainEvent>();
template <> const EventOrder& order_of<GuardEvent>();
template <> const EventOrder& order_of<DealtTypeEvent>();
template <> const EventOrder& order_of<RescueGateEvent>();
template <> const EventOrder& order_of<VigorEvent>();
template <> const EventOrder& order_of<FoeSummonEvent>();
template <> const EventOrder& order_of<SacrificeEvent>();

// A statistic's modifier places, in the order they are added.
const std::vector<std::string_view>& stat_order(Stat s);

}  // namespace quelm
