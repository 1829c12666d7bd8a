/*
 * Builds a whole world catalogue in memory, so map tests can rely on known titles and counts
 * without reading data files. catalog() fills the lists, with enemy() and item() making the single
 * records, and its two arguments set how many kinds each tier and rarity gets.
 */
#pragma once
// A small world catalogue for the map tests: every place kind, enemy kinds for each tier
// with bosses for the tower tiers, and a few items of each rarity.
#include <string>

#include "board/tile_world.h"

namespace quelm::testing_world {

// raw repeats title, tier and boss, so a change to one of these must be made in both places. The
// sighting text is found in raw alone.
inline UnitType enemy(const std::string& title, double tier, bool boss = false) {
    UnitType u;
    u.title = title;
    u.name = title;
    u.tier = tier;
    u.boss = boss;
    u.rumor = "Rumour of " + title;
    u.sprite = "Pev_Sprite/Enemies/" + title + ".png";
    u.raw = Json{{"title", title}, {"tier", tier}, {"boss", boss}, {"sighting", "seen"}};
    return u;
}

inline Item item(const std::string& title, const std::string& type, double rarity, bool tint = false) {
    Item i;
    i.title = title;
    i.name = title;
    i.type = type;
    i.rarity = rarity;
    i.tint = tint;
    i.sprite = "Pev_Sprite/Items/" + title + ".png";
    i.raw = Json{{"title", title}, {"type", type}, {"rarity", rarity}};
    return i;
}

// With the defaults this gives 67 enemies (11 tiers of 5 kinds and a boss, plus the summoned one),
// 40 weapons and 40 armours.
inline WorldCatalog catalog(int kinds_per_tier = 5, int items_per_rarity = 40) {
    WorldCatalog c;
    for (const char* k : {"desert", "ocean", "mountain", "forest", "desertruins", "marblespires", "jewelled_crypt",
                          "lapis_gate", "brass_temple", "tower_green", "tower_purple", "tower_red", "obelisk", "dust",
                          "void", "bluestar", "pinkstar", "greenstar", "astrolith", "MindWarren", "BloodVoid", "Trod",
                          "AstralSwamp", "BlueTower", "PaleSpires"}) {
        Tileset t;
        t.title = k;
        t.description = std::string("Place ") + k;
        t.world_icon = std::string("icon_") + k;
        c.tilesets.push_back(t);
    }
    for (int tier = 1; tier <= 11; ++tier) {
        for (int i = 0; i < kinds_per_tier; ++i) c.enemies.push_back(enemy("e" + std::to_string(tier) + "_" + std::to_string(i), tier));
        c.enemies.push_back(enemy("boss" + std::to_string(tier), tier, true));
    }
    // Shares tier 1 with ordinary kinds; the flag is what sets it apart.
    UnitType summoned = enemy("summoned1", 1);
    summoned.summoned = true;
    c.enemies.push_back(summoned);
    for (int r = 1; r <= 2; ++r)
        for (int i = 0; i < items_per_rarity; ++i) {
            const std::string n = std::to_string(r) + "_" + std::to_string(i);
            // Odd numbers become weapons and even ones armour. Tint needs an odd multiple of 5, so
            // of the default 40 it falls on 5, 15, 25 and 35 in each rarity.
            if (i % 2) c.weapons.push_back(item("w" + n, "weapon", r, i % 5 == 0));
            else c.armors.push_back(item("a" + n, "chest", r));
        }
    return c;
}

}  // namespace quelm::testing_world
