// A non-player unit's click, the player's standard attack on it, summon bonuses,
// inheritance from the player and the bonus entry point.
#include <algorithm>

#include "board/enemy.h"
#include "board/player.h"
#include "board/unit_common.h"
#include "core/text.h"
#include "core/range_queries.h"
#include "core/level.h"
#include "core/palette.h"

namespace quelm {

namespace {
}

// Nothing on the unit changes here. The bonus goes out as an effect with this unit as both origin
// and target, carrying the same label, amount and text that apply_bonus takes.
void Enemy::push_bonus(const std::string& label, double amount, const std::string& msg) {
    Action a;
    a.name = "apply_bonus";
    a.origin = a.target = self;
    a.amount = amount;
    a.bonus_type = label;
    a.msg = msg;
    world->add_effect(std::move(a));
}

// Gives an ally its summoning bonuses and returns the player's figures they were worked out from.
// A unit that isn't an ally, or a board without a player, gets a default AllyGains and no bonus is
// sent.
AllyGains Enemy::add_bonuses() {
    AllyGains g;
    if (object_type != "ally") return g;
    const Player* p = player();
    if (!p) return g;
    // Every amount comes from the values as they are now, before any bonus lands.
    g.player_level = p->level;
    g.will = p->get_total_WIL();
    g.dex = p->get_total_DEX();
    g.life_max = HP_max;
    g.damage = damage;
    const double lvl = p->level, W = g.will, hp_max = HP_max, dmg = damage;

    // What being summoned gives every ally, and a familiar more.
    push_bonus("life", std::max(1.0, 0.2 * lvl * hp_max), "Summoned");
    // Scales with the player's level: at level 5, a damage of 10 gives 0.2 * 5 * 10 = 10. A
    // product below 1 is raised to 1, so a weak summon still gains something.
    push_bonus("damage", std::max(1.0, 0.2 * lvl * dmg), "Summoned");
    // These five scale with the player's will instead of the level: will 4 and ARM 5 give 0.1 * 4
    // * 5 = 2. A stat of 0 still gains 1.
    if (has_trait("Familiar")) {
        push_bonus("accuracy", std::max(1.0, 0.1 * W * accuracy), "Familiar");
        push_bonus("block", std::max(1.0, 0.1 * W * deflect_strength), "Familiar");
        push_bonus("armor", std::max(1.0, 0.1 * W * ARM), "Familiar");
        push_bonus("dodge", std::max(1.0, 0.1 * W * dodge), "Familiar");
        push_bonus("speed", std::max(1.0, 0.1 * W * SPEED), "Familiar");
    }
    // This has to follow the snapshot and precede the loop: the call receives g with its figures
    // filled in, and the loop then sends whatever stands in g.bonuses.
    world->ally_gains(*this, *p, g);
    for (const AllyBonus& b : g.bonuses) push_bonus(b.label, b.amount, b.cause);
    return g;
}

// Overwrites stats with values taken from the player, where apply_bonus adds to them. Each label
// is also kept in inherited_types, which apply_bonus consults so that summoning bonuses don't
// stack on an inherited stat.
void Enemy::apply_inheritances(const AllyGains& g) {
    if (object_type != "ally" || g.inherited.empty()) return;
    const Player* p = player();
    if (!p) return;
    const Item* W = p->main();
    for (const std::string& l : g.inherited) {
        inherited_types.push_back(l);
        // Sets the maximum and the current life together, so the unit ends at full life: a share
        // of 0.5 of the player's 80 gives 40 for both.
        if (l == "life") HP_max = HP = whole_part(g.life_share * p->HP_max);
        else if (l == "damage") damage = std::max(1.0, whole_part(p->get_DMG_total(W) / 10));
        else if (l == "accuracy") accuracy = std::max(1.0, whole_part(p->get_ACC_total(W) / 10));
        else if (l == "armor") ARM = whole_part(p->get_ARM());
        else if (l == "block") deflect_strength = whole_part(p->get_block_strength());
    }
    // A second pass, so the messages are sent once every inherited stat is in place.
    for (const std::string& l : g.inherited) {
        Action a;
        a.name = "add_message";
        a.message = get_name_color() + " " + translate::attribute_to_string(l) + " [color=#c04040]inherited[/color] from player..." +
                    palette::kQuiet + " <- " + textstrip::strip_bbcode(g.cause) + "[/color]";
        a.color = palette::kQuiet;
        world->add_effect(std::move(a));
    }
}

void Enemy::apply_bonus(const std::string& label, double increase, const std::string& msg) {
    world->animate(*this, "Power");
    // Only the two summoning causes are dropped for an inherited stat. A bonus with another cause
    // still adds to the inherited value. The animation above plays in either case.
    if ((msg == "Familiar" || msg == "Summoned") &&
        std::find(inherited_types.begin(), inherited_types.end(), label) != inherited_types.end())
        return;
    const double n = whole_part(increase);
    if (label == "life") {
        // Raising both by the same amount keeps the missing life constant: 12 of 20 with a bonus
        // of 5 becomes 17 of 25.
        HP_max += n;
        HP += n;
    } else if (label == "armor") {
        ARM += n;
    } else if (label == "accuracy") {
        accuracy += n;
    } else if (label == "damage") {
        damage += n;
    } else if (label == "block") {
        deflect_strength += n;
    } else if (label == "defense") {
        deflect += n;
    } else if (label == "dodge") {
        dodge += n;
    } else if (label == "speed") {
        SPEED += n;
    } else if (label.rfind("resist_", 0) == 0) {
        static constexpr const char* kTypes[] = {"poison", "blood",   "slash",   "pierce",  "blunt", "fire",
                                                 "lightning", "ice", "psychic", "death", "astral"};
        // Skips the 7 characters of the prefix, so "resist_fire" looks up "fire". An unlisted type
        // leaves before the map access below could create an entry for it.
        const std::string type = label.substr(7);
        if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes)) return;
        type_record.resist[type] += n;
        // The raw record is keyed by the full label and receives the new total, not the increase,
        // so both copies agree.
        if (type_record.raw.is_object()) type_record.raw[label] = type_record.resist[type];
    } else {
        return;
    }
    const std::string attr = translate::attribute_to_string(label);
    // The stat has already changed at this point; a label without display text only goes
    // unannounced.
    if (attr.empty()) return;
    std::string line = get_name_color() + " " + attr + " rises!";
    if (!msg.empty()) {
        // Accuracy, damage and dodge are shown at ten times their stored value, so an increase of
        // 3 reads "+30".
        const double shown = (label == "accuracy" || label == "damage" || label == "dodge") ? n * 10 : n;
        line += std::string(palette::kQuiet) + " <- " + textstrip::strip_bbcode(msg);
        if (world->log_detail()) line += " +" + whole_text(shown);
        line += "[/color]";
    }
    world->add_message(palette::kQuiet, line);
}

