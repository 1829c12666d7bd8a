#pragma once
// Items reshaped by their bearer's traits: each function edits the item in place and says
// whether it applied. The pickup rules and the start of a run share them.
#include "core/records.h"

namespace quelm {

class RuleKit;
class Unit;

// A reshaped item's name: the new title, then the former name without markup in grey.
std::string reshaped_name(const std::string& title, const std::string& former);

bool reshape_mardok(Item& item, double strength);  // a helm; never refills a charge
bool reshape_dumuzi(Item& item);
bool reshape_strijela(Item& item);  // a ranged weapon; never refills a charge
bool reshape_virya(Item& item);     // a slashing weapon picked up
bool reshape_pallas(Item& item);
bool reshape_ihra(Item& item);
bool reshape_oros(Item& item);

// The start-of-run reshaping of the player's worn gear: each acts on a worn item when the
// player holds its trait, and then queues the item's pop-up. True when the item changed.
bool virya_starting(RuleKit& k, Unit& player, Item& item);
bool pallas_starting(RuleKit& k, Unit& player, Item& item);
bool ihra_starting(RuleKit& k, Unit& player, Item& item);
// All three in their order: the blade and the shield on the off hand first, then the
// main hand, then the legs.
void reshape_starting_gear(RuleKit& k, Unit& player, Item* main_hand, Item* off_hand, Item* legs);

}  // namespace quelm
