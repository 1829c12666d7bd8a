// The damage event: the immunity gate, the modifiers and resistance, the damage line,
// the reaction rules, the score, the charges and the loss of life.
#include <cmath>

#include "core/current_level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

namespace {

struct Verb {
    const char* key;
    const char* verb;
    const char* color;
};
const Verb kVerbs[] = {
    {"pierce", "pierce", "[color=#af8f50]"}, {"slash", "cut", "[color=#af8f50]"},
    {"blunt", "pummel", "[color=#af8f50]"},  {"blood", "rend", "[color=#ff1010]"},
    {"fire", "burn", "[color=#ff7000]"},     {"poison", "poison", "[color=#50ff00]"},
    {"astral", "blast", "[color=#8030af]"},  {"lightning", "shock", "[color=#0060ff]"},
    {"psychic", "psyblast", "[color=#ffaf30]"}, {"death", "curse", "[color=#a0a000]"},
    {"ice", "chill", "[color=#5080ff]"},
};
const Verb* find_verb(const std::string& t) {
    for (const Verb& v : kVerbs)
        if (t == v.key) return &v;
    return nullptr;
}

bool any_of(const std::string& t, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (t == k) return true;
    return false;
}

// Adds `amount` and its text "<label> +<whole>" to the running sum.
struct Mods {
    double sum = 0;
    std::vector<std::string>& texts;
    void add(double amount, const std::string& label) {
        sum += amount;
        texts.push_back(label + " +" + whole_text(amount));
    }
    void add_positive(double amount, const std::string& label) {  // only a whole amount above 0
        const int64_t w = whole(amount);
        if (w > 0) add(static_cast<double>(w), label);
    }
};

}  // namespace

bool EventDamage::is_physical(const std::string& t) { return t == "pierce" || t == "slash" || t == "blunt"; }

std::string EventDamage::popup_color(const std::string& dmg_type, bool defender_is_player) {
    if (defender_is_player) return "[color=#ff3030]";
    const Verb* v = find_verb(dmg_type);
    return v ? v->color : "[color=#ff3030]";
}

std::string EventDamage::damage_verb(RuleKit& k, const std::string& dmg_type, Unit* attacker) {
    const Verb* v = find_verb(dmg_type);
    const std::string color = v ? v->color : "[color=#ffffff]";
    const std::string verb = v ? v->verb : "hit";
    const bool ap = attacker && k.is_player(*attacker);
    return color + verb + (ap ? "" : "s") + "[/color]";
}

std::string EventDamage::message_damage(RuleKit& k, const std::string& dmg_type, Unit& defender, Unit* attacker) {
    // Damage without a known source reads as the defender's own.
    Unit& a = attacker ? *attacker : defender;
    const std::string verb = damage_verb(k, dmg_type, &a);
    const bool ap = k.is_player(a), dp = k.is_player(defender);
    if (ap && dp) return "You " + verb + " yourself ";
    if (ap) return "You " + verb + " the " + defender.get_name_color() + " ";
    if (dp) return a.get_name_color() + " " + verb + " you ";
    if (&a == &defender) return "[color=#707070]" + a.get_name_color() + " " + verb + " itself ";
    return "[color=#707070]" + a.get_name_color() + " " + verb + " the " + defender.get_name_color() + " ";
}

std::string EventDamage::message_damage_value(RuleKit& k, double dmg, Unit* attacker, Unit& defender) {
    const std::string n = translate::add_commas(whole(dmg));
    const bool ap = attacker && k.is_player(*attacker), dp = k.is_player(defender);
    if (ap && dp) return "for [color=#df5050]" + n + "[/color]";
    if (ap) return "for [color=#ffff50]" + n + "[/color]";
    if (dp) return "for [color=#df5050]" + n + "[/color]";
    return "for " + n;
}

