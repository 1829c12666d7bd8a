/*
 * Moves items between the player's bag and the equipment slots, and turns bag items into lasting
 * gains. The window's commands resolve a hovered label to a bag index or a slot and hand it to one
 * rule, which edits the Player directly and reports what to show in an EquipOutcome. An outcome
 * left at its defaults means nothing happened. Bag positions shift whenever an item leaves or a
 * displaced one takes the front, so an index or label obtained before a change must not be reused
 * after it. The sacrifice and its preview share one calculation, which keeps their figures equal.
 */
#include "board/equipment.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "board/player.h"
#include "core/text.h"

namespace quelm {

const std::vector<std::string>& slot_labels() {
    static const std::vector<std::string> kSlots{"main", "off", "head", "hand", "chest", "leg"};
    return kSlots;
}

// Checks only the form of the label. The index may lie past the end of the bag, so the rules test
// it themselves.
std::optional<size_t> bag_index_of(const std::string& label) {
    // The length test comes first: on a shorter label the subtraction could wrap, and compare
    // would throw.
    if (label.size() < 4 || label.compare(label.size() - 3, 3, "bag") != 0) return std::nullopt;
    const std::string digits = label.substr(0, label.size() - 3);
    // Six digits at most keep std::stoul within range, so it can't throw.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return static_cast<size_t>(std::stoul(digits));
}

std::string bag_label(size_t index) { return std::to_string(index) + "bag"; }

std::string slot_for_position(const std::string& position) {
    if (position == "weapon") return "main";
    if (position == "head" || position == "chest" || position == "leg") return position;
    if (position == "arm") return "hand";
    return "";
}

// Points into the Player itself, so writing through it changes the equipment. A known but empty
// slot gives a non-null pointer to an empty optional, and callers need to test both levels.
std::optional<Item>* slot_of(Player& p, const std::string& label) {
    if (label == "main") return &p.weapon_main;
    if (label == "off") return &p.weapon_off;
    if (label == "head") return &p.armor_head;
    if (label == "hand") return &p.armor_hands;
    if (label == "chest") return &p.armor_chest;
    if (label == "leg") return &p.armor_legs;
    return nullptr;
}

const std::optional<Item>* slot_of(const Player& p, const std::string& label) {
    // The cast only lets both versions share one lookup; nothing is written, and the result is
    // const again.
    return slot_of(const_cast<Player&>(p), label);
}

bool is_two_handing(const Player& p) { return p.weapon_main.has_value() && !p.weapon_off.has_value(); }
// Fractions are dropped on both sides before comparing: a weight of 10.9 against a Strength of
// 10.2 is 10 against 10, which is not encumbered.
bool is_encumbered(const Player& p) { return std::trunc(p.get_total_weight()) > std::trunc(p.get_total_STR()); }
bool is_inflexible(const Player& p) { return std::trunc(p.get_total_inflex()) > 1; }

void weapon_equip_changes(const Player& p, Item& item) {
    // Assigns 2 instead of adding, so wielding the same weapon repeatedly doesn't build the value
    // up.
    if (p.has_trait("Strijela") && item.is_weapon() && item.range > 1) item.aoe = 2;
}

namespace {

EquipOutcome refuse(const char* why) {
    EquipOutcome o;
    o.refusal = why;
    return o;
}

// A displaced item goes to the front of the bag.
void to_bag_front(Player& p, Item item) { p.bag.insert(p.bag.begin(), std::move(item)); }

}  // namespace

// Works on a copy until the slot is known, so each early return apart from the discard leaves bag
// and slots as they were.
EquipOutcome equip(Player& p, size_t bag_index, const EquipEnv& env) {
    EquipOutcome o;
    if (bag_index >= p.bag.size()) return o;
    Item copy = p.bag[bag_index];
    // Tested before the floor, so discarding also works while enemies remain. The item is erased
    // and goes nowhere else.
    if (env.discard_mode) {
        o.changed = true;
        o.focus = "main";
        p.bag.erase(p.bag.begin() + static_cast<long>(bag_index));
        return o;
    }
    if (!env.floor_cleared) return refuse(kEnemiesAtHand);
    std::string slot;
    if (copy.is_weapon()) {
        slot = "main";
        weapon_equip_changes(p, copy);
    } else if (copy.type == "armor") {
        slot = slot_for_position(copy.position);
        if (slot.empty() || slot == "main") return o;  // armour that names no body slot stays put
    } else {
        return o;
    }
    // The dereference relies on the branches above: slot is "main" or one of the body labels here,
    // so slot_of can't return null.
    std::optional<Item>& target = *slot_of(p, slot);
    // A moved-from optional still counts as filled; the assignment that follows replaces its
    // contents.
    std::optional<Item> old = std::move(target);
    target = std::move(copy);
    // Remove the bag's own record before the displaced one takes the front place.
    p.bag.erase(p.bag.begin() + static_cast<long>(bag_index));
    // With M in the slot and a bag of A, B, C, equipping index 1 leaves M, A, C. If the slot was
    // empty, the bag ends one shorter.
    if (old) to_bag_front(p, std::move(*old));
    o.changed = o.close_popup = o.hover_to_focus = o.refresh_level = true;
    o.focus = slot;
    o.click_at = {slot};
    return o;
}

EquipOutcome equip_off(Player& p, size_t bag_index, const EquipEnv& env) {
    EquipOutcome o;
    // Armour is turned away here without a refusal text, even while enemies are present, because
    // this test precedes the floor's.
    if (bag_index >= p.bag.size() || !p.bag[bag_index].is_weapon()) return o;
    if (!env.floor_cleared) return refuse(kEnemiesAtHand);
    Item copy = p.bag[bag_index];
    weapon_equip_changes(p, copy);
    std::optional<Item> old = std::move(p.weapon_off);
    p.weapon_off = std::move(copy);
    p.bag.erase(p.bag.begin() + static_cast<long>(bag_index));
    if (old) to_bag_front(p, std::move(*old));
    o.changed = o.close_popup = o.hover_to_focus = o.refresh_level = true;
    o.focus = "off";
    o.click_at = {"off"};
    return o;
}

EquipOutcome take_off(Player& p, const std::string& slot) {
    EquipOutcome o;
    std::optional<Item>* s = slot_of(p, slot);
    if (!s || !*s) return o;
    Item item = std::move(**s);
    // Needed because moving the item out leaves the optional filled; without the reset the slot
    // would still look occupied.
    s->reset();
    to_bag_front(p, std::move(item));
    o.changed = o.close_popup = o.refresh_level = true;
    return o;
}

// Enemies take precedence over a full bag when choosing the refusal. An empty slot on a cleared
// floor with room in the bag only moves the hover.
EquipOutcome press_equipment(Player& p, const std::string& slot, const EquipEnv& env) {
    EquipOutcome o;
    const std::optional<Item>* s = slot_of(p, slot);
    if (!s) return o;
    const bool room = static_cast<int>(p.bag.size()) < env.bagsize;
    if (*s && room && env.floor_cleared) {
        o = take_off(p, slot);
        o.click_at = {slot};
        // Set after take_off, whose outcome replaces o entirely. The item was put at the front of
        // the bag, hence index 0.
        o.focus = bag_label(0);
    } else if (!room && env.floor_cleared) {
        o.refusal = kBagFull;
    } else if (!env.floor_cleared) {
        o.refusal = kEnemiesAtHand;
    }
    o.hover_to_focus = true;
    return o;
}

EquipOutcome swap_weapons(Player& p, const std::string& focused) {
    EquipOutcome o;
    // Swaps the optionals, so an empty hand takes part too: a lone main weapon moves to the off
    // hand.
    std::swap(p.weapon_main, p.weapon_off);
    o.changed = o.close_popup = o.hover_to_focus = o.refresh_level = true;
    o.focus = focused == "main" ? "off" : "main";
    o.click_at = {"main", "off"};
    return o;
}

bool is_eris_item(const Item& item) {
    // Markup is stripped first so that letters inside tags neither match nor touch the word.
    std::string n = textstrip::strip_bbcode(item.name);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A whole word: "Axe of Eris" counts, "Perishing Axe" does not.
    for (size_t at = n.find("eris"); at != std::string::npos; at = n.find("eris", at + 1)) {
        const bool before = at == 0 || !std::isalpha(static_cast<unsigned char>(n[at - 1]));
        // The size test guards the read past the word at the end of a name. An apostrophe isn't a
        // letter, so "Eris's Axe" counts.
        const bool after = at + 4 >= n.size() || !std::isalpha(static_cast<unsigned char>(n[at + 4]));
        if (before && after) return true;
    }
    return false;
}

// A weapon strengthens the main hand, or the off hand only when the main one is empty; armour
// needs a filled slot of its own kind. The gains are computed even when no target is found.
SacrificeGains sacrifice_gains(const Player& p, const Item& item) {
    SacrificeGains g;
    if (item.is_weapon()) {
        if (p.weapon_main) g.target = "main";
        else if (p.weapon_off) g.target = "off";
    } else {
        const std::string slot = slot_for_position(item.position);
        if (!slot.empty() && slot != "main" && *slot_of(p, slot)) g.target = slot;
    }
    g.multiplier = is_eris_item(item) ? 1.0 : 0.25;
    // At 25 %, a value of 10 gives 2.5, cut to 2, while 3 gives 0.75, cut to 0 and raised to 1. A
    // stat of 0 therefore also yields 1.
    auto gain = [&](double v) { return std::max(1.0, std::trunc(v * g.multiplier)); };
    if (item.is_weapon()) {
        g.acc = gain(item.acc);
        g.dmg = gain(item.dmg);
        g.arm = gain(item.arm);
    } else {
        g.arm = gain(item.arm);
    }
    return g;
}

namespace {
// The paper-doll point of an item's position (the main hand for every weapon).
std::string point_of(const Item& item) {
    if (item.is_weapon()) return "main";
    const std::string slot = slot_for_position(item.position);
    return slot.empty() ? "body" : slot;
}
}  // namespace

// The life gain is granted with or without a matching slot; only the item upgrade depends on one.
EquipOutcome sacrifice(Player& p, size_t bag_index, size_t bag_buttons) {
    EquipOutcome o;
    if (bag_index >= p.bag.size() || p.is_dead()) return o;
    const Item item = p.bag[bag_index];
    o.flame_at = bag_label(bag_index);
    // Moves the focus to the preceding bag item: index 2 gives "1bag". That label stays right
    // after the erase, since only later positions shift.
    o.focus = bag_buttons > 1 && bag_index > 0 ? bag_label(bag_index - 1) : "main";
    o.hover_to_focus = true;
    o.changed = true;

    const SacrificeGains g = sacrifice_gains(p, item);
    const std::string at = point_of(item);
    std::string line = "[color=#ff4000]Sacrifice![/color] You";
    if (!g.target.empty()) {
        // Pointer, then optional: both are known to be filled, because sacrifice_gains names only
        // occupied slots.
        Item& target = **slot_of(p, g.target);
        line += " upgrade " + target.name;
        if (item.is_weapon()) {
            target.acc += g.acc;
            target.dmg += g.dmg;
            target.arm += g.arm;
            // Accuracy and hit are displayed at ten times the stored gain, so 2 reads "+20"; the
            // block gain is shown as stored.
            line += " [color=#ffa050]+" + fmt_num(10 * g.acc) + " Acc";
            line += " [color=#ff8030]+" + fmt_num(10 * g.dmg) + " Hit";
            line += " [color=#5050ff]+" + fmt_num(g.arm) + " Block";
            o.floats.push_back({at, "+" + fmt_num(10 * g.acc), "[color=#ffa050]"});
            o.floats.push_back({at, "+" + fmt_num(10 * g.dmg), "[color=#ff8030]"});
            o.floats.push_back({at, "+" + fmt_num(g.arm), "[color=#5050ff]"});
        } else {
            target.arm += g.arm;
            line += " [color=#5050ff]+" + fmt_num(g.arm) + " Armor";
            o.floats.push_back({at, "+" + fmt_num(g.arm), "[color=#5050ff]"});
        }
        o.flash.push_back(g.target);
    } else {
        line += " gain";
        o.flash.push_back("body");
    }
    line += " [color=#ff8080]+20 max Life";
    p.HP_max += 20;
    p.HP += 20;
    o.floats.push_back({at, "+20", "[color=#ff8080]"});
    SacrificeGain more;
    // Asks for further gains after the upgrade and the 20 life have been applied. Its lines are
    // logged below even when it adds no life or speed.
    p.world->sacrifice_gain(p, more);
    if (more.life > 0 || more.speed > 0) {
        p.HP_max += more.life;
        p.HP += more.life;
        p.SPEED += more.speed;
        if (more.life > 0) o.floats.push_back({at, "+" + fmt_num(more.life), "[color=#ff8080]"});
        if (more.speed > 0) o.floats.push_back({at, "+" + fmt_num(more.speed), "[color=#20ff20]"});
        o.flash.push_back("body");
    }
    o.log.emplace_back("[color=#c0c0c0]", line);
    for (const std::string& l : more.lines) o.log.emplace_back("[color=#c0c0c0]", l);
    p.bag.erase(p.bag.begin() + static_cast<long>(bag_index));
    return o;
}

std::string write_destroy(const Player& p, const Item& item) {
    const SacrificeGains g = sacrifice_gains(p, item);
    std::string t = "[color=#a0a0a0][color=#ff4000]Sacrifice[/color] " + item.name;
    if (!g.target.empty()) {
        t += "\n\nTo empower:\n\n" + (*slot_of(p, g.target))->name;
        if (item.is_weapon()) {
            t += "\n\n[color=#ffa050]+" + fmt_num(10 * g.acc) + " Accuracy";
            t += "\n[color=#ff8030]+" + fmt_num(10 * g.dmg) + " Hit";
            t += "\n[color=#5050ff]+" + fmt_num(g.arm) + " Block";
        } else {
            t += "\n\n[color=#5050ff]+" + fmt_num(g.arm) + " Armor";
        }
        // Comparing doubles exactly works here because the multiplier is assigned from one of two
        // literals, 1.0 or 0.25, and never computed.
        t += g.multiplier == 1.0 ? "\n\n[color=#707070][color=#fff0a0]Eris[/color] transfers 100% of item attributes"
                                 : "\n\n[color=#707070]Bonuses equal 25% of sacrificed item";
    } else {
        t += "\n\nNo corresponding item equipped";
    }
    t += "\n\n[color=#ff8080]+20 max Life[/color]";
    SacrificeGain more;
    // The preview takes only the text from this result; the life and speed in it are not applied.
    p.world->sacrifice_gain(p, more);
    return t + more.text;
}

EquipOutcome equip1(Player& p, const std::string& hovered, const EquipEnv& env) {
    if (auto i = bag_index_of(hovered)) return equip(p, *i, env);
    if (slot_of(p, hovered)) return press_equipment(p, hovered, env);
    return {};
}

EquipOutcome equip2(Player& p, const std::string& hovered, const std::string& focused, const EquipEnv& env) {
    // Either hand leads to a swap, and the focused label, not the hovered one, decides where the
    // focus goes.
    if (hovered == "main" || hovered == "off") return swap_weapons(p, focused);
    if (auto i = bag_index_of(hovered)) return equip_off(p, *i, env);
    return {};
}

EquipOutcome destroy(Player& p, const std::string& hovered, size_t bag_buttons) {
    // Only bag labels lead to a sacrifice; a hovered equipment slot gives an empty outcome.
    if (auto i = bag_index_of(hovered)) return sacrifice(p, *i, bag_buttons);
    return {};
}

}  // namespace quelm
