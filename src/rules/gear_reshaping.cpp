// Items reshaped by their bearer's traits, on pickup and at the start of a run.
#include "rules/gear_reshaping.h"

#include "core/text.h"
#include "rules/rule_kit.h"

namespace quelm {

// Turns items into a trait's own version by editing them in place. Each reshape function first
// tests the item's kind and returns false with nothing changed when it does not fit; otherwise it
// overwrites the look and stats that make up the new form. The starting variants add a check of
// the player's traits and queue a display_item action once the edits are done. In the renaming
// rules the former name lives on twice: with its markup in the rumor, and stripped of it inside
// grey brackets in the new name.
std::string reshaped_name(const std::string& title, const std::string& former) {
    return title + " [color=#707070](" + textstrip::strip_bbcode(former) + ")[/color]";
}

namespace {

// The new title and description line; the line starts with the former name as it was.
void retitle(Item& item, const std::string& title, const std::string& line) {
    const std::string former = item.name;
    item.rumor = former + " " + line;
    item.name = reshaped_name(title, former);
}

bool is_armour(const Item& item) { return item.type == "armor"; }

void show_item(RuleKit& k, const Item& item) {
    Action a;
    a.name = "display_item";
    a.item = item;
    k.push(std::move(a));
}

}  // namespace

bool reshape_mardok(Item& item, double strength) {
    if (!is_armour(item) || item.position != "head") return false;
    // The rumor has to be built before the name is replaced below, or it would quote the new title
    // instead of the former name.
    item.rumor = item.name + " transformed by Mordok...";
    item.weight += strength;
    item.name = reshaped_name("[color=#ff8030]Helm of Mardok[/color]", item.name);
    item.sprite = "Pev_Sprite/Armor/MardokHelm.png";
    return true;
}

bool reshape_dumuzi(Item& item) {
    // Weight 1 or less is refused, so a leg piece already turned by reshape_ihra, or armour turned
    // by reshape_oros, is not gilded, as both set the weight to 1.
    if (!is_armour(item) || item.weight <= 1) return false;
    item.item_class = "dumuzi";
    item.arm += 100;
    item.inflex += 1;
    struct Look {
        const char* position;
        const char* title;
        const char* sprite;
    };
    static constexpr Look kLooks[] = {
        {"head", "[color=#d09000]Gilded Helm[/color]", "Pev_Sprite/Armor/GildedHead.png"},
        {"arm", "[color=#d09000]Gilded Bracers[/color]", "Pev_Sprite/Armor/GildedArms.png"},
        {"leg", "[color=#d09000]Gilded Skirt[/color]", "Pev_Sprite/Armor/GildedLegs.png"},
        {"chest", "[color=#d09000]Gilded Chestplate[/color]", "Pev_Sprite/Armor/GildedChest.png"},
    };
    const std::string former = item.name;
    item.rumor = former + " transformed by Dumuzi...";
    // A position found in no row keeps its name and sprite, yet the class, armour and rumor
    // changes above stand and the result is still true.
    for (const Look& l : kLooks)
        if (item.position == l.position) {
            item.name = reshaped_name(l.title, former);
            item.sprite = l.sprite;
        }
    return true;
}

bool reshape_strijela(Item& item) {
    if (!item.is_weapon() || item.range <= 1) return false;
    item.aoe = 2;
    return true;
}

bool reshape_virya(Item& item) {
    if (!item.is_weapon() || item.dmgtype != "slash") return false;
    retitle(item, "[color=#c03090]Mighty Blade[/color]", "reforged by Vyranism...");
    item.sprite = "Pev_Sprite/Weapons/MightyBlade.png";
    item.proj_art = "none";
    item.range = 1;
    item.aoe = 2;
    item.size = 7;
    // Doubling builds up and the item still passes the test above afterwards, so each further call
    // doubles again: damage 8 becomes 16, then 32.
    item.dmg *= 2;
    item.weight *= 2;
    return true;
}

bool reshape_pallas(Item& item) {
    if (!item.is_weapon() || !item.shield) return false;
    retitle(item, "[color=#ff7070]Hoplon[/color]", "transformed by Pallas...");
    item.sprite = "Pev_Sprite/Weapons/Hoplon.png";
    // The range is left as it was and only picks the art. "none" is the art name for which
    // EventAttack::check draws no projectile.
    item.proj_art = item.range > 1 ? "Pev_Sprite/Proj/Hoplon.png" : "none";
    item.size = 6;
    item.dmg *= 2;
    item.arm *= 2;
    return true;
}

bool reshape_ihra(Item& item) {
    if (!is_armour(item) || item.position != "leg") return false;
    retitle(item, "[color=#60a0d0]Ihranic Gem[/color]", "transformed by your Sublime Body...");
    item.sprite = "Pev_Sprite/Armor/IhranicGem.png";
    item.weight = 1;
    item.inflex = 0;
    return true;
}

bool reshape_oros(Item& item) {
    if (!item.is_weapon() && !is_armour(item)) return false;
    item.item_class = "oros";
    // Weapons return inside this branch, so the weight, inflex and resistance edits below reach
    // armour only.
    if (item.is_weapon()) {
        retitle(item, "[color=#8040a0]Shimmering Orb[/color]", "transformed by Oros...");
        item.sprite = "Pev_Sprite/Weapons/OrosOrb.png";
        item.range = 2;
        item.dmgtype = "astral";
        item.weight = 1;
        item.proj_art = "Pev_Sprite/Proj/Proj_Astral.png";
        return true;
    }
    retitle(item, "[color=#8040a0]Vestige[/color]", "transformed by Oros...");
    item.weight = 1;
    item.inflex = 0;
    item.resist["astral"] += 10;
    static constexpr std::pair<const char*, const char*> kSprites[] = {
        {"head", "Pev_Sprite/Armor/OrosHead.png"},
        {"arm", "Pev_Sprite/Armor/OrosArms.png"},
        {"leg", "Pev_Sprite/Armor/OrosLegs.png"},
        {"chest", "Pev_Sprite/Armor/OrosChest.png"},
    };
    for (const auto& [position, sprite] : kSprites)
        if (item.position == position) item.sprite = sprite;
    return true;
}

// Looser than reshape_virya: any weapon qualifies, and it is made slashing instead of having to be
// so already.
bool virya_starting(RuleKit& k, Unit& player, Item& item) {
    if (!k.has(player, "Virya") || !item.is_weapon()) return false;
    retitle(item, "[color=#c03090]Mighty Blade[/color]", "reforged by [color=#c03090]Viryanism[/color]...");
    item.sprite = "Pev_Sprite/Weapons/MightyBlade.png";
    item.proj_art = "none";
    item.range = 1;
    item.dmgtype = "slash";
    item.aoe = 2;
    item.size = 7;
    // Minimums, not doubling: damage 6 and weight 3 become 10 and 5, while damage 14 stays 14.
    if (item.dmg < 10) item.dmg = 10;
    if (item.weight < 5) item.weight = 5;
    show_item(k, item);
    return true;
}

bool pallas_starting(RuleKit& k, Unit& player, Item& item) {
    // The trait is tested first, so the item is not edited for a player without it.
    if (!k.has(player, "Pallas") || !reshape_pallas(item)) return false;
    show_item(k, item);
    return true;
}

bool ihra_starting(RuleKit& k, Unit& player, Item& item) {
    if (!k.has(player, "Ihra") || !reshape_ihra(item)) return false;
    show_item(k, item);
    return true;
}

void reshape_starting_gear(RuleKit& k, Unit& player, Item* main_hand, Item* off_hand, Item* legs) {
    // The outer loop is over rules, so both hands are offered the blade before either is offered
    // the shield. With both traits, a shield weapon of damage 6 is first raised to 10 as a blade,
    // then doubled to 20 as a Hoplon. An empty slot is a null pointer and is skipped.
    for (auto rule : {virya_starting, pallas_starting}) {
        if (off_hand) rule(k, player, *off_hand);
        if (main_hand) rule(k, player, *main_hand);
    }
    if (legs) ihra_starting(k, player, *legs);
}

}  // namespace quelm