// An enemy is attacked when the main weapon reaches it unblocked; any other unit is moved to when
// it lies within the player's move range. In both cases an unreachable unit passes the click on to
// its tile.
void Enemy::pressed() {
    Player* p = player();
    Level* lv = world->level();
    if (!p || !lv) return;
    if (object_type == "enemy") {
        const int reach = p->get_range_attack(p->main());
        if (range_queries::tile_is_in_range_unblocked(*lv, p->residence, residence, reach)) {
            p->target_enemy = self;
            standard_attack(p->residence, residence);
        } else {
            world->press_tile(residence);
        }
        return;
    }
    // The move ends on this unit's own tile, so the queued entry names an occupied destination.
    if (range_queries::tile_is_in_range(p->residence, residence, p->range_move)) {
        QueueEntry e;
        e.kind = "player_move";
        e.start = p->residence;
        e.end = residence;
        e.range = p->range_move;
        world->append_queue(e);
        world->run_queue();
    } else {
        world->press_tile(residence);
    }
}

// Extra blows are sent as effects and the main blow as a queue entry. The queue is run last, once
// all of them and their messages are in place.
void Enemy::standard_attack(TileRef tile_start, TileRef tile_end) {
    Player* p = player();
    Level* lv = world->level();
    if (!p || !lv) return;
    const Item* W = p->main();
    const int reach = p->get_range_attack(W);
    auto extra = [&](const Unit& defender, const Item* weapon, TileRef end, int range) {
        Action a;
        a.name = "attack_extra";
        a.attacker = p->self;
        a.defender = defender.self;
        // The action carries the weapon's record by value; with no weapon the field keeps its
        // default.
        if (weapon) a.weapon = *weapon;
        a.tile_start = tile_start;
        a.tile_end = end;
        a.tile_range = range;
        a.msg = "Initial";
        world->add_effect(std::move(a));
    };
    const bool two = p->get_hands_used() == 2;
    if (!two) {
        if (p->get_aoe(W) > 1) {
            // Starts at 1 for this unit, which the loop skips because the queue entry below
            // strikes it. Two other enemies in reach make the message end in "x3".
            int count = 1;
            for (TileRef t : range_queries::get_border_tiles_occupied_in_range(*lv, tile_start, reach)) {
                const Unit* r = lv->resident(t);
                if (!r || r == this || r->object_type != "enemy") continue;
                extra(*r, W, t, reach);
                ++count;
            }
            world->add_message(palette::kQuiet, "Area attack with " + translate::get_weapon_name(W) + "...x" + std::to_string(count));
        } else {
            world->add_message(palette::kQuiet, "Attack with " + translate::get_weapon_name(W) + "...");
        }
    } else {
        // With two hands in use the off hand strikes the same target at its own range, and no area
        // attack is made.
        extra(*this, p->off(), tile_end, p->get_range_attack(p->off()));
    }
    QueueEntry e;
    e.kind = "player_attack_enemy";
    e.start = tile_start;
    e.end = tile_end;
    e.range = reach;
    e.actor = p->self;
    e.target = self;
    if (W) e.weapon = *W;
    world->append_queue(e);
    if (two) world->add_message(palette::kQuiet, "Attack with " + translate::get_weapon_name(W) + " & " + translate::get_weapon_name(p->off()) + "...");
    world->run_queue();
}

}  // namespace quelm
