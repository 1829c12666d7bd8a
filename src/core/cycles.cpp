/*
 * Works out how much stronger enemies get and how much glory a run pays, from its cycle or, on the
 * Path of Dust, from its floor. state gathers a CycleState from the services, the rules work on
 * that copy, and store writes the two cycle numbers back. get_multi links the two sides:
 * apply_cycle_bonus rolls within it and pushes the results as actions, while glory_bonus starts
 * from it and replaces it in special cases.
 */
#include "core/cycles.h"

#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>

#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/unit.h"
#include "core/world_state.h"
#include "platform/json_util.h"
#include "platform/rng.h"

namespace quelm {

namespace {

struct CycleName {
    const char* ordinal;
    const char* name;
    const char* colour;
};

// Row n - 1 holds cycle n, and int_to_cycle_name uses its strings without a null check. If
// kCycleTop is raised, rows must be added too: std::array fills missing ones with null pointers
// instead of failing to compile.
constexpr std::array<CycleName, kCycleTop> kCycleNames{{
    {"First", "Humility", "#c09050"},
    {"Second", "Degradation", "#9050c0"},
    {"Third", "Hope", "#50b050"},
    {"Fourth", "Despair", "#b03090"},
    {"Fifth", "Enlightenment", "#3030e0"},
    {"Sixth", "Annihilation", "#a02020"},
    {"Seventh", "Apocalypse", "#f06030"},
    {"Eighth", "Passion", "#f03090"},
    {"Ninth", "Disintegration", "#2020a0"},
    {"Tenth", "Consumption", "#408040"},
    {"Eleventh", "Revelation", "#908060"},
    {"Twelfth", "Glory", "#ffaf20"},
    {"Thirteenth", "Obsession", "#8f208f"},
    {"Fourteenth", "Solitude", "#ff806f"},
    {"Fifteenth", "Arrogance", "#af606f"},
    {"Sixteenth", "Rupture", "#ff303f"},
    {"Seventeenth", "Ablation", "#9f903f"},
    {"Eighteenth", "Elision", "#3f307f"},
    {"Nineteenth", "Conception", "#3f907f"},
    {"Twentieth", "Eminence", "#3fd09f"},
    {"Twenty-first", "Indifference", "#dfa0ff"},
    {"Twenty-second", "Resentment", "#afa00f"},
    {"Twenty-third", "Massacre", "#ff300f"},
    {"Twenty-fourth", "Divinity", "#6fff00"},
    {"Twenty-fifth", "Grim Revision", "#A0522D"},
    {"Twenty-sixth", "Shattered Law", "#DA70D6"},
    {"Twenty-seventh", "Cosmic Rage", "#00BFFF"},
    {"Twenty-eighth", "Swollen Fear", "#DC143C"},
    {"Twenty-ninth", "Twisted Light", "#B0E0E6"},
    {"Thirtieth", "the Sunken World", "#4169E1"},
    {"Thirty-first", "the Broken Tower", "#00FA9A"},
    {"Thirty-second", "the Outer Dark", "#8A2BE2"},
}};


double at(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }

// A damage bonus: base x r, capped softly at 100 + 5 r.
double damage_amount(double base, int64_t r) {
    // With base 30, r 3 gives 90 unchanged; r 12 gives 360, which is over 100 and becomes 100 + 60
    // = 160.
    double amount = base * static_cast<double>(r);
    return amount > 100 ? 100.0 + 5.0 * static_cast<double>(r) : amount;
}

Action bonus(const Unit& unit, const std::string& type, double amount) {
    Action a;
    a.name = "apply_bonus";
    a.msg = "Amplification";
    a.target = a.origin = unit.self;
    a.amount = amount;
    a.bonus_type = type;
    return a;
}

}  // namespace

// Each service may be absent; its fields then keep the CycleState defaults, such as cycle 1 and
// day 0, and day 0 turns amplification off outside dust.
CycleState CycleRules::state(const Services& s) {
    CycleState st;
    if (s.settings) {
        st.cycle_current = s.settings->get_real("cycle_current");
        st.cycle_unlocked = s.settings->get_real("cycle_unlocked");
    }
    if (s.world) {
        st.dust = s.world->land == "dust";
        st.floor = static_cast<int>(s.world->Floor_Current);
        st.day = static_cast<int>(s.world->day);
    }
    if (s.sheet) st.glory_level = s.sheet->level;
    return st;
}

void CycleRules::store(Services& s, const CycleState& st) {
    if (!s.settings) return;
    // The profile keeps the current cycle within the unlocked ones: raise that first.
    s.settings->set("cycle_unlocked", st.cycle_unlocked);
    s.settings->set("cycle_current", st.cycle_current);
    s.settings->save_settings();
}

AmpBase AmpBase::of(const Unit& unit) {
    AmpBase b;
    b.hp_max = unit.HP_max;
    b.armor = unit.ARM;
    if (const UnitType* t = unit.type()) {
        b.damage = at(t->damage, 0);
        b.accuracy = at(t->accuracy, 0);
        b.dodge = at(t->dodge, 0);
        b.block_strength = at(t->deflect, 2);
        b.speed = t->speed;
        b.boss = t->boss;
    }
    return b;
}

std::string CycleRules::int_to_cycle_name(double inta) {
    if (!std::isfinite(inta)) return "";
    const int64_t n = saturate_i64(inta);
    if (n < 1 || n > kCycleTop) return "";
    const CycleName& c = kCycleNames[static_cast<size_t>(n - 1)];
    const std::string col = std::string("[color=") + c.colour + "]";
    if (n <= 12) return col + c.ordinal + "[/color] Cycle of " + col + c.name + "[/color]";
    return col + c.ordinal + " [color=#c0c0c0]Cycle of[/color] " + c.name + "[/color]";
}

int CycleRules::get_multi(const CycleState& st) {
    if (st.dust) return st.floor * st.floor;
    int64_t m = whole(st.cycle_current);
    // The steps build on each other: cycle 5 stays 5, 6 becomes 9, and 16 becomes 24 and stops
    // there. Cycle 17 goes to 25, 37 and then 55, because whatever passes the second test also
    // passes the third.
    if (m >= 6) m = m + m / 2;
    if (m > 24) m = m + m / 2;
    if (m >= 30) m = m + m / 2;
    return static_cast<int>(m);
}

void CycleRules::apply_cycle_bonus(Unit& unit, const std::vector<std::string>& list, const CycleState& st, Rng& rng,
                               const ActionSink& push, Outbox* told) {
    apply_cycle_bonus(unit, AmpBase::of(unit), list, st, rng, push, told);
}

void CycleRules::apply_cycle_bonus(Unit& unit, const AmpBase& base, const std::vector<std::string>& list,
                               const CycleState& st, Rng& rng, const ActionSink& push, Outbox* told) {
    if (!push) return;
    const int64_t m = get_multi(st);
    const int64_t m_min = m / 2;
    // Outside dust, cycle 1 and day 0 give no bonus. Dust passes even on floor 1, where m is 1 and
    // m_min is 0, so the rolls below must cope with 0.
    if (!((m > 1 && st.day > 0) || st.dust)) return;

    // An enemy whose list lacks "hit" still gets a damage bonus, from half a roll and at least 1.
    // With m 9 the roll is 4 to 9, so r is 2 to 4.
    if (std::find(list.begin(), list.end(), "hit") == list.end()) {
        const int64_t r = std::max<int64_t>(1, rng.randi_range(m_min, m) / 2);
        if (told) told->unit_animation(unit.self, "cycle");
        push(bonus(unit, "damage", damage_amount(base.damage, r)));
    }
    for (const std::string& entry : list) {
        // Each entry draws its own roll before its name is looked at, so adding, removing or
        // repeating an entry shifts the later draws of the shared generator.
        const int64_t r = rng.randi_range(m_min, m);
        if (r <= 0) continue;
        const double rr = static_cast<double>(r);
        if (entry == "hp") {
            double amount = base.hp_max * rr;
            // The cap uses the cycle itself, not m. On cycle 10 a non-boss with 2000 life and r 8
            // would gain 16000; that is over the cap of 10000, so it gets 10000 + 1600 = 11600.
            const double cap = whole(st.cycle_current) * 1000.0;
            if (!base.boss && amount > cap) amount = cap + 200.0 * rr;
            push(bonus(unit, "life", amount));
        } else if (entry == "armor") {
            push(bonus(unit, "armor", base.armor * rr));
        } else if (entry == "accuracy") {
            push(bonus(unit, "accuracy", base.accuracy * rr));
        } else if (entry == "hit") {
            if (told) told->unit_animation(unit.self, "cycle");
            push(bonus(unit, "damage", damage_amount(base.damage, r)));
        } else if (entry == "block") {
            push(bonus(unit, "block", base.block_strength * rr));
        } else if (entry == "speed") {
            push(bonus(unit, "speed", base.speed * rr));
        } else if (entry == "dodge") {
            push(bonus(unit, "dodge", base.dodge * rr));
        } else {
            push(bonus(unit, "none", 0));
        }
    }
}

std::string CycleRules::write_amplification(const UnitType& type) {
    if (!type.raw.is_object() || !type.raw.contains("cycle")) return "";
    std::string out;
    for (const std::string& e : type.cycle) {
        out += "\n";
        if (e == "hit") out += "     [color=#ff8030]+ Hit[/color]";
        else if (e == "accuracy") out += "     [color=#ffa050]+ Accuracy[/color]";
        else if (e == "dodge") out += "     [color=#50ffff]+ Dodge[/color]";
        else if (e == "block") out += "     [color=#5050ff]+ Block[/color]";
        else if (e == "armor") out += "     [color=#5050ff]+ Armor[/color]";
        else if (e == "speed") out += "     [color=#20ff20]+ Speed[/color]";
        else if (e == "hp") out += "     [color=#ff8080]+ max Life[/color]";
    }
    return out;
}

double CycleRules::glory_bonus(double glory, const CycleState& st, Rng& rng) {
    const int64_t cycle = whole(st.cycle_current);
    int64_t k = get_multi(st);
    // Later lines win over earlier ones. On cycle 30, k is 24 + 15 = 39; from glory level 40 on it
    // is 30 / 3 = 10; in dust only the floor counts, so floor 5 gives 2.
    if (st.cycle_current > 24) k = 24 + cycle / 2;
    if (st.glory_level >= kCycleTaper) k = std::max<int64_t>(1, cycle / 3);
    if (st.dust) k = st.floor > 1 ? st.floor / 2 : 1;
    if (k > 1) return glory * static_cast<double>(rng.randi_range(1, k));
    return glory;
}

bool CycleRules::unlock_next_cycle(CycleState& st) {
    // Only a run on the highest unlocked cycle opens the next one, and the current cycle moves up
    // with it: 3 of 3 becomes 4 of 4, while 2 of 3 changes nothing.
    if (st.cycle_unlocked < kCycleTop && whole(st.cycle_unlocked) == whole(st.cycle_current)) {
        st.cycle_unlocked += 1;
        st.cycle_current = st.cycle_unlocked;
        return true;
    }
    return false;
}

void CycleRules::toggle_current_cycle(CycleState& st) {
    // Wraps to 1 after the highest unlocked cycle; with just one unlocked it stays on 1.
    if (st.cycle_current >= st.cycle_unlocked) st.cycle_current = 1;
    else st.cycle_current += 1;
}

void CycleRules::toggle_current_cycle_down(CycleState& st) {
    if (st.cycle_current <= 1) st.cycle_current = st.cycle_unlocked;
    else st.cycle_current -= 1;
}

}  // namespace quelm
