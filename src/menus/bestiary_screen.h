#pragma once
// The bestiary ("bestiary"): every enemy kind met in the lands, with its picture, its
// realm, its numbers, what grows with the cycle, its resistances and its abilities. From
// the world map it lists only the kinds sighted on the tiles the player can enter next.
//
// Node names, besides the compendium's: Header, Marker, Portrait, AbilityPicture, Stats,
// Abilities (ability buttons Ability0, Ability1, ... of the kind shown).
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "menus/compendium.h"

namespace quelm {

class DataTables;
class Sprite;
struct TileWorld;

namespace beast_view {

constexpr int kPerRow = 11;
inline constexpr const char* kSightingHeader = "[color=#c0c0c0]Visible enemies...";
inline constexpr const char* kHeader = "[color=#c0c0c0]Bestiary";

// The kinds listed: tier above 0, in table order; with `next_tiles` (the sighting), only
// those standing on one of those tiles, as an enemy or as its boss.
std::vector<const UnitType*> kinds(const DataTables& t, const std::vector<TileWorld*>* next_tiles);
std::string realm_phrase(double tier, bool boss);
std::string description(const UnitType& k);
std::string stats(const UnitType& k);
// The abilities worth a button (every key but "none" the table knows).
std::vector<const Trait*> abilities(const UnitType& k, const DataTables& t);
std::string ability_description(const Trait& a, const DataTables& t);

}  // namespace beast_view

class BestiaryScreen : public CompendiumScreen {
public:
    // `opened_from`: the label of the screen shown before ("start" or "game").
    BestiaryScreen(GameContext& ctx, MenuLinks links, const std::string& opened_from);
    std::string label() const override { return "bestiary"; }
    void state(Json& out) const override;
    void update_selected() override;

    // The pointer on and off an ability button of the kind shown.
    void hover_ability(size_t index);
    void leave_ability();

    bool sighting() const { return sighting_; }
    const std::string& header() const { return header_; }
    const std::string& stats_text() const { return stats_; }
    const std::string& portrait() const { return portrait_; }
    const std::string& ability_picture() const { return ability_picture_; }
    const std::vector<Trait>& shown_abilities() const { return abilities_; }
    Vec2 marker_at() const;

protected:
    std::string detail_of(size_t i) const override;
    std::vector<Button*> last_column() override;

private:
    void show_kind(const UnitType& k);
    void set_stats(const std::string& text);

    std::vector<const UnitType*> kinds_;
    bool sighting_ = false;
    std::string header_, stats_, portrait_, ability_picture_;
    std::vector<Trait> abilities_;  // copies, one per ability button
    std::vector<Button*> ability_buttons_;
    Node* abilities_node_ = nullptr;
    Node* marker_ = nullptr;
    Sprite* portrait_sprite_ = nullptr;
    Sprite* ability_sprite_ = nullptr;
    RichLabel* stats_label_ = nullptr;
};

std::unique_ptr<Screen> make_bestiary_screen(GameContext& ctx, MenuLinks links, const std::string& opened_from);

}  // namespace quelm
