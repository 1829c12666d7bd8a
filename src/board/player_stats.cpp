// The player's derived statistics: pure computations over the current fields.
#include <algorithm>
#include <array>

#include "board/player.h"
#include "board/unit_common.h"
#include "core/text.h"
#include "core/level.h"

namespace quelm {

namespace {

// A label the map lacks counts as 0, and the lookup adds no entry.
double resist_of(const Resists& r, const std::string& label) {
    auto it = r.find(label);
    return it == r.end() ? 0.0 : it->second;
}

}  // namespace

double Player::M(const std::string& label) const { return world->stat_mod(*this, label, stat_env()); }

// Used in two ways. Given the running value, the result replaces it; given 0 with the total as t,
// the result is a share that the caller adds or subtracts, as with damage_more and armor_cut.
double Player::S(Stat step, double value, double t, std::string_view label) const {
    return world->stat_step(*this, step, stat_env(), value, t, label);
}

UnitStatEnv Player::stat_env() const {
    // While an environment is held, changes to weapons, level or bag do not show in it. Its weapon
    // pointers lead into the player's own slots, so it must not outlive a change of equipment.
    if (held_env_) return *held_env_;
    UnitStatEnv env;
    env.level = world->level();
    env.weapon_main = main();
    env.weapon_off = off();
    env.dust = world->land() == "dust";
    static const std::string kContemplation = "contemplation";  // asked once per figure: no new string each time
    env.contemplation = find_invoke(kContemplation);
    env.unit_level = level;
    env.bag_items = static_cast<int>(bag.size());
    return env;
}

double Player::trait_level(std::string_view title) const {
    auto it = get_traits().find(title);
    return it == get_traits().end() ? 0.0 : it->second.Level;
}

// Body and equipment

double Player::get_total_weight() const {
    double sum = 0;
    // Worn and wielded items count, the bag does not. The encumbrance modifier comes after the
    // trait step, so that step does not scale it.
    for (const auto* slot : {&weapon_main, &weapon_off, &armor_chest, &armor_hands, &armor_head, &armor_legs})
        if (*slot) sum += (*slot)->weight;
    sum = S(Stat::weight_carried, sum);
    sum += M("encumbrance");
    return std::max(0.0, sum);
}

double Player::get_total_inflex() const {
    // Starts at 1 and is floored at 1, which lets get_SPEED() divide by it. Pieces of 0.5 and 0.25
    // give 1.75 before modifiers.
    double t = 1;
    for (const Item* piece : worn())
        if (piece) t += piece->inflex;
    t += M("inflex");
    t = S(Stat::inflex_steps, t);
    return std::max(1.0, t);
}

double Player::get_total_weapon_size() const {
    return (weapon_main ? weapon_main->size : 0) + (weapon_off ? weapon_off->size : 0);
}

double Player::get_weapon_size_penalty() const {
    double sum = 0;
    for (const auto* w : {main(), off()})
        if (w) sum += w->weight + (w->size > 1 ? w->size : 0);
    // Weight 12 and size 3 against STR + DEX of 10 give 1.5. A load of 7 gives 0.7, which counts
    // as no penalty, so the result is either 0 or at least 1.
    const double sd = STR + DEX;
    if (sd <= 0) return 0;  // no attributes to carry with: no penalty rather than a division by zero
    const double p = sum / sd;
    return p < 1 ? 0 : p;
}

// Bare hands count as two, so the one-handed bonuses in the getters below need a main weapon and
// an empty off hand.
int Player::get_hands_used() const { return weapon_main && !weapon_off ? 1 : 2; }

double Player::get_aoe(const Item* weapon) const { return weapon ? weapon->aoe : 1; }

std::vector<Item> Player::get_armor_list() const {
    std::vector<Item> out;
    for (const Item* piece : worn())
        if (piece) out.push_back(*piece);
    return out;
}

size_t Player::armor_count() const {
    size_t n = 0;
    for (const Item* piece : worn()) n += piece != nullptr;
    return n;
}

bool Player::wears_armor_at(std::string_view position) const {
    for (const Item* piece : worn())
        if (piece && piece->position == position) return true;
    return false;
}

int Player::get_charged_invokes() const {
    int n = 0;
    for (const Invoke& v : invokes) n += (v.level_required <= level && v.use >= v.use_max) ? 1 : 0;
    return n;
}

double Player::get_summon_limit() const { return S(Stat::summon_limit, WIL); }

// Attack

int Player::get_range_attack(const Item* weapon) const {
    // Bare hands reach 1. The cast drops any fraction the trait step leaves, so 2.9 becomes 2.
    const double r = S(Stat::attack_range, weapon ? weapon->range : 1);
    return static_cast<int>(r);
}

std::string Player::get_projectile_art(const Item* weapon) const {
    std::string art = weapon && weapon->proj_art != "none" ? weapon->proj_art : "";
    // Both checks look at what is wielded, not at the weapon passed in, and the later one wins if
    // both hold.
    if (has_trait("Psiblade") && translate::is_bare_fist(main())) art = "Pev_Sprite/Proj/Proj_Psychic.png";
    if (has_trait("AstralTechnique") && weapon_main && !weapon_off) art = "Pev_Sprite/Proj/Proj_Astral.png";
    return art;
}

double Player::get_ACC(const Item* weapon) const {
    const double H = get_hands_used();
    double t;
    if (weapon) {
        // A one-handed light weapon with aoe 1 and DEX 4 gives 8 + 4 + 4 = 16; taking off one
        // hand, no size penalty and 1 leaves 14 before modifiers.
        t = weapon_use(*weapon) == "heavy" ? DEX + STR : 2 * DEX;
        if (H == 1) {
            t += DEX;
            if (get_aoe(weapon) <= 1) t += DEX;
        } else {
            t -= weapon->range;
        }
    } else {
        t = 3 * DEX;
    }
    t -= H + get_weapon_size_penalty() + 1;
    t += M("attack");
    return std::max(1.0, t);
}

double Player::get_ACC_sides(const Item* weapon) const { return weapon ? weapon->acc : 13; }

double Player::get_ACC_total(const Item* weapon) const {
    double t = weapon ? 10 * weapon->acc : 150;
    double m = DEX;
    if (get_hands_used() == 1) m += DEX;
    // With acc 13, DEX 10 and one hand, m is 20 and 130 doubles to 260 before the trait steps.
    t = t + t * (m / 100 * 5);
    t = S(Stat::accuracy_more, t);
    t += 10 * M("attack");
    t = S(Stat::accuracy_steps, t);
    return whole_part(std::max(1.0, t));
}

// Damage

double Player::get_DMG(const Item* weapon) const {
    const int H = get_hands_used();
    double t;
    if (weapon) {
        const std::string use = weapon_use(*weapon);
        t = use == "light" ? DEX + STR : 2 * STR;
        if (H == 1) {
            t += use == "heavy" ? STR : DEX / 2;
            if (get_aoe(weapon) <= 1) t += DEX;
        }
        // Replaces the sum built above, so STR and DEX drop out: WIL 5 gives 10, or 15 one-handed.
        if (use == "magic") t = 2 * WIL + (H == 1 ? WIL : 0);
    } else {
        t = STR + DEX;
    }
    t += M("damage");
    return std::max(1.0, t);
}

double Player::get_DMG_sides(const Item*) const { return 5; }
double Player::get_DMG_max(const Item* weapon) const { return 5 * get_DMG(weapon); }
std::string Player::get_DMG_type(const Item* weapon) const { return weapon ? weapon->dmgtype : "blunt"; }

double Player::get_DMG_total(const Item* weapon) const {
    const int H = get_hands_used();
    double t = weapon ? 10 * weapon->dmg : 20;
    // Speed depends on weight and inflex, so a change of armour can shift damage too. Only the
    // part above 100 counts.
    const double speed = get_SPEED();
    double i = speed > 100 ? speed - 100 : 0;
    double m = STR;
    if (weapon && H == 1) m += STR;
    m = S(Stat::damage_might, m);
    // With dmg 6, STR 5, one hand and speed 110, the base is 60 and the impetus 10 + 60 * 10 / 10
    // = 70, making 130 before the trait steps.
    i += t * m / 10;
    i = S(Stat::damage_impetus, i);
    t += i;
    t += S(Stat::damage_more, 0, t);
    const double add = S(Stat::damage_add, M("damage"));
    t += 10 * add;
    t = S(Stat::damage_steps, t);
    return std::max(1.0, t);
}

// Defence

double Player::get_DEF() const {
    double t = std::max(1.0, 2 * DEX + M("dodge"));
    const double Wt = get_total_weight();
    if (Wt > STR) t -= Wt - STR;
    return std::max(1.0, t);
}

double Player::get_DEF_total() const {
    const double Wt = get_total_weight();
    double t = 20 * DEX;
    // Each point of weight above STR costs what one point of DEX gives: DEX 5, STR 8 and weight 12
    // leave 100 - 80 = 20.
    if (Wt > STR) t -= 20 * (Wt - STR);
    t = S(Stat::dodge_more, t);
    t += 10 * M("dodge");
    if (t < 1) t = 10;
    t = S(Stat::dodge_steps, t);
    t = std::max(1.0, t);
    // Runs after the floor of 1, so the cap step has the last word before rounding.
    t = S(Stat::dodge_cap, t);
    return whole_part(t);
}

double Player::get_ARM() const {
    const std::array<const Item*, 4> pieces = worn();
    double a = 0;
    for (const Item* p : pieces)
        if (p) a += p->arm;
    // Pieces adding up to 20 with STR 5 give 20 + 75 + 10 = 105.
    double t = a + 15 * STR + a * STR * 0.1;
    t += S(Stat::armor_more, 0, t);
    t += M("armor");
    // The cut is worked out from the total with flat modifiers included, so moving it above them
    // would change the result.
    t -= S(Stat::armor_cut, 0, t);
    t = std::max(1.0, t);
    return S(Stat::armor_cap, t);
}

double Player::get_block() const { return std::max(1.0, 2 * DEX + M("defense")); }

double Player::get_block_sides() const {
    // An empty hand counts as 5, so bare hands give 10, while a main weapon alone gives just its
    // own def.
    double t = weapon_main ? weapon_main->def : 5;
    if (get_hands_used() == 2) t += weapon_off ? weapon_off->def : 5;
    return t;
}

double Player::get_block_chance() const {
    double t = 0;
    if (weapon_main) t += 15;
    if (weapon_off) t += 15;
    if (armor_hands) t += 15;
    // Counted once, even with a shield in each hand.
    if ((weapon_off && weapon_off->shield) || (weapon_main && weapon_main->shield)) t += 50;
    t += DEX;
    t = S(Stat::block_chance, t);
    return std::min(90.0, t);
}

double Player::get_block_strength() const {
    const int H = get_hands_used();
    double a = 0;
    if (weapon_main) a += weapon_main->arm;
    if (armor_hands) a += armor_hands->arm;
    if (H == 2 && weapon_off) a += weapon_off->arm;
    const double inf = get_total_inflex();
    // Arm 20, DEX 4, STR 5 and inflex 1.8 give 20 + 80 + 10 + 4 = 114. Here stiff armour helps,
    // while in get_SPEED() it slows.
    double t = a + 20 * DEX + a * STR * 0.1 + a * (inf - 1) * 0.25;
    t += S(Stat::block_more, 0, t);
    t += M("block");
    t = S(Stat::block_steps, t);
    t = std::max(1.0, t);
    return S(Stat::block_cap, t);
}

double Player::get_resist(const std::string& label) const {
    const std::string key = "resist_" + label;
    double t = 0;
    if (RACE.is_object())
        if (auto it = RACE.find(key); it != RACE.end() && it->is_number()) t += it->get<double>();
    for (const auto* slot : {&weapon_main, &weapon_off, &armor_head, &armor_hands, &armor_legs, &armor_chest})
        if (*slot) t += resist_of((*slot)->resist, label);
    for (const auto& [title, trait] : get_traits())
        if (!trait.resist.empty()) t += trait.Level * trait.cost * resist_of(trait.resist, label);
    t = S(Stat::resist, t, 0, label);
    // Added between the two trait steps, so the first does not see the STR bonus and the buff step
    // does.
    if (label == "death" || label == "poison" || label == "blood") t += STR;
    t = S(Stat::resist_buffs, t, 0, label);
    return std::clamp(t, -100.0, 75.0);
}

// Speed

double Player::get_SPEED_min() const {
    double v = SPEED;
    // DEX below 0.5 adds nothing, so a negative DEX cannot lower the minimum. STR caps the sum:
    // SPEED 50, DEX 10 and STR 12 give 12.
    if (2 * DEX >= 1) v += 2 * DEX;
    return std::min(v, STR);
}

double Player::get_SPEED() const {
    const double Wt = get_total_weight();
    const double vmin = get_SPEED_min();
    double v = SPEED + 2 * DEX;
    // SPEED 100, DEX 5, STR 8 and weight 12 give 110 - 8 = 102; an inflex of 1.5 then brings it to
    // 68.
    if (Wt > STR) v -= 2 * (Wt - STR);
    v += M("speed");
    v = S(Stat::speed_held, v, vmin);
    v = std::max(1.0, v);
    v = v / get_total_inflex();
    v = S(Stat::speed_scaled, v);
    // Applied after the division, so stiff armour cannot push speed below the minimum; the cap
    // step that follows still can.
    v = std::max(v, vmin);
    v = S(Stat::speed_capped, v);
    // Speed divides the turn forecasts: never let it reach 0.
    return std::max(1.0, whole_part(v));
}

}  // namespace quelm
