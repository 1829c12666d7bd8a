// The player's derived statistics: pure computations over the current fields.
#include <algorithm>
#include <array>

#include "board/player.h"
#include "board/unit_common.h"
#include "core/text.h"
#include "core/level.h"

namespace quelm {

namespace {

constexpr std::array<const char*, 12> kRangeOneForms = {"Batform",   "Anqarak",  "Snakeform", "Wormform",
                                                        "Flameform", "Sparkform", "Drakeform", "Lizardform",
                                                        "Beastform", "Wildform",  "Newtform",  "Jackalform"};

double resist_of(const Resists& r, const std::string& label) {
    auto it = r.find(label);
    return it == r.end() ? 0.0 : it->second;
}

}  // namespace

double Player::M(const std::string& label) const {
    UnitStatEnv env;
    env.level = world->level();
    env.weapon_main = main();
    env.weapon_off = off();
    env.dust = world->land() == "dust";
    env.contemplation = find_invoke("contemplation");
    env.unit_level = level;
    env.bag_items = static_cast<int>(bag.size());
    return world->stat_mod(*this, label, env);
}

double Player::trait_level(std::string_view title) const {
    auto it = get_traits().find(title);
    return it == get_traits().end() ? 0.0 : it->second.Level;
}

// Body and equipment

double Player::get_total_weight() const {
    double sum = 0;
    for (const auto* slot : {&weapon_main, &weapon_off, &armor_chest, &armor_hands, &armor_head, &armor_legs})
        if (*slot) sum += (*slot)->weight;
    if (has_trait("Gallus")) sum += whole_part(sum * STR * 0.1);
    sum += M("encumbrance");
    return std::max(0.0, sum);
}

double Player::get_total_inflex() const {
    double t = 1;
    for (const Item* piece : worn())
        if (piece) t += piece->inflex;
    t += M("inflex");
    if (has_trait("Myrmidon")) t += whole_part(DEX / 5);
    if (has_trait("MurunaSash") && get_total_weight() <= STR) t -= 6;
    for (int i = count_buff("Crystalform"); i > 0; --i) t *= 2;
    return std::max(1.0, t);
}

double Player::get_total_weapon_size() const {
    return (weapon_main ? weapon_main->size : 0) + (weapon_off ? weapon_off->size : 0);
}

double Player::get_weapon_size_penalty() const {
    double sum = 0;
    for (const auto* w : {main(), off()})
        if (w) sum += w->weight + (w->size > 1 ? w->size : 0);
    const double sd = STR + DEX;
    if (sd <= 0) return 0;  // no attributes to carry with: no penalty rather than a division by zero
    const double p = sum / sd;
    return p < 1 ? 0 : p;
}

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

double Player::get_summon_limit() const {
    double t = WIL;
    if (has_trait("Saurian")) t += DEX;
    if (has_trait("Ikshana")) t += 20;
    return t;
}

// Attack

int Player::get_range_attack(const Item* weapon) const {
    double r = weapon ? weapon->range : 1;
    if (translate::is_bare_fist(main())) r += trait_level("Psiblade");
    if (get_hands_used() == 1) r += trait_level("AstralTechnique");
    for (const char* form : kRangeOneForms)
        if (has_buff(form)) return 1;
    return static_cast<int>(r);
}

std::string Player::get_projectile_art(const Item* weapon) const {
    std::string art = weapon && weapon->proj_art != "none" ? weapon->proj_art : "";
    if (has_trait("Psiblade") && translate::is_bare_fist(main())) art = "Pev_Sprite/Proj/Proj_Psychic.png";
    if (has_trait("AstralTechnique") && weapon_main && !weapon_off) art = "Pev_Sprite/Proj/Proj_Astral.png";
    return art;
}

double Player::get_ACC(const Item* weapon) const {
    const double H = get_hands_used();
    double t;
    if (weapon) {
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
    t = t + t * (m / 100 * 5);
    if (has_trait("Eris")) t = t + t * 0.25 * get_charged_invokes();
    t += 10 * M("attack");
    if (has_trait("Mardok")) t += 10 * get_total_weight();
    if (has_trait("Koszmar") || has_trait("Elementalist")) t = std::min(t, 20.0);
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
    const double Wt = get_total_weight();
    double t = weapon ? 10 * weapon->dmg : 20;
    const double speed = get_SPEED();
    double i = speed > 100 ? speed - 100 : 0;
    double m = STR;
    if (weapon && H == 1) m += STR;
    if (has_trait("LizardVisage") && no_chest()) m += STR;
    i += t * m / 10;
    if (has_trait("MindKnightPrestige") && H == 1) i += 30 * WIL;
    t += i;

    double more = 0;
    if (has_trait("Eris")) more += t * 0.25 * get_charged_invokes();
    const Level* lv = world->level();
    const double allies = lv ? static_cast<double>(lv->Allies.size()) : 0;
    if (has_trait("WormMonk") && allies > 1) more += std::max(0.0, t * (0.5 * allies - 1));
    if (has_trait("Rampage"))
        more += t * 0.1 * (4 - static_cast<double>(armor_count())) * trait_level("Rampage");
    if (has_trait("Taugh") && HP_max > 0) {
        const double f = 1 - HP / HP_max;
        if (f > 0) more += t * f;
    }
    t += more;

    double add = M("damage");
    if (has_trait("Mardok")) add += 4 * Wt;
    if (has_trait("AxeDivine") && H == 1) add += 20 * Wt;
    t += 10 * add;
    if (has_trait("CrowVisage") && no_chest()) t -= t * 0.5;
    if (has_trait("Elementalist")) t = std::min(t, 20.0);
    if (has_buff("Crystalform")) t = 1;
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
    if (Wt > STR) t -= 20 * (Wt - STR);
    if (has_trait("MindKnightPrestige") && get_hands_used() == 1) t += 20 * WIL;
    if (has_trait("Eris")) t = t + t * 0.25 * get_charged_invokes();
    t += 10 * M("dodge");
    if (t < 1) t = 10;
    if (has_trait("LizardVisage") && no_chest()) t -= t * 0.5;
    if (has_buff("Paralysis")) t = 1;
    t = std::max(1.0, t);
    if (has_trait("Sorcerer")) t = std::min(t, 10 * WIL);
    return whole_part(t);
}

double Player::get_ARM() const {
    const std::array<const Item*, 4> pieces = worn();
    double a = 0;
    for (const Item* p : pieces)
        if (p) a += p->arm;
    double t = a + 15 * STR + a * STR * 0.1;
    double more = 0;
    if (has_trait("Eris")) more += t * 0.25 * get_charged_invokes();
    if (has_trait("Tenacity"))
        for (const Item* p : pieces)
            if (p) more += trait_level("Tenacity") * 0.2 * p->arm;
    t += more;
    t += M("armor");
    if (no_chest()) {
        double cut = 0;
        if (has_trait("BeastVisage")) cut += t * 0.5;
        if (has_trait("CrowVisage")) cut += t * 0.5;
        t -= cut;
    }
    t = std::max(1.0, t);
    if (has_trait("Sorcerer")) t = std::min(t, 10 * WIL);
    for (const char* form : {"Batform", "Sparkform", "Horrorform", "Jackalform", "Crowform"})
        if (has_buff(form)) t = 1;
    return t;
}

double Player::get_block() const { return std::max(1.0, 2 * DEX + M("defense")); }

double Player::get_block_sides() const {
    double t = weapon_main ? weapon_main->def : 5;
    if (get_hands_used() == 2) t += weapon_off ? weapon_off->def : 5;
    return t;
}

double Player::get_block_chance() const {
    double t = 0;
    if (weapon_main) t += 15;
    if (weapon_off) t += 15;
    if (armor_hands) t += 15;
    if ((weapon_off && weapon_off->shield) || (weapon_main && weapon_main->shield)) t += 50;
    t += DEX;
    if (has_trait("MindKnightPrestige") && get_hands_used() == 1) t += WIL;
    t += 5 * trait_level("Isaz");
    t += 5 * trait_level("Murmillo");
    t += 3 * trait_level("MindKnight");
    if (has_trait("Valr")) t += 25;
    if (has_trait("Pallas")) {
        const Invoke* y = find_invoke("ygeia");
        if (y && y->use > 0) t += 50;
    }
    return std::min(90.0, t);
}

double Player::get_block_strength() const {
    const int H = get_hands_used();
    double a = 0;
    if (weapon_main) a += weapon_main->arm;
    if (armor_hands) a += armor_hands->arm;
    if (H == 2 && weapon_off) a += weapon_off->arm;
    const double inf = get_total_inflex();
    double t = a + 20 * DEX + a * STR * 0.1 + a * (inf - 1) * 0.25;
    double more = 0;
    if (has_trait("Eris")) more += t * 0.25 * get_charged_invokes();
    const Level* lv = world->level();
    const double allies = lv ? static_cast<double>(lv->Allies.size()) : 0;
    if (has_trait("WormMonk") && allies > 1) more += t * (0.5 * allies - 1);
    if (has_trait("Murmillo")) {
        const double L = trait_level("Murmillo");
        if (weapon_main) more += L * 0.3 * weapon_main->arm;
        if (H == 2 && weapon_off) more += L * 0.3 * weapon_off->arm;
    }
    t += more;
    t += M("block");
    if (has_trait("CrowVisage") && no_chest()) t -= t * 0.5;
    t = std::max(1.0, t);
    if (has_trait("Sorcerer")) t = std::min(t, 10 * WIL);
    for (const char* form : {"Batform", "Anqarak", "Sparkform", "Horrorform", "Crowform"})
        if (has_buff(form)) t = 1;
    return t;
}

double Player::get_resist(const std::string& label) const {
    const std::string key = "resist_" + label;
    double t = 0;
    if (RACE.is_object() && RACE.contains(key) && RACE[key].is_number()) t += RACE[key].get<double>();
    for (const auto* slot : {&weapon_main, &weapon_off, &armor_head, &armor_hands, &armor_legs, &armor_chest})
        if (*slot) t += resist_of((*slot)->resist, label);
    for (const auto& [title, trait] : get_traits()) t += trait.Level * trait.cost * resist_of(trait.resist, label);
    if (has_trait("BloodDrinker")) t -= 50;
    if (has_trait("Arba")) t += 5 * whole_part(get_total_inflex());
    if (has_trait("Ape")) {
        const double A = static_cast<double>(armor_count());
        t += 5 * (4 - A) - 10 * A;
    }
    if (has_trait("BeastVisage") && no_chest()) t += 15;
    if (label == "death" || label == "poison" || label == "blood") t += STR;
    for (const Buff& b : Buffs) {
        if (b.name == "Plague") t -= static_cast<double>(b.duration);
        if (b.name == "Treeform" && label != "fire") t += 75;
        if (b.name == "Vineform" && label == "fire") t -= 50;
    }
    return std::clamp(t, -100.0, 75.0);
}

// Speed

double Player::get_SPEED_min() const {
    double v = SPEED;
    if (2 * DEX >= 1) v += 2 * DEX;
    return std::min(v, STR);
}

double Player::get_SPEED() const {
    const double Wt = get_total_weight();
    const double vmin = get_SPEED_min();
    double v = SPEED + 2 * DEX;
    if (Wt > STR) v -= 2 * (Wt - STR);
    v += M("speed");
    if (has_buff("Paralysis")) v = vmin;
    v = std::max(1.0, v);
    v = v / get_total_inflex();
    if (has_trait("LizardVisage") && no_chest()) v -= v * 0.5;
    v = std::max(v, vmin);
    if (has_trait("Yu")) v = std::min(v, 5.0);
    if (has_buff("Lizardform")) v = std::min(v, 15.0);
    if (has_buff("Treeform")) v = std::min(v, 1.0);
    // Speed divides the turn forecasts: never let it reach 0.
    return std::max(1.0, whole_part(v));
}

}  // namespace quelm
