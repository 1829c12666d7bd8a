#pragma once
// The armoury ("armory"): every weapon and every piece of armour that can be found, with
// its rumour, where it is found, its numbers as play shows them, its resistances and its
// abilities.
//
// Node names, besides the compendium's: Picture (the large picture of the entry shown);
// each entry button has its background "Body", tinted for the items of the Void.
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "menus/compendium.h"

namespace quelm {

class DataTables;

namespace armory_view {

constexpr int kPerRow = 12;
inline constexpr Tint3 kMiss{0.1f, 0.1f, 0.1f};
inline constexpr Color kVoidTint{51, 0, 77, 255};  // (0.2, 0, 0.3)

// The items with a rarity: the weapons, then the armour, in table order.
std::vector<const Item*> items(const DataTables& t);
std::vector<CompendiumEntry> entries(const std::vector<const Item*>& items, const DataTables& t);
std::string weapon_text(const Item& w, const DataTables& t);
std::string armor_text(const Item& a, const DataTables& t);
std::vector<std::string> search_fields(const Item& it, const DataTables& t);
bool from_the_void(const Item& it);

}  // namespace armory_view

class ArmoryScreen : public CompendiumScreen {
public:
    // `opened_from`: the label of the screen shown before.
    ArmoryScreen(GameContext& ctx, MenuLinks links, const std::string& opened_from);
    std::string label() const override { return "armory"; }
    void update_selected() override;
    const std::string& picture() const { return picture_; }
    bool void_mark_shown(size_t i) const;

protected:
    std::string detail_of(size_t i) const override;
    void decorate(Button& b, size_t i) override;

private:
    std::vector<const Item*> items_;
    std::string picture_;
    Sprite* picture_sprite_ = nullptr;
};

std::unique_ptr<Screen> make_armory_screen(GameContext& ctx, MenuLinks links, const std::string& opened_from);

}  // namespace quelm
