#pragma once
// The ability book ("ability_book"): every power that can be learned and every prestige
// class, each with its cost or requirement, its description and its effect.
//
// Node names, besides the compendium's: each prestige entry button has its mark "victory".
#include <memory>
#include <string>
#include <vector>

#include "core/records.h"
#include "menus/compendium.h"

namespace quelm {

class DataTables;

namespace book_view {

constexpr int kPerRow = 13;
inline constexpr Tint3 kMiss{0.2f, 0.1f, 0.1f};

// The ready powers in table order (type "power"), then the prestige classes (type
// "prestige") from a new row with an empty row between.
std::vector<CompendiumEntry> entries(const DataTables& t);
// `feats`: the profile's feats list.
std::string detail(const Trait& tr, bool prestige, const DataTables& t, const std::vector<std::string>& feats);
std::vector<std::string> search_fields(const Trait& tr, bool prestige, const DataTables& t);

}  // namespace book_view

class AbilityBookScreen : public CompendiumScreen {
public:
    AbilityBookScreen(GameContext& ctx, MenuLinks links);
    std::string label() const override { return "ability_book"; }
    bool victory_mark_shown(size_t i) const;

protected:
    std::string detail_of(size_t i) const override;
    void decorate(Button& b, size_t i) override;

private:
    const Trait* record(size_t i) const;
    std::vector<std::string> feats_;
    bool markers_ = false;
};

std::unique_ptr<Screen> make_ability_book_screen(GameContext& ctx, MenuLinks links = {});

}  // namespace quelm
