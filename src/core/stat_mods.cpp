#include "core/stat_mods.h"

#include <span>

#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

namespace {

// What one rule sees: the unit, its environment, the buff's duration d and the trait's
// Level L. Values that cost a getter call are computed only when a rule asks.
class Ctx {
public:
    Ctx(const Unit& u, const StatEnv& e) : u(u), env(e) {}
    const Unit& u;
    const StatEnv& env;
    double d = 0;                  // duration of the buff being looked at
    double L = 0;                  // Level of the rule's trait
    const Trait* trait = nullptr;  // the rule's trait

    double A4() const {
        if (a4_ < 0) a4_ = 4.0 - static_cast<double>(u.armor_count());
        return a4_;
    }
    double weight() const { return u.get_total_weight(); }
    double str() const { return u.get_total_STR(); }
    bool main_bare() const { return translate::is_bare_fist(u.weapon_main ? &*u.weapon_main : nullptr); }
    bool off_bare() const { return translate::is_bare_fist(u.weapon_off ? &*u.weapon_off : nullptr); }
    double buff_durations() const {
        double sum = 0;
        for (const auto& b : u.Buffs) sum += static_cast<double>(b.duration);
        return sum;
    }
    size_t allies() const { return env.level ? env.level->Allies.size() : 0; }
    double skeleton() const {
        return env.dust ? 33.0 * env.unit_level : env.bag_items * env.unit_level;
    }

private:
    mutable double a4_ = -1;
};

enum class Src { Buff, Trait, Invoke };
enum class Cond {
    None,
    PlayerOnly,
    MainBareFist,      // main weapon is a bare fist
    WeaponSizeBelow5,  // total weapon size below 5
    OneHand,           // the unit uses one hand
    MainHeld,          // a main weapon is held
    TwoHandsOffBare,   // two hands in use and the off-hand weapon is a bare fist
    ManyAllies,        // more than one unit in Allies
    PlayerNoChest,     // the player wears no chest armour
};

using Amount = double (*)(const Ctx&);

// One modifier: a buff (each buff of that name counts, with its own d) or a trait (its
// Level is L), an optional trait the unit must also have, a condition and the amount.
struct Rule {
    Src src;
    const char* title;
    const char* with_trait;  // nullptr: none needed
    Cond cond;
    Amount amount;
};

constexpr Src B = Src::Buff, T = Src::Trait, I = Src::Invoke;
constexpr Cond Always = Cond::None;
#define AMT(expr) [](const Ctx& c) -> double { (void)c; return (expr); }

constexpr Rule kSpeed[] = {
    {B, "Jin-bu", nullptr, Always, AMT(2)},
    {B, "Freeze", nullptr, Always, AMT(-1 * c.d)},
    {B, "Entangle", nullptr, Always, AMT(-1 * c.d)},
    {B, "Charge", "Ikami", Always, AMT(1 * c.d)},
    {B, "Inflame", "Frenzied", Always, AMT(1 * c.d)},
    {B, "Dream", nullptr, Always, AMT(-2 * c.d)},
    {B, "Berserk", nullptr, Always, AMT(1 * c.d)},
    {B, "Jackalform", nullptr, Always, AMT(1 * c.d)},
    {B, "Batform", nullptr, Always, AMT(1 * c.d)},
    {B, "Sparkform", nullptr, Always, AMT(30)},
    {B, "Horrorform", nullptr, Always, AMT(50)},
    {B, "Windstrike", nullptr, Always, AMT(100)},
    {B, "Poise", "Champion", Always, AMT(1 * c.d)},
    {T, "Mindbreaker", nullptr, Always, AMT(c.u.get_total_WIL())},
    {T, "BheithNochti", nullptr, Always, AMT(8 * c.A4())},
    {T, "WormMonk", nullptr, Cond::ManyAllies, AMT(5 * (static_cast<double>(c.allies()) - 1))},
    {T, "HelmAmethyst", nullptr, Always, AMT(5 * c.A4())},
    {T, "AttackTwice", nullptr, Always, AMT(20)},
    {T, "robe_wind", nullptr, Always, AMT(10)},
    {T, "WindRibbon", nullptr, Always, AMT(10)},
    {T, "RukfeatherSkirt", nullptr, Always, AMT(10)},
    {T, "Kendo", nullptr, Always, AMT(3 * c.L)},
    {T, "Kerjata", nullptr, Always, AMT(5 * c.L)},
    {T, "GoreCleave", nullptr, Always, AMT(2 * c.L)},
};

constexpr Rule kDodge[] = {
    {B, "Freeze", nullptr, Always, AMT(-1 * c.d)},
    {B, "Entangle", nullptr, Always, AMT(-1 * c.d)},
    {B, "Dream", nullptr, Always, AMT(-1 * c.d)},
    {B, "Berserk", nullptr, Always, AMT(-1 * c.d)},
    {B, "Evasion", nullptr, Always, AMT(2 * c.d)},
    {B, "Anoint", nullptr, Always, AMT(1 * c.d)},
    {B, "Snakeform", nullptr, Always, AMT(1 * c.d)},
    {B, "Windstrike", nullptr, Always, AMT(30)},
    {B, "Blind", nullptr, Always, AMT(-2 * c.d)},
    {B, "Repulsion", "Mesmer", Always, AMT(1 * c.d)},
    {T, "BheithNochti", nullptr, Always, AMT(10 * c.A4())},
    {T, "Tengri", nullptr, Cond::PlayerOnly, AMT(c.u.get_SPEED())},
    {T, "MindKnight", nullptr, Always, AMT(1 * c.L)},
    {T, "RobeLight", nullptr, Always, AMT(10)},
    {T, "MirrorImage", nullptr, Always, AMT(10 * c.L)},
    {T, "Assassin", nullptr, Always, AMT(5 * c.L)},
    {T, "RapidStrikes", nullptr, Cond::MainBareFist, AMT(2 * c.L)},
    {T, "Skera", nullptr, Always, AMT(3 * c.L)},
};

constexpr Rule kAttack[] = {
    {B, "Inflame", nullptr, Always, AMT(1 * c.d)},
    {B, "Poise", nullptr, Always, AMT(1 * c.d)},
    {B, "Blind", nullptr, Always, AMT(-2 * c.d)},
    {T, "Aim", nullptr, Always, AMT(10 * c.L)},
    {T, "Skera", nullptr, Always, AMT(5 * c.L)},
    {T, "Shamsar", nullptr, Always, AMT(5 * c.L)},
    {T, "BheithNochti", nullptr, Always, AMT(10 * c.A4())},
};

constexpr Rule kDamage[] = {
    {B, "Jin-bu", nullptr, Always, AMT(2)},
    {B, "Inflame", nullptr, Always, AMT(2 * c.d)},
    {B, "Sickness", nullptr, Always, AMT(-1 * c.d)},
    {B, "Attune", nullptr, Always, AMT(1 * c.d)},
    {B, "Anoint", nullptr, Always, AMT(2 * c.d)},
    {B, "Stasis", "NullChausses", Always, AMT(3 * c.d)},
    {B, "Berserk", "Berserker", Always, AMT(2 * c.d)},
    {B, "Jackalform", nullptr, Always, AMT(1 * c.d)},
    {T, "BoulderStyle", nullptr, Cond::MainBareFist,
     AMT(c.weight() * 2 + (c.off_bare() ? c.weight() * 2 : 0.0))},
    {T, "Assassin", nullptr, Cond::WeaponSizeBelow5, AMT(5 * c.L)},
    {T, "Might", nullptr, Always, AMT(10 * c.L)},
    {T, "HelmAmethyst", nullptr, Always, AMT(10 * c.A4())},
    {T, "Shamsar", nullptr, Always, AMT(1 * c.L * c.trait->base)},
    {T, "GoreCleave", nullptr, Always, AMT(5 * c.L)},
    {T, "RapidStrikes", nullptr, Cond::MainBareFist, AMT(2 * c.L)},
    {T, "Samnite", nullptr, Always, AMT(10 * c.A4())},
};

double contemplation(const Ctx& c) {
    const Invoke* inv = c.env.contemplation;
    if (!inv || c.env.unit_level < inv->level_required) return 0;
    return inv->use * 10;
}

constexpr Rule kBlock[] = {
    {B, "Berserk", nullptr, Always, AMT(-10 * c.d)},
    {B, "Corrosion", nullptr, Always, AMT(-10 * c.d)},
    {B, "Repulsion", "MasterRepulsion", Always, AMT(1 * c.d)},
    {B, "Poise", nullptr, Always, AMT(5 * c.d)},
    {B, "Drakeform", nullptr, Always, AMT(20 * c.d)},
    {B, "Inflame", "GoldenSword", Always, AMT(10 * c.d)},
    {T, "MindKnight", nullptr, Always, AMT(15 * c.L)},
    {I, "contemplation", nullptr, Cond::PlayerOnly, contemplation},
    {T, "Skeleton", nullptr, Always, AMT(c.skeleton())},
    {T, "Tengri", nullptr, Cond::PlayerOnly, AMT(-10 * c.u.get_SPEED())},
    {T, "Weirding", nullptr, Always, AMT(25 * c.L)},
    {T, "Isaz", nullptr, Always, AMT(50 * c.L)},
    {T, "LiRen", nullptr, Always, AMT(c.buff_durations())},
    {T, "Murmillo", nullptr, Always, AMT(60 * c.L)},
};

constexpr Rule kArmor[] = {
    {B, "Poise", nullptr, Always, AMT(5 * c.d)},
    {B, "Attune", nullptr, Always, AMT(20 * c.d)},
    {B, "Refraction", nullptr, Always, AMT(1 * c.d)},
    {B, "Corrosion", nullptr, Always, AMT(-10 * c.d)},
    {B, "Drakeform", nullptr, Always, AMT(10 * c.d)},
    {B, "Repulsion", "Intabah", Always, AMT(1 * c.d)},
    {B, "Freeze", "Parafrost", Always, AMT(2 * c.d)},
    {B, "Inflame", "FlameKnight", Always, AMT(30 * c.d)},
    {B, "Charge", "Bolga", Always, AMT(10 * c.d)},
    {B, "Stasis", "VoidHelm", Always, AMT(10 * c.d)},
    {B, "Doom", "MasterDoom", Always, AMT(2 * c.d)},
    {T, "chest_green", nullptr, Always, AMT(c.buff_durations())},
    {T, "Skeleton", nullptr, Always, AMT(c.skeleton())},
    {T, "Oozemancer", nullptr, Cond::PlayerOnly, [](const Ctx& c) -> double {
         double sum = 0;
         if (!c.env.level) return 0;
         for (UnitRef r : c.env.level->Allies) {
             const Unit* a = c.env.level->get(r);
             if (a && a->get_name() == "Ooze") sum += 20;
         }
         return sum;
     }},
    {T, "Tengri", nullptr, Cond::PlayerOnly, AMT(-10 * c.u.get_SPEED())},
    {I, "contemplation", nullptr, Cond::PlayerOnly, contemplation},
    {T, "Immaculate", nullptr, Cond::OneHand, AMT(100 * c.A4())},
    {T, "SciaAxe", nullptr, Cond::OneHand, AMT(10 * c.str() * c.A4())},
    {T, "Volkite", nullptr, Always, AMT(c.weight() * 5)},
    {T, "Rampage", nullptr, Always, AMT(50 * c.A4() * c.L)},
    {T, "Samnite", nullptr, Always, AMT(200 * c.A4())},
    {T, "Executioner", nullptr, Cond::MainHeld, AMT(5 * c.str() * c.u.weapon_main->size)},
    {T, "BoulderStyle", nullptr, Cond::MainBareFist, AMT(c.weight() * 5)},
    {T, "BoulderStyle", nullptr, Cond::TwoHandsOffBare, AMT(c.weight() * 5)},
    {T, "Murmillo", nullptr, Always, AMT(50 * c.L)},
    {T, "Tenacity", nullptr, Always, AMT(40 * c.L)},
    {T, "MindKnight", nullptr, Always, AMT(10 * c.L)},
    {T, "Arjuta", nullptr, Always, AMT(100 * c.L)},
};

constexpr Rule kEncumbrance[] = {
    {T, "Rampage", nullptr, Always, AMT(1 * c.A4() * c.L)},
    {T, "Tenacity", nullptr, Always, AMT(2 * c.L)},
    {T, "Frostpulse", nullptr, Always, AMT(5 * c.L)},
    {T, "Gallus", nullptr, Always, AMT(50)},
    {T, "FrostKnight", nullptr, Always, AMT(c.str() * 2)},
};

constexpr Rule kInflex[] = {
    {T, "Siku", nullptr, Always, AMT(3)},
    {T, "Imp", nullptr, Always, AMT(-2)},
    {T, "Astrohunting", nullptr, Always, AMT(-1 * c.L)},
    {T, "Arjuta", nullptr, Always, AMT(1 * c.L)},
    {T, "Kendo", nullptr, Always, AMT(-1 * c.L)},
    {T, "Kerjata", nullptr, Always, AMT(-1 * c.L)},
    {T, "MirrorImage", nullptr, Always, AMT(-1 * c.L)},
    {T, "BeastVisage", nullptr, Cond::PlayerNoChest, AMT(-2)},
    {T, "Berserker", nullptr, Cond::PlayerOnly, AMT(-2)},
};

#undef AMT

std::span<const Rule> rules_for(std::string_view label) {
    if (label == "speed") return kSpeed;
    if (label == "dodge") return kDodge;
    if (label == "attack") return kAttack;
    if (label == "damage") return kDamage;
    if (label == "block") return kBlock;
    if (label == "armor") return kArmor;
    if (label == "encumbrance") return kEncumbrance;
    if (label == "inflex") return kInflex;
    return {};
}

bool holds(const Ctx& c, Cond cond) {
    switch (cond) {
        case Cond::None: return true;
        case Cond::PlayerOnly: return c.u.is_player();
        case Cond::MainBareFist: return c.main_bare();
        case Cond::WeaponSizeBelow5: return c.u.get_total_weapon_size() < 5;
        case Cond::OneHand: return c.u.get_hands_used() == 1;
        case Cond::MainHeld: return c.u.weapon_main.has_value();
        case Cond::TwoHandsOffBare: return c.u.get_hands_used() == 2 && c.off_bare();
        case Cond::ManyAllies: return c.allies() > 1;
        case Cond::PlayerNoChest: {
            return c.u.is_player() && !c.u.wears_armor_at("chest");
        }
    }
    return false;
}

}  // namespace

