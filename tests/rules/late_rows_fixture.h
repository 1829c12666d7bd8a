#pragma once
// A small board for the late attack and damage rules: the player '@', enemies A and B next
// to it and further off, allies a and b. Each case states the holder's traits and buffs and
// reads back what the rule queued, first to take effect first, or what the board shows once
// the queue has run.
#include <functional>
#include <string>
#include <vector>

#include "rules/routers.h"
#include "rules/traits/events.h"
#include "rules_fixture.h"

namespace quelm::rules_test {

class LateRows : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@A.B", "a...", "b..."});
        for (auto& [c, unit] : units) unit->WIL = 0;
    }
    std::string who(UnitRef r) {
        Unit* x = kit().get(r);
        return x ? x->get_name() : "-";
    }
    std::string describe(const Action& a) {
        std::string out = a.name;
        if (a.buff) out += " " + a.buff->name + ":" + std::to_string(a.buff->duration);
        if (a.damage != 0) out += " dmg " + number_text(a.damage) + " " + a.damage_type;
        if (a.hit != 0) out += " hit " + number_text(a.hit);
        if (a.amount != 0) out += " amt " + number_text(a.amount);
        if (a.summon_type) out += " " + a.alliance + " " + a.summon_type->title;
        else if (!a.alliance.empty()) out += " [" + a.alliance + "]";
        if (a.number_of_targets != 0) out += " x" + std::to_string(a.number_of_targets);
        if (a.effect_range != 0) out += " r" + std::to_string(a.effect_range);
        if (!a.target.is_none()) out += " on " + who(a.target);
        if (!a.defender.is_none()) out += " on " + who(a.defender);
        if (!a.healed_unit.is_none()) out += " on " + who(a.healed_unit);
        if (!a.unit.is_none()) out += " on " + who(a.unit);
        if (!a.caster.is_none()) out += " by " + who(a.caster);
        if (!a.attacker.is_none()) out += " by " + who(a.attacker);
        return out + " | " + a.msg;
    }
    std::vector<std::string> queue() {
        std::vector<std::string> out;
        for (const Action& x : services().engine->queue_effects) out.push_back(describe(x));
        return out;
    }
    std::vector<std::string> attack(Unit& a, Unit& d, const std::string& cause = "", const Item* w = nullptr) {
        services().engine->queue_effects.clear();
        EventAttack::check(kit(), a, d, w, cause);
        return queue();
    }
    // The damage reactions of one damage event, without the life loss's own effects.
    std::vector<std::string> damage(Unit* a, Unit& d, double dmg, const std::string& type) {
        services().engine->queue_effects.clear();
        EventDamage::check(kit(), dmg, type, a, d, "");
        return queue();
    }
    void give(Unit& target, const std::string& title, int64_t duration, Unit* source = nullptr) {
        target.Buffs.push_back(buff(title, target, source ? *source : target, duration));
    }
    void reset() {
        for (auto& [c, unit] : units) {
            unit->trait_memory.clear();
            unit->Buffs.clear();
            unit->hands = 1;
            unit->speed = 10;
            unit->HP = unit->HP_max = 100;
            unit->died = false;
            unit->STR = unit->DEX = unit->WIL = 0;
        }
        services().messages->message_array.clear();
        spawned.clear();
        kit().damage_reactions = ChainCap(kDamageReactionsPerTurn);
    }
    struct Case {
        std::string what;
        std::function<void(RuleUnit& p, RuleUnit& e)> setup;
        std::vector<std::string> queued;
    };
    // The player '@' attacks the enemy 'A' (or the enemy deals the player damage).
    void attacks(const std::vector<Case>& cases, const std::string& cause = "") {
        for (const Case& c : cases) {
            reset();
            c.setup(u('@'), u('A'));
            EXPECT_EQ(attack(u('@'), u('A'), cause), c.queued) << c.what;
        }
    }
    struct DamageCase {
        std::string what;
        std::function<void(RuleUnit& p, RuleUnit& e)> setup;
        char attacker, defender;
        double dmg;
        std::string type;
        std::vector<std::string> queued;
    };
    void damages(const std::vector<DamageCase>& cases) {
        for (const DamageCase& c : cases) {
            reset();
            c.setup(u('@'), u('A'));
            EXPECT_EQ(damage(&u(c.attacker), u(c.defender), c.dmg, c.type), c.queued) << c.what;
        }
    }
};

}  // namespace quelm::rules_test
