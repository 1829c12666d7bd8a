// The learning rules: life, summons, attribute bursts, a weapon change or a buff, once
// per power learned or levelled and once per prestige class granted.
#include <array>
#include <utility>

#include "board/player.h"
#include "core/services.h"
#include "core/settings.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

namespace {

struct LifeGift {
    const char* title;
    const char* text;
    double gain, cycle_factor;
};

constexpr std::array<LifeGift, 4> kLifeGifts{{
    {"GoreTide", "[color=#ff1010]Gore Tide[/color]! [color=#707070]+50 life[/color]", 50, 4},
    {"Kuga", "[color=#a0a000]Kuga[/color]! [color=#707070]+50 life[/color]", 50, 4},
    {"AmplifiedHealing", "[color=#00a000]Life Chant[/color]! [color=#707070]+50 life[/color]", 50, 4},
    {"Merzot", "[color=#70ff00]Merzot[/color]! [color=#707070]+500 life[/color]", 500, 40},
}};

struct SummonBatch {
    const char* title;
    std::vector<const char*> allies;  // one record per entry, in this order
};

const std::vector<SummonBatch>& summon_batches() {
    auto n = [](const char* key, int count) { return std::vector<const char*>(size_t(count), key); };
    static const std::vector<SummonBatch> batches = {
        {"WormMonk", n("Crawler", 10)},
        {"Necromancy", {"skeleton", "skeleton_archer"}},
        {"BurningOoze", n("ooze", 1)},
        {"MinionFeast", n("bloodacolyte", 3)},
        {"BlightCult", n("blightpriest", 3)},
        {"FlameCult", n("flamepriest", 3)},
        {"GroveCult", n("grovepriest", 3)},
        {"StarCult", n("StarPriest", 3)},
        {"FulminantCult", n("fulminantpriest", 3)},
        {"Shimmergang", n("Blinksnake", 3)},
        {"Ormjarl", n("BlueWyrm", 3)},
        {"Mura", n("PearlMirror", 3)},
        {"WarChant", n("Thrall", 2)},
        {"Zahan", n("fireworm", 4)},
        {"Arsonist", n("Root", 10)},
        {"PoisonFamiliar", n("Tsuchigumo", 1)},
        {"HungryGrave", n("HonoredDead", 1)},
        {"SummonGrika", n("grika", 1)},
        {"SummonRedDragon", n("RedDragon", 1)},
        {"Uspori", n("Bukavac", 1)},
        {"Bloodcalling", n("Hemogoblin", 1)},
    };
    return batches;
}

void queue_summon(RuleKit& k, Unit& p, const std::string& key, const std::string& msg) {
    auto a = k.summon(key, p, msg);
    if (!a) {
        k.s.console.warn_once("learn-ally-" + key, "rules: the ally table lacks '" + key + "'; no summon");
        return;
    }
    k.push(*a);
}

// The summoning power the player has invested most in picks the beast; a later trait
// wins a tie.
std::string beast_kind(const TraitMap& traits) {
    static const std::array<std::pair<const char*, const char*>, 3> kinds{{
        {"SummonRedDragon", "RedDragon2"}, {"SummonGrika", "Grika2"}, {"PoisonFamiliar", "Tsuchigumo2"}}};
    double best = 0;
    std::string kind = "RedDragon2";
    for (const auto& [title, t] : traits)
        for (const auto& [power, beast] : kinds)
            if (title == power && t.Level * t.cost >= best) {
                best = t.Level * t.cost;
                kind = beast;
            }
    return kind;
}

void anroth(RuleKit& k, Unit& p) {
    k.log("[color=#309fbf]", "The spirit of Anroth surges through you![/color]");
    auto* pl = dynamic_cast<Player*>(&p);
    if (!pl) {
        k.s.console.warn_once("learn-anroth", "rules: the player unit takes no attribute gains; Anroth gives none");
        return;
    }
    // Each count is read when its run begins, so the run never feeds itself.
    const int64_t str = whole(pl->get_total_STR());
    for (int64_t i = 0; i < str; ++i) pl->gain_attribute(LevelGain::Strength);
    const int64_t dex = whole(pl->get_total_DEX());
    for (int64_t i = 0; i < dex; ++i) pl->gain_attribute(LevelGain::Dexterity);
    const int64_t wil = whole(pl->get_total_WIL());
    for (int64_t i = 0; i < wil; ++i) pl->gain_attribute(LevelGain::Willpower);
}

}  // namespace

void EventLearn::check(RuleKit& k, const std::string& title, const std::string& name) {
    Unit* p = k.player();
    if (!p) return;
    // Queued records carry the player's own record's name; the caller's is the fallback.
    const Held held = k.held(*p, title);
    const std::string msg = held ? held.name() : name;

    for (const LifeGift& g : kLifeGifts) {
        if (title != g.title) continue;
        k.log("[color=#a0c0c0]", g.text);
        const double cycle = k.s.settings ? k.s.settings->get_real("cycle_current") : 1;
        if (cycle > 1) {
            const double bonus = double(whole(g.cycle_factor * cycle));
            p->HP_max += bonus;
            p->HP += bonus;
            k.log("[color=#ff5050]", "You are invigorated by the cycle...[color=#707070] +" + whole_text(bonus) +
                                         " life[/color]");
        }
        p->HP_max += g.gain;
        p->HP += g.gain;
        p->update();
        return;
    }
    for (const SummonBatch& b : summon_batches()) {
        if (title != b.title) continue;
        for (const char* key : b.allies) queue_summon(k, *p, key, msg);
        return;
    }
    if (title == "Beastmaster") {
        queue_summon(k, *p, beast_kind(p->get_traits()), msg);
    } else if (title == "Anroth") {
        anroth(k, *p);
    } else if (title == "Strijela") {
        if (p->weapon_main && p->weapon_main->range > 1) p->weapon_main->aoe = 2;
    } else if (title == "Sparkform") {
        if (auto a = k.buff_on("Sparkform", *p, *p, 10, msg)) k.push(*a);
        else k.s.console.warn_once("learn-sparkform", "rules: the buff table lacks 'Sparkform'");
    }
}

}  // namespace quelm