double EventDamage::check_resists(RuleKit& k, double raw, const std::string& t, Unit* attacker, Unit& defender,
                                  std::vector<std::string>& mod_info) {
    Mods m{0.0, mod_info};
    Unit& d = defender;
    const bool self = attacker == &defender;
    const bool phys = is_physical(t);
    auto each = [](const Unit& u, const char* name, auto&& f) {
        for (const Buff& b : u.Buffs)
            if (b.name == name) f(b);
    };

    if (Unit* ap = attacker) {
        Unit& a = *ap;
        const TraitMap tr = a.get_traits();
        auto held = [&](const char* title) { return RuleKit::held_in(tr, title); };
        const std::string crit = " [color=#af2020]Critical![/color]";
        if (Held h = held("Spite"); h && d.HP == d.HP_max) m.add(static_cast<double>(whole(raw)), h.name());
        if (Held h = held("Kilij"); h && phys) m.add(a.get_SPEED() * 2.0, h.name());
        if (Held h = held("Myrmidon"); h && phys) m.add_positive(a.get_total_inflex() * 0.2 * raw, h.name());
        if (Held h = held("Sahasi"); h && (phys || t == "astral"))
            each(a, "Poise", [&](const Buff& b) { m.add(static_cast<double>(b.duration) * 3.0, h.name()); });
        if (Held h = held("Pyromancy"); h && any_of(t, {"astral", "fire", "lightning"}))
            each(d, "Scorch", [&](const Buff& b) { m.add(h.level() * static_cast<double>(b.duration), h.name()); });
        if (Held h = held("AssassinClass"); h && k.adjacent(a, d)) m.add(20.0 * a.get_total_DEX(), h.name());
        if (Held h = held("Assassin"); h && t == "pierce" && d.HP_max > 0 && d.HP / d.HP_max >= 0.75)
            m.add(raw * h.level(), h.name() + crit);
        if (Held h = held("Phoenix")) {
            if (std::vector<Invoke>* inv = k.invokes(a))
                for (const Invoke& v : *inv)
                    if (v.title == "krasota" && k.player_level(a) >= v.level_required && v.use < v.use_max)
                        m.add(raw, "Phoenix Krasota");
        }
        if (Held h = held("Windblade"); h && t == "slash" && k.roll(1, 5) == 1) m.add(raw * 2.0, h.name() + crit);
        if (Held h = held("AssassinClass"); h && phys && k.roll(1, 5) == 1) m.add(raw * 2.0, h.name() + crit);
        if (Held h = held("Morbumancy"); h && (t == "poison" || t == "death"))
            each(d, "Sickness", [&](const Buff& b) { m.add(h.level() * static_cast<double>(b.duration), h.name()); });
        if (Held h = held("Slime"); h && (t == "poison" || t == "fire"))
            each(d, "Corrosion", [&](const Buff& b) { m.add(static_cast<double>(b.duration), h.name()); });
        if (Held h = held("chest_taurus"); h && phys) m.add(a.get_total_weight() * 5.0, h.name());
        if (Held h = held("Sunder"); h && phys) m.add(a.get_ARM() * 0.2, h.name());
        if (Held h = held("Cryomancy"); h && (t == "ice" || phys))
            each(d, "Freeze", [&](const Buff& b) { m.add(h.level() * static_cast<double>(b.duration), h.name()); });
        for (const Buff& b : a.Buffs) {
            const double dur = static_cast<double>(b.duration);
            if (b.name == "Charge") m.add(5.0 * dur, "Charge");
            else if (b.name == "Meditate") m.add(10.0 * dur, "Meditate");
            else if (b.name == "Attune" || b.name == "Crowform") m.add_positive(dur * 0.01 * raw, b.name);
        }
        if (Held h = held("MasterRepulsion"); h && (t == "psychic" || t == "astral"))
            each(a, "Repulsion", [&](const Buff& b) { m.add(static_cast<double>(b.duration), h.name()); });
        if (Held h = held("Acid_Necklace"))
            each(a, "Corrosion", [&](const Buff& b) { m.add(static_cast<double>(b.duration) * 5.0, h.name()); });
        if (Held h = held("Frenzied"))
            each(a, "Inflame", [&](const Buff& b) { m.add(static_cast<double>(b.duration) * 5.0, h.name()); });
        if (Held h = held("VoidMage"); h && t == "death") {
            double f = 0;
            each(d, "Freeze", [&](const Buff& b) { f += static_cast<double>(b.duration) * 0.01; });
            each(a, "Freeze", [&](const Buff& b) { f += static_cast<double>(b.duration) * 0.01; });
            m.add_positive(f * raw, h.name());
        }
        if (Held h = held("FlameKnight"); h && t == "fire" && a.get_hands_used() == 1)
            m.add_positive(a.get_total_STR() * 0.2 * raw, h.name());
        if (Held h = held("Baghatar")) {
            if (Unit* p = k.player())
                if (std::vector<Invoke>* inv = k.invokes(*p))
                    m.add_positive(0.05 * translate::count_empty_prayers(*inv, k.player_level(*p)) * raw, h.name());
        }
        if (Held h = held("Elementalist"); h && !phys) m.add_positive(a.get_total_WIL() * 0.1 * raw, h.name());
        if (Held h = held("Pyromaniac"); h && t == "fire")
            each(a, "Inflame", [&](const Buff& b) { m.add_positive(5.0 * static_cast<double>(b.duration), h.name()); });
        if (Held h = held("Shantih"); h && t == "lightning") m.add_positive(a.get_total_DEX() * 0.2 * raw, h.name());
        if (phys)
            each(d, "Mark", [&](const Buff& b) { m.add_positive(static_cast<double>(b.duration) * 0.1 * raw, "Mark"); });

        if (k.is_player(a)) {
            double bonus = static_cast<double>(whole(a.get_total_WIL() * 0.1 * raw));
            if (bonus > 0) mod_info.push_back("Willpower +" + whole_text(bonus));
            if (Held h = held("LizardVisage"); h && !(k.ports.wears_chest && k.ports.wears_chest(a))) {
                if (bonus > 0) mod_info.push_back(h.name() + " +" + whole_text(bonus));
                bonus *= 2;
            }
            const double inflex = a.get_total_inflex();
            if (!held("Siku") && inflex > 1.0) {
                const double cut = static_cast<double>(whole(bonus - bonus / inflex));
                if (cut > 0) mod_info.push_back("Inflexibility -" + whole_text(cut));
                bonus -= cut;
            }
            m.sum += bonus;
        }
    }

    const double r = d.get_resist(t);
    const double resisted = r * 0.01 * (raw + m.sum);
    const bool ignored = attacker && k.has(*attacker, "DreadAxe") && resisted > 0 && attacker->get_hands_used() == 1 &&
                         any_of(t, {"death", "slash", "blunt", "pierce"}) && r != 0;
    if (ignored) {
        mod_info.push_back("Dread Axe ignores resistance");
    } else {
        m.sum -= static_cast<double>(whole(resisted));
        if (!self) {
            if (resisted > 0) mod_info.push_back("Resistance -" + whole_text(resisted));
            else if (resisted < 0) mod_info.push_back("Negative Resistance +" + whole_text(-resisted));
        }
    }
    each(d, "Grace", [&](const Buff& b) {
        const double g = 5.0 * static_cast<double>(b.duration);
        m.sum -= g;
        if (!self) mod_info.push_back("Grace -" + whole_text(g));
    });

    double dmg = raw;
    if (!self) {
        dmg = raw + m.sum;
        each(d, "Agony", [&](const Buff&) {
            const double floor = d.HP_max * 0.02;
            if (dmg < floor) {
                mod_info.push_back("Agony +" + whole_text(floor - dmg));
                dmg = floor;
            }
        });
        if (d.has_buff("Protection") && dmg > 1.0) {
            mod_info.push_back("Protection -" + whole_text(dmg - 1.0));
            dmg = 1.0;
        }
    } else {
        mod_info = {whole_text(dmg) + " (self damage)"};
    }
    return dmg < 1.0 ? 1.0 : dmg;
}