StatEnv StatMods::env_for(Services& s, const Unit& unit) {
    StatEnv env;
    if (s.current) env.level = s.current->level();
    if (s.world) env.dust = s.world->land == "dust";
    if (unit.is_player() && s.sheet) {
        env.unit_level = s.sheet->level;
        env.bag_items = static_cast<int>(s.sheet->bag.size());
        env.contemplation = s.sheet->find_invoke("contemplation");
    }
    return env;
}

double StatMods::check(const Unit& unit, std::string_view label, const StatEnv& env) {
    const std::span<const Rule> rules = rules_for(label);
    if (rules.empty()) return 0.0;
    const TraitMap& traits = unit.get_traits();
    Ctx c(unit, env);
    double sum = 0.0;

    // Buff rows lead every table: each buff of the unit is looked at in turn.
    size_t first_other = 0;
    while (first_other < rules.size() && rules[first_other].src == Src::Buff) ++first_other;
    for (const Buff& b : unit.Buffs) {
        for (size_t i = 0; i < first_other; ++i) {
            const Rule& r = rules[i];
            if (b.name != r.title) continue;
            if (r.with_trait && !traits.count(r.with_trait)) continue;
            if (!holds(c, r.cond)) continue;
            c.d = static_cast<double>(b.duration);
            sum += r.amount(c);
        }
    }

    for (size_t i = first_other; i < rules.size(); ++i) {
        const Rule& r = rules[i];
        if (r.src == Src::Trait) {
            auto it = traits.find(r.title);
            if (it == traits.end()) continue;
            c.trait = &it->second;
            c.L = it->second.Level;
        } else {
            c.trait = nullptr;
            c.L = 0;
        }
        if (r.with_trait && !traits.count(r.with_trait)) continue;
        if (!holds(c, r.cond)) continue;
        sum += r.amount(c);
    }
    return sum;
}

}  // namespace quelm
