#pragma once
// Prestige classes: which the player may take now, whether one is held, the grant, and the
// requirement and achievement texts. Stateless; every search counts from zero.
//
//   PrestigeFacts f = prestige_facts(player);
//   std::vector<Trait> offer = look_for_prestige(f, tables.generic_table, global.testmode);
//   if (!prestige_held(player.get_traits())) add_prestige(player, sheet, offer.front(), learn);
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class Player;
class PlayerSheet;
class Console;
struct GenericTraitTable;

// What a search reads of the player.
struct PrestigeFacts {
    TraitMap traits;                      // get_traits: learned powers, generic traits, item traits
    int glory = 1;                        // the player's level
    std::vector<std::string> elements;    // ELEMENTS
    const Item* head = nullptr;
    const Item* chest = nullptr;
    const Item* main = nullptr;
    std::vector<const Item*> carried;     // the bag and the six slots (empty slots left out)
};
PrestigeFacts prestige_facts(const Player& p);

// A generic trait of organize "prestige".
bool is_prestige(const Trait& t);
// True when one of the traits is a prestige class (the `check`).
bool prestige_held(const TraitMap& traits);

// Titles of the classes the facts meet, in test order; a class met two ways is listed twice.
std::vector<std::string> prestige_titles_met(const PrestigeFacts& f);
// Copies of the table's records for those titles (titles the table lacks are skipped);
// with the developer switch on, every prestige record of the table follows.
// Each search and each grant says so on the console, when one is given.
std::vector<Trait> look_for_prestige(const PrestigeFacts& f, const GenericTraitTable& table, bool testmode,
                                     Console* con = nullptr);

// Makes the player that class: a copy goes into abilities, both class titles change, the
// player refreshes, then `learn(title, Name)` runs the learning rules (may be unset).
void add_prestige(Player& p, PlayerSheet* sheet, const Trait& trait,
                  const std::function<void(const std::string&, const std::string&)>& learn, Console* con = nullptr);

// "[color=#a0a0a0]Requires " + the class's requirement (that head alone for other titles).
std::string prestige_requirement_text(const std::string& title);
// The achievement label of a class; "" for any other title.
std::string prestige_cheevo(const std::string& title);

// Titles of the powers the counters take by title (Batform, Aim, ...).
std::vector<std::string> prestige_counted_powers();

// The 77 class titles in test order.
const std::vector<std::string>& prestige_test_order();

}  // namespace quelm