void EventDamage::check(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                        const std::string& msg) {
    bool immune = defender.is_dead();
    if (!immune) {
        const TraitMap dt = defender.get_traits();
        const TraitMap at = attacker ? attacker->get_traits() : TraitMap{};
        immune = translate::check_immune(defender, dt, attacker, attacker ? &at : nullptr, k.in_allies(defender));
    }
    if (immune) {
        k.log("[color=#a0a0a0]", defender.get_name_color() + " is immune!");
        return;
    }
    check_go(k, dmg, dmg_type, attacker, defender, msg);
}

void EventDamage::check_go(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                           const std::string& msg) {
    std::string line = message_damage(k, dmg_type, defender, attacker);
    std::vector<std::string> mod_info{whole_text(dmg)};
    const double final_dmg = check_resists(k, dmg, dmg_type, attacker, defender, mod_info);
    line += message_damage_value(k, final_dmg, attacker, defender);
    const std::string cause = k.log_detail() ? RuleKit::detail(msg, mod_info) : msg;
    if (!cause.empty()) line += "[color=#707070] <- " + textstrip::strip_bbcode(cause) + "[/color]";
    k.log("[color=#c0c0c0]", line);

    if (k.traits && k.take_chain(k.damage_reactions, "damage reactions")) {
        DamageEvent e{final_dmg, dmg_type, attacker, defender};
        k.traits->run(k, e);
    }

    const bool dp = k.is_player(defender);
    const int64_t w = whole(final_dmg);
    k.popup(defender, translate::add_commas(w), popup_color(dmg_type, dp));

    if (PlayerSheet* sh = k.s.sheet.get()) {
        if (attacker && attacker->object_type == "player") {
            sh->score_add("damage_dealt", final_dmg);
            if (final_dmg > static_cast<double>(sh->score_int("highest_damage"))) {
                sh->score_data["highest_damage"] = w;
                sh->score_data["highest_damage_type"] = translate::damage_type(dmg_type);
            }
        }
        if (defender.object_type == "player") sh->score_add("damage_taken", final_dmg);
    }

    const bool from_enemy = attacker && attacker->object_type == "enemy";
    if (dp && final_dmg >= 15.0) k.recharge("take 15 damage");
    if (dp && from_enemy) k.recharge("damaged by enemy");
    if (Unit* p = k.player(); p && from_enemy && k.has(*p, "Formus") && k.in_allies(defender) && !p->is_dead() &&
                              k.adjacent(defender, *p))
        k.recharge("adjacent ally damaged by enemy");

    defender.HP -= static_cast<double>(w);
    if (defender.HP < 1) defender.event_killer = attacker ? attacker->self : UnitRef{};
    defender.update();
    if (attacker) attacker->update();
}

}  // namespace quelm
