// The attack rules: the opening rules, the reactions to the attacker's and the defender's
// buffs, then the afflictions, breaths and ally pacts, then the counter-strikes, retorts
// and follow-up hits. Every row only queues records; later rows land first.
#include "rules/rows_attack.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "core/range_queries.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "rules/rule_kit.h"

namespace quelm {

namespace {

using AttackRow = std::function<void(RuleKit&, Unit&, Unit&, const Item*)>;

// The buffs of a unit as they stand when the rule runs (the records it queues don't change them).
std::vector<Buff> buffs_named(const Unit& u, const std::string& name) {
    // Copies whole buffs instead of keeping pointers, so a row can go on reading durations from
    // the result after it has pushed records about the same unit. Several buffs may share a name;
    // each one gets its own entry, in list order.
    std::vector<Buff> out;
    for (const Buff& b : u.Buffs)
        if (b.name == name) out.push_back(b);
    return out;
}

// Rows that scale with damage share this figure, and it is based on the main weapon. Pallas calls
// get_DMG_total directly because it needs the off-hand weapon instead.
double damage_total(const Unit& u) { return u.get_DMG_total(RuleKit::main_weapon(u)); }

// The list name that buff_tiles_in_range reads for a unit's opposing side.
std::string opposing_list(const RuleKit& k, const Unit& u) { return k.in_enemies(u) ? "Allies" : "Enemies"; }

// Builds the record with hit_on, then settles the weapon explicitly. A null weapon clears the
// field, so whatever hit_on may have put there cannot leak into the strike.
Action strike_with(const RuleKit& k, const Unit& att, const Unit& def, double hit, const Item* weapon,
                   const std::string& msg) {
    Action a = k.hit_on(att, def, hit, msg);
    if (weapon) a.weapon = *weapon;
    else a.weapon.reset();
    return a;
}

// Borrows the record that damage_closest builds and changes nothing but its name, so any field set
// there carries over to this variant as well.
Action path_to_furthest(const RuleKit& k, const Unit& caster, double damage, const std::string& type,
                        const std::string& sprite, const std::string& msg) {
    Action a = k.damage_closest(caster, damage, type, sprite, msg);
    a.name = "magic_damage_tiles_in_path_to_furthest";
    return a;
}

// Hits on random hostile units around the attacker, with its main weapon.
Action hits_in_range(const RuleKit& k, const Unit& att, double hit, int range, int targets, const std::string& msg) {
    // The attacker stands in as the defender only because hit_on needs a unit. The defender is
    // blanked below, since this record carries a range and a number of targets instead of one
    // fixed victim.
    Action a = k.hit_on(att, att, hit, msg);
    a.name = "hit_targets_range";
    a.defender = UnitRef{};
    a.effect_range = range;
    a.number_of_targets = targets;
    return a;
}

// Reaches units by side rather than by count: the target number passed on is 0, and the alliance
// string names the list to use. Pass it the result of opposing_list, which is relative to the
// caster. Empty when buff_copy yields no buff for the title.
std::optional<Action> buff_tiles(const RuleKit& k, const Unit& caster, const std::string& title, double duration,
                                 const std::string& sprite, int range, const std::string& alliance,
                                 const std::string& msg) {
    auto b = k.buff_copy(title, caster, caster, duration);
    if (!b) return std::nullopt;
    Action a = k.buff_targets(caster, *b, sprite, 0, range, false, msg);
    a.name = "buff_tiles_in_range";
    a.alliance = alliance;
    return a;
}

// Count-limited counterpart of buff_tiles, with up to the given number of targets in range. The
// buff is made first, and without one there is no record at all.
std::optional<Action> buff_targets(const RuleKit& k, const Unit& caster, const std::string& title, double duration,
                                   const std::string& sprite, int targets, int range, const std::string& msg) {
    auto b = k.buff_copy(title, caster, caster, duration);
    if (!b) return std::nullopt;
    return k.buff_targets(caster, *b, sprite, targets, range, false, msg);
}

// For damage whose cause is known only as a reference, such as the source stored in a buff. The
// record is built without a caster and the reference is written in afterwards, so the harm is
// credited to whoever applied the buff without looking that unit up.
Action damage_from(const RuleKit& k, const Unit& target, UnitRef caster, double damage, const std::string& type,
                   const std::string& sprite, const std::string& msg) {
    Action a = k.damage_on(target, nullptr, damage, type, sprite, msg);
    a.caster = caster;
    return a;
}

// Leaves the target unset. A caller that aims at one particular unit must fill it in before
// pushing, as the PilumAmir row does.
Action bonus(const char* name, const Unit& origin, const std::string& type, double amount, const std::string& msg) {
    Action a;
    a.name = name;
    a.msg = msg;
    a.origin = origin.self;
    a.bonus_type = type;
    a.amount = amount;
    return a;
}

std::optional<Action> summon_enemy(const RuleKit& k, const std::string& key, const Unit& summoner,
                                   const std::string& msg) {
    // Both missing tables and an unknown key end in an empty result, so no summon record is built
    // without a unit type.
    const UnitType* kind = k.s.tables ? k.s.tables->enemy(key) : nullptr;
    if (!kind) return std::nullopt;
    Action a;
    a.name = "summon";
    a.msg = msg;
    a.summoner = summoner.self;
    // The alliance is fixed here and does not follow the summoner's side.
    a.alliance = "enemy";
    a.summon_type = *kind;
    return a;
}

// The player's invocations that its level unlocks and whose charges are full.
int charged_invokes(const RuleKit& k, Unit& u) {
    // A unit for which the kit returns no list counts as having zero charged invocations, so the
    // rows that loop over this count simply queue nothing.
    std::vector<Invoke>* list = k.invokes(u);
    if (!list) return 0;
    const double lv = k.player_level(u);
    // For a level 5 player, an invocation requiring level 3 with 4 of 4 charges counts; one with 3
    // of 4 charges, or one requiring level 6, does not. Nothing is spent here, so asking twice
    // gives the same answer.
    return static_cast<int>(std::ranges::count_if(
        *list, [lv](const Invoke& i) { return i.level_required <= lv && i.use >= i.use_max; }));
}

bool holds_any(const RuleKit& k, const Unit& u, std::initializer_list<const char*> titles) {
    return std::ranges::any_of(titles, [&](const char* t) { return k.has(u, t); });
}

// Counts the counter-attacks each unit queues between game turns (the engine's effect
// count drops back when a game turn falls due).
class CounterCap {
public:
    // Asks for one counter-attack and books it at once if granted. Call it only when the counter
    // will really be queued, because a granted request uses up part of the unit's allowance. A
    // refusal changes no count.
    bool take(const RuleKit& k, const Unit& u) {
        const int64_t now = k.s.engine ? k.s.engine->effects_this_turn : 0;
        // A count lower than the last one seen means a new game turn has begun, so the allowances
        // of all units start afresh. Without an engine the count reads as 0 and the table is not
        // cleared.
        if (now < seen_) used_.clear();
        seen_ = now;
        auto it = std::ranges::find_if(used_, [&](const auto& p) { return p.first == u.self; });
        // A unit asking for the first time gets an entry with zero used. The iterator is taken
        // from insert because growing the vector may invalidate the earlier one.
        if (it == used_.end()) it = used_.insert(used_.end(), {u.self, 0});
        if (it->second >= kCounterAttacksPerTurn) return false;
        ++it->second;
        return true;
    }

private:
    // The engine's effect count at the latest request, kept only to notice when it drops.
    int64_t seen_ = 0;
    // Pairs a unit with the counter-attacks granted to it in the current game turn. Entries are
    // found by a linear search on the reference.
    std::vector<std::pair<UnitRef, int>> used_;
};

void opening_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "WindRibbon");
        if (!h) return;
        const double speed = a.get_SPEED();
        // With a speed of 20 this queues 200 slash damage along the path and, below, a speed bonus
        // of 4 for a random ally.
        k.push(path_to_furthest(k, a, 10 * speed, "slash", "Wind", h.name()));
        const int64_t s = whole(0.2 * speed);
        // A slow unit whose fifth of speed comes to less than 1 gives no bonus, which avoids
        // queuing a bonus of zero.
        if (s >= 1) k.push(bonus("apply_bonus_random_ally", a, "speed", static_cast<double>(s), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        // The duration grows with level while the reach stays fixed: at level 2, Corrosion lasts
        // 10 on up to 3 targets within range 3.
        if (Held h = k.held(a, "Slime"))
            k.push(buff_targets(k, a, "Corrosion", 5 * h.level(), "Corrode", 3, 3, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "BloodDrinker");
        // Works only at a distance of 0 or 1 tiles. The amount follows the victim's maximum
        // health, not the attacker's damage: 400 HP_max gives 8 blood damage.
        if (h && range_queries::get_range_between_tiles(a.residence, d.residence) <= 1)
            k.push(k.damage_on(d, &a, 0.02 * d.HP_max, "blood", "Blood", h.name()));
    });
}

// One row walks the attacker's buffs, and each buff is handled on its own, so two buffs of the
// same name trigger twice. Strength comes from the remaining duration in most branches.
void attacker_buff_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        // The loop runs over its own copy, so it does not depend on what happens to the unit's
        // list while removals and new buffs are being pushed.
        const std::vector<Buff> list = a.Buffs;
        for (const Buff& b : list) {
            const double dur = static_cast<double>(b.duration);
            // Attacking while bleeding hurts the attacker itself, for 5 times the remaining
            // duration: a Bleed of 3 costs 15. Holders of either listed title are exempt, and the
            // damage is credited to the buff's source.
            if (b.name == "Bleed" && !holds_any(k, a, {"MasterBleed", "Damunja"}))
                k.push(damage_from(k, a, b.source, 5 * dur, "blood", "Blood", "Bleed"));
            if (b.name == "Dream" || b.name == "Treeform") k.push(k.remove(a, b, "Attacking"));
            // Two separate effects: hits of 50 on up to 8 units within range 1, and fire on the
            // surrounding tiles that grows with the buff. A duration of 4 gives 100 fire damage.
            if (b.name == "Drakeform") {
                k.push(hits_in_range(k, a, 50, 1, 8, "Drakeform"));
                k.push(k.damage_tiles(a, 25 * dur, "fire", "Flame", 2, "Drakeform"));
            }
            // The buff is cashed in as a whole: it is removed, and each point of duration becomes
            // one full-damage slash on the defender. Duration 3 with a damage total of 20 gives
            // three slashes of 20. The duration is still readable after the removal is queued
            // because it comes from the copied list.
            if (b.name == "Windstrike") {
                k.push(k.remove(a, b, "Attacking"));
                for (int64_t i = 0; i < b.duration; ++i)
                    k.push(k.damage_on(d, &a, damage_total(a), "slash", "Wind", "Windstrike"));
            }
            // Cashed in like Windstrike, but as separate path attacks scaled by dexterity:
            // duration 2 with 10 DEX gives two records of 60 damage.
            if (b.name == "Gust") {
                k.push(k.remove(a, b, "Attacking"));
                for (int64_t i = 0; i < b.duration; ++i)
                    k.push(k.damage_path_range(a, 50 + a.get_total_DEX(), "slash", "Wind", 1, 99, "Gust"));
            }
            // Unlike Windstrike and Gust, this form is not removed by attacking, so it acts again
            // on the next attack while it lasts. Duration 3 deals 3 astral damage and applies a
            // Bleed of 30.
            if (b.name == "Horrorform") {
                k.push(k.damage_on(d, &a, dur, "astral", "Astral", "Horrorform"));
                k.push(k.buff_on("Bleed", d, a, 10 * dur, "Horrorform"));
            }
            if (b.name == "Anqarak") k.push(k.damage_on(d, &a, 2 * dur, "blood", "Blood", "Anqarak"));
            // Three separate afflictions of equal length plus a heal: duration 2 applies Scorch,
            // Corrosion and Sickness for 10 each and heals the attacker for 20.
            if (b.name == "Lizardform") {
                for (const char* n : {"Scorch", "Corrosion", "Sickness"}) k.push(k.buff_on(n, d, a, 5 * dur, "Lizardform"));
                k.push(k.heal(10 * dur, a, a, "Lizardform"));
            }
        }
    });
}

// Counterpart of the attacker's buff row for the unit being struck. Being attacked wears Stasis
// down, while Doom, Freeze and Corrosion turn their remaining duration into damage credited to
// whoever applied them.
void defender_buff_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        const std::vector<Buff> list = d.Buffs;
        for (const Buff& b : list) {
            const double dur = static_cast<double>(b.duration);
            // Each attack takes 1 off the duration rather than removing the buff outright. Any one
            // of the three titles keeps it from wearing down.
            if (b.name == "Stasis" && !holds_any(k, d, {"VoidHelm", "VoidChest", "NullChausses"}))
                k.push(k.reduce(d, b, 1, "attacked"));
            // Doom counts five times its duration, while Freeze and Corrosion count it once: 4
            // left means 20 death damage, against 4 for either of the others.
            if (b.name == "Doom" && !k.has(d, "MasterDoom"))
                k.push(damage_from(k, d, b.source, 5 * dur, "death", "Curse", "Doom"));
            if (b.name == "Freeze" && !holds_any(k, d, {"Parafrost", "VoidMage"}))
                k.push(damage_from(k, d, b.source, dur, "blunt", "Bash", "Freeze"));
            if (b.name == "Corrosion") k.push(damage_from(k, d, b.source, dur, "fire", "Flame", "Corrosion"));
        }
    });
}


// Makes a display name fit for a plain word search: markup is stripped first, so tags cannot split
// or hide the word, and case is then folded. The lambda takes an unsigned char because tolower is
// undefined for negative values other than EOF.
std::string lower_plain(const std::string& text) {
    std::string out = textstrip::strip_bbcode(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Adds up every matching buff, including several of the same name. Sickness 3 and Bleed 4 together
// give 7; no match gives 0, which callers use as their signal to queue nothing.
double durations(const Unit& u, std::initializer_list<const char*> names) {
    double sum = 0;
    for (const Buff& b : u.Buffs)
        if (std::ranges::any_of(names, [&](const char* n) { return b.name == n; })) sum += static_cast<double>(b.duration);
    return sum;
}


// The harmful buff with the shortest time left, judged against the first buff of the list.
std::optional<Buff> shortest_affliction(const Unit& u) {
    if (u.Buffs.empty()) return std::nullopt;
    const Buff* pick = &u.Buffs.front();
    for (const Buff& b : u.Buffs)
        if (b.harmful && b.duration < pick->duration) pick = &b;
    // The starting pick is taken whether harmful or not, so it has to be checked once more before
    // it is handed back. Callers must be ready for an empty result.
    if (!pick->harmful) return std::nullopt;
    return *pick;
}

// Check this before reading armour fields: it also confirms that the sheet pointer is set, which
// the callers dereference straight afterwards.
bool player_wears_armour(const RuleKit& k, const Unit& u) { return k.is_player(u) && k.s.sheet; }

// Afflictions on the defender, the attacker's breaths and the player's pacts with its allies.
void affliction_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "PurifyingDisplay");
        if (!h) return;
        const std::vector<Buff> list = a.Buffs;
        // Lifts these four afflictions from the attacker itself, one removal record per buff.
        // Other harmful buffs, such as Doom or Scorch, stay.
        for (const Buff& b : list)
            if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                k.push(k.remove(a, b, h.name()));
    });
    // A fresh affliction, then a slash for each one of its kind the defender already bears.
    for (const char* pair : {"scythescorch:Scorch", "scythevine:Entangle"}) {
        const std::string entry = pair;
        // Each pair is a trait and a buff name split at the colon, so one loop registers two rows.
        // Both strings are captured by value because the row runs long after the loop variables
        // are gone.
        const std::string trait = entry.substr(0, entry.find(':')), buff = entry.substr(entry.find(':') + 1);
        t.attack.push_back([trait, buff](RuleKit& k, Unit& a, Unit& d, const Item*) {
            Held h = k.held(a, trait);
            if (!h) return;
            // Taken before the new affliction is pushed, so only what the defender already bore is
            // turned into damage: an old Scorch of 4 adds a slash of 60, and a defender without
            // one just receives the fresh 5.
            const std::vector<Buff> old = buffs_named(d, buff);
            k.push(k.buff_on(buff, d, a, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_on(d, &a, 15 * static_cast<double>(b.duration), "slash", "Slash", h.name()));
        });
    }
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "DoomBlade");
        if (!h) return;
        // Same pattern as the scythe rows, but old Doom bursts over the tiles around the attacker
        // instead of striking the defender alone. An old Doom of 6 becomes 60 death damage.
        const std::vector<Buff> old = buffs_named(d, "Doom");
        k.push(k.buff_on("Doom", d, a, 5, h.name()));
        for (const Buff& b : old)
            k.push(k.damage_tiles(a, 10 * static_cast<double>(b.duration), "death", "Curse", 2, h.name()));
    });
    // The trait belongs to the player, not to either fighter. Whoever the attacker is, an ally
    // that gets attacked takes 100 blood damage in the player's name.
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        Unit* p = k.player();
        if (!p || d.object_type != "ally") return;
        if (Held h = k.held(*p, "PainCleric")) k.push(k.damage_on(d, p, 100, "blood", "Blood", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        // The side is worked out from the attacker, so an enemy holding this dooms the player's
        // side and an ally dooms the enemies.
        if (Held h = k.held(a, "Doomsayer")) k.push(buff_tiles(k, a, "Doom", 15, "Doom", 3, opposing_list(k, a), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        // The roles are reversed: the defender holds the trait, so the attacker is frozen and the
        // defender is the buff's caster.
        if (Held h = k.held(d, "FrostKnight")) k.push(k.buff_on("Freeze", a, d, 5, h.name()));
    });
    // Only the player wears armour; other holders never meet these two conditions.
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "UrBeast");
        // Exactly one piece of armour may be worn and it must be the head piece. The sheet is read
        // last, after player_wears_armour has confirmed that it exists.
        if (h && player_wears_armour(k, a) && k.armour_pieces(a) == 1 && k.s.sheet->armor_head)
            k.push(k.buff_on("Beastform", a, a, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "BeastVisage");
        if (h && player_wears_armour(k, a) && !k.s.sheet->armor_chest) k.push(k.buff_on("Berserk", a, a, 8, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "SummonRedDragon")) k.push(k.buff_on("Inflame", a, a, 4 * h.level(), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "Surtmir")) k.push(buff_targets(k, a, "Freeze", 5, "Chill", 20, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        Held h = p ? k.held(*p, "Angra") : Held{};
        if (!h) return;
        // An ally takes its own full HP_max as damage, dealt by itself. The two checks are
        // independent, so when one ally attacks another both are hit.
        if (d.object_type == "ally") k.push(k.damage_on(d, &d, d.HP_max, "blood", "Blood", h.name()));
        if (a.object_type == "ally") k.push(k.damage_on(a, &a, a.HP_max, "blood", "Blood", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        Held h = p ? k.held(*p, "StaffStasis") : Held{};
        if (!h || a.object_type != "ally") return;
        // The attacking ally spends its life total on the blow: with 80 HP_max the defender takes
        // 80, credited to the player, and the ally takes 80 as well.
        k.push(k.damage_on(d, p, a.HP_max, "astral", "Astral", h.name()));
        k.push(k.damage_on(a, &a, a.HP_max, "astral", "Astral", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        // A tenth of the main weapon's total: 200 gives 20. FireBreath below uses the same numbers
        // with fire, and a unit holding both queues both.
        if (Held h = k.held(a, "DeathBreath"))
            k.push(k.damage_range(a, 0.1 * damage_total(a), "death", "Curse", 50, 3, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "FireBreath"))
            k.push(k.damage_range(a, 0.1 * damage_total(a), "fire", "Flame", 50, 3, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "Tachi")) k.push(k.damage_range(a, damage_total(a), "slash", "Wind", 1, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "RagnaAxe");
        if (!h) return;
        k.push(k.damage_range(a, damage_total(a), "ice", "Ice", 1, 99, h.name()));
        k.push(k.damage_range(a, damage_total(a), "fire", "Flame", 1, 99, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "HelmAmethyst"))
            k.push(k.damage_range(a, 3 * damage_total(a), "astral", "Astral", 1, 1, h.name()));
    });
    // Wormform spreads corrosion from whichever side of the fight wears the newt's form.
    for (bool attacker_side : {true, false})
        t.attack.push_back([attacker_side](RuleKit& k, Unit& a, Unit& d, const Item*) {
            Unit& u = attacker_side ? a : d;
            if (!k.has(u, "Wormform")) return;
            // Wormform only opens the gate; the strength comes from the Newtform buffs. One with 3
            // left spreads a Corrosion of 6 within range 3, against the wearer's opponents.
            for (const Buff& b : buffs_named(u, "Newtform"))
                k.push(buff_tiles(k, u, "Corrosion", 2 * static_cast<double>(b.duration), "Corrode", 3,
                                  opposing_list(k, u), "Newtform"));
        });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        // A missing player gives an empty Held, which tests false, so a single check covers both
        // the absent player and the absent trait.
        Held h = p ? k.held(*p, "BurningOoze") : Held{};
        if (!h || a.object_type != "ally") return;
        k.push(k.damage_on(d, p, 10 * h.level(), "poison", "PoisonHit", h.name()));
        k.push(k.damage_on(d, p, 10 * h.level(), "fire", "Flame", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        Held h = p ? k.held(*p, "Necromancy") : Held{};
        // The allies list can include the player, hence the extra exclusion: only companions
        // trigger this. At level 3 the defender takes 15 death damage.
        if (h && k.in_allies(a) && !k.is_player(a)) k.push(k.damage_on(d, p, 5 * h.level(), "death", "Curse", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        Held h = p ? k.held(*p, "Hat_Curse") : Held{};
        if (h && k.in_allies(a) && !k.is_player(a)) k.push(k.buff_on("Doom", d, *p, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "Gladius")) k.push(k.buff_on("Poise", a, a, 5, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "PilumAmir");
        if (!h) return;
        // One record per companion, each with its own target. References that no longer resolve to
        // a unit are skipped, and so is the player.
        for (UnitRef r : k.allies()) {
            Unit* u = k.get(r);
            if (!u || k.is_player(*u)) continue;
            Action x = bonus("apply_bonus", a, "damage", 1, h.name());
            x.target = r;
            k.push(x);
        }
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        // Scales with the attacker's health, so large foes suffer more for striking: 300 HP_max
        // returns 15 psychic damage.
        if (Held h = k.held(d, "StaffGala"))
            k.push(k.damage_on(a, &d, 0.05 * a.HP_max, "psychic", "Psychic", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "Anqarak");
        if (!h) return;
        k.push(k.buff_on("Freeze", d, a, 2, h.name()));
        k.push(k.buff_on("Bleed", d, a, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "GloveFire");
        if (!h) return;
        k.push(k.summon("BurningBlade", a, h.name()));
        // Willpower is used directly as the duration of Scorch, so 12 WIL burns for 12.
        k.push(k.buff_on("Scorch", d, a, a.get_total_WIL(), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        if (Held h = k.held(a, "KnifeFire")) k.push(k.buff_on("Scorch", d, a, 10, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "RebelJambiya");
        if (!h) return;
        // Chosen before the Scorch is pushed, then applied a second time with its remaining
        // duration. If the defender bears Bleed 4 and then Freeze 2, it gets Scorch 10 and another
        // Freeze of 2.
        const std::optional<Buff> copy = shortest_affliction(d);
        k.push(k.buff_on("Scorch", d, a, 10, h.name()));
        if (copy) k.push(k.buff_on(copy->title, d, a, static_cast<double>(copy->duration), h.name()));
    });
}

// Counter-strikes, bursts of hits and the attacker's blasts.
void strike_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item* w) {
        // The identity check stops a unit that attacks itself from countering itself.
        if (Held h = k.held(d, "Aslan"); h && &a != &d) k.push(strike_with(k, d, a, 50, w, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item* w) {
        Held h = k.held(d, "HelmJade");
        if (!h || &a == &d) return;
        double sum = 0;
        // Helpful and harmful buffs count alike: durations of 3 and 5 give a counter of 8. Without
        // any duration to add up there is no strike.
        for (const Buff& b : d.Buffs) sum += static_cast<double>(b.duration);
        if (sum > 0) k.push(strike_with(k, d, a, sum, w, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "Suwag");
        if (!h || !k.adjacent(a, d)) return;
        Held gore = k.held(a, "GoreCleave");
        // Short-circuiting matters here: the trait pointer is read only once GoreCleave is known
        // to be held. A generic or missing GoreCleave yields 0 and ends the row. Level 2 at cost 3
        // gives 6 points, hence 300 blood damage.
        const double p = gore && !gore.trait->generic ? gore.level() * gore.trait->cost : 0;
        if (p <= 0) return;
        Action x = k.damage_on(d, &a, 50 * p, "blood", "Blood", h.name());
        // Renaming turns the single-target record into one for tiles in a line, with the defender
        // still set as its target.
        x.name = "magic_damage_tiles_in_line";
        k.push(x);
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item* w) {
        Held h = k.held(a, "Elementalist");
        if (!h) return;
        int count = 0;
        double q = 0;
        // Matches on the displayed name, not the key, and ignores generic traits. Count and points
        // grow together, and each strike uses the full sum: traits of level 1 cost 2 and level 2
        // cost 3 give 8 points, so two strikes of 160.
        for (const auto& [title, tr] : a.get_traits())
            if (!tr.generic && lower_plain(tr.Name).find("kinesis") != std::string::npos) {
                ++count;
                q += tr.Level * tr.cost;
            }
        for (int i = 0; i < count; ++i) k.push(strike_with(k, a, d, 20 * q, w, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item* w) {
        Held h = k.held(a, "Nihang");
        if (!h) return;
        // The count is taken once at the start of the loop. Three fully charged invocations give
        // three strikes of 100, and their charges are left untouched.
        for (int i = charged_invokes(k, a); i > 0; --i) k.push(strike_with(k, a, d, 100, w, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Pallas");
        if (!h || a.get_hands_used() != 2) return;
        // The off hand may be empty even with two hands in use, so it is passed on as a null
        // pointer in that case. The floor of 1 keeps a weak off hand from dealing nothing.
        const Item* off = a.weapon_off ? &*a.weapon_off : nullptr;
        k.push(k.damage_range(a, std::max(1.0, 0.1 * a.get_DMG_total(off)), "pierce", "Pierce", 2, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Hadad");
        if (!h) return;
        // Each fully charged invocation queues its own set of three records, so two of them give
        // two Charge buffs, two fire paths and two lightning paths.
        for (int i = charged_invokes(k, a); i > 0; --i) {
            k.push(k.buff_on("Charge", a, a, 2, h.name()));
            k.push(k.damage_path_range(a, 30, "fire", "Flame", 1, 4, h.name()));
            k.push(k.damage_path_range(a, 30, "lightning", "Zap", 1, 4, h.name()));
        }
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Kashra");
        if (!h) return;
        const std::vector<Buff> list = a.Buffs;
        // Strips helpful buffs as well as harmful ones. Inflame is spared, so it can build up from
        // one attack to the next.
        for (const Buff& b : list)
            if (b.name != "Inflame") k.push(k.remove(a, b, h.name()));
        k.push(k.buff_on("Inflame", a, a, 3, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "Herja")) k.push(path_to_furthest(k, a, 50 * h.level(), "lightning", "Zap", h.name()));
    });
}

// The defender's retorts: buffs it gains, blindness and damage it returns.
void retort_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        Held h = k.held(d, "Frenzied");
        // With no enemies on the level the defender is not made to burn itself. Otherwise each
        // Inflame costs its duration twice, once as fire and once as psychic damage.
        if (!h || k.enemies().empty()) return;
        for (const Buff& b : buffs_named(d, "Inflame")) {
            const double dur = static_cast<double>(b.duration);
            k.push(k.damage_on(d, &d, dur, "fire", "Flame", h.name()));
            k.push(k.damage_on(d, &d, dur, "psychic", "Psychic", h.name()));
        }
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (Held h = k.held(d, "GreenCrown")) k.push(k.buff_on("Inflame", d, d, 5, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (Held h = k.held(d, "Ashem")) k.push(k.buff_on("Grace", d, d, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "VotiveSkirt");
        if (!h) return;
        // Dexterity sets both the price and the gain: 12 DEX means 12 fire damage to the wearer
        // and a Meditate of 12.
        const double dex = a.get_total_DEX();
        k.push(k.damage_on(a, &a, dex, "fire", "Flame", h.name()));
        k.push(k.buff_on("Meditate", a, a, dex, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(d, "VotiveHelm");
        if (!h) return;
        const double wil = a.get_total_WIL();
        k.push(k.damage_on(d, &d, wil, "fire", "Flame", h.name()));
        k.push(k.buff_on("Inflame", d, d, wil, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (Held h = k.held(d, "VoidHelm")) k.push(k.buff_on("Stasis", d, d, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        if (Held h = k.held(a, "Anwar")) k.push(k.buff_on("Blind", d, a, a.get_total_DEX(), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        if (Held h = k.held(d, "DullGoldMantle")) k.push(k.buff_on("Blind", a, d, 3, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (Held h = k.held(d, "PsychicRetort")) k.push(k.buff_on("Repulsion", d, d, 5 * h.level(), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        // Returns half of the defender's block strength, so 40 block deals 20 death damage to the
        // attacker, whatever the incoming blow was.
        if (Held h = k.held(d, "DreadHoplon"))
            k.push(k.damage_on(a, &d, 0.5 * d.get_block_strength(), "death", "Curse", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        // Being attacked costs the holder 7 percent of its own maximum health: 14 for a unit with
        // 200 HP_max.
        if (Held h = k.held(d, "Apophis")) k.push(k.damage_on(d, &d, 0.07 * d.HP_max, "astral", "AFlame", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(d, "SunHelm");
        if (!h) return;
        k.push(k.buff_on("Blind", a, d, d.get_total_WIL(), h.name()));
        // Reads the Blind buffs the attacker already has; the one queued just above is not among
        // them yet. An existing Blind of 6 gives 30 fire and 30 astral damage.
        for (const Buff& b : buffs_named(a, "Blind")) {
            const double dur = static_cast<double>(b.duration);
            k.push(k.damage_on(a, &d, 5 * dur, "fire", "Flame", h.name()));
            k.push(k.damage_on(a, &d, 5 * dur, "astral", "Astral", h.name()));
        }
    });
    // The player's mirror ally throws back a share of each blow it takes.
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Unit* p = k.player();
        // The type pointer is tested before its title is read, and a dead or absent player ends
        // the row because the damage below is cast from the player, not from the mirror.
        if (d.object_type != "ally" || !d.type() || d.type()->title != "PearlMirror" || !p || p->is_dead()) return;
        // Only the player's main weapon is looked up; other attackers are measured without a
        // weapon. A total of 100 gives 20 astral and 20 ice damage.
        const double r = a.get_DMG_total(k.is_player(a) ? RuleKit::main_weapon(a) : nullptr);
        const std::string msg = k.held(*p, "Mura").name();  // empty once the summoning item is gone
        k.push(k.damage_range(*p, 0.2 * r, "astral", "Astral", 1, 4, msg));
        k.push(k.damage_range(*p, 0.2 * r, "ice", "Ice", 1, 4, msg));
    });
    // One counter shared by the next two rows, so a unit with both UrBeast and Samnite draws on a
    // single allowance. The captured pointer keeps it alive between calls for as long as the rows
    // exist.
    auto cap = std::make_shared<CounterCap>();
    t.attack.push_back([cap](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (!k.has(d, "UrBeast")) return;
        for (const Buff& b : buffs_named(d, "Beastform"))
            for (int64_t i = 0; i < b.duration && cap->take(k, d); ++i) k.push(k.attack_adjacent(d, 1, "Beastform"));
    });
    t.attack.push_back([cap](RuleKit& k, Unit&, Unit& d, const Item*) {
        Held h = k.held(d, "Samnite");
        // The cap is asked last, so a unit without the trait uses nothing. When it refuses, the
        // heal is withheld along with the attack.
        if (!h || !cap->take(k, d)) return;
        k.push(k.attack_adjacent(d, 1, h.name()));
        k.push(k.heal(d.get_total_STR(), d, d, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        if (Held h = k.held(d, "Gliva"); h && !k.enemies().empty()) k.push(k.summon("Mushroom", d, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        Held h = k.held(d, "WormMonk");
        if (!h || k.enemies().empty()) return;
        k.push(k.summon("Crawler", d, h.name()));
        k.push(k.summon("Crawler", d, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(d, "MasterScorch");
        if (!h) return;
        k.push(k.buff_on("Scorch", d, d, h.level(), h.name()));
        // Counts only the Scorch present before this attack, so a first hit merely applies the
        // buff. At level 2 with 4 already burning, the surrounding tiles and the attacker are each
        // dealt 40 fire damage.
        const double s = durations(d, {"Scorch"});
        if (s <= 0) return;
        k.push(k.damage_tiles(d, 5 * s * h.level(), "fire", "Flame", 1, h.name()));
        k.push(k.damage_on(a, &d, 5 * s * h.level(), "fire", "Flame", h.name()));
    });
}

// The attacker's summons, self-buffs and follow-up hits.
void follow_up_rows(RuleTables& t) {
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        // The holder makes itself bleed, yet attacker_buff_rows exempts MasterBleed from the
        // damage Bleed causes when attacking. Dropping that exemption would turn this buff into a
        // growing cost.
        if (Held h = k.held(a, "MasterBleed")) k.push(k.buff_on("Bleed", a, a, 5 * h.level(), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "DisgorgeWretch")) k.push(summon_enemy(k, "golden_wretch", a, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "DisgorgeFireSnake")) k.push(summon_enemy(k, "fire_snake", a, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "Brud");
        if (!h) return;
        // Heals by the combined time left on these four afflictions: Doom 5 and Bleed 3 restore 8.
        // The afflictions stay on the defender.
        const double sum = durations(d, {"Sickness", "Doom", "Bleed", "Plague"});
        if (sum > 0) k.push(k.heal(sum, a, a, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item* w) {
        Held h = k.held(a, "RapidStrikes");
        // Judged by the weapon this attack was made with, not by what the unit has equipped. At
        // level 3 a bare-fisted attack adds three strikes of 20.
        if (!h || !RuleKit::bare_fist(w)) return;
        for (int i = 0; i < whole(h.level()); ++i) k.push(strike_with(k, a, d, 20, w, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Tengu");
        if (!h) return;
        k.push(k.damage_range(a, 50, "lightning", "Zap", 1, 99, h.name()));
        k.push(k.buff_on("Charge", a, a, 2, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "GoldenSword")) k.push(k.buff_on("Inflame", a, a, 5, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "DragonSword");
        if (!h || a.get_hands_used() != 1) return;
        k.push(k.damage_tiles(a, 0.1 * damage_total(a), "fire", "Flame", 4, h.name()));
        k.push(k.buff_on("Inflame", a, a, 10, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "Mask_Frenzy");
        if (!h) return;
        // Only Inflame already burning is charged, since the new one is queued after the loop. An
        // Inflame of 4 deals 12 fire damage to the wearer and 12 to the defender.
        for (const Buff& b : buffs_named(a, "Inflame")) {
            const double dur = static_cast<double>(b.duration);
            k.push(k.damage_on(a, &a, 3 * dur, "fire", "Flame", h.name()));
            k.push(k.damage_on(d, &a, 3 * dur, "fire", "Flame", h.name()));
        }
        k.push(k.buff_on("Inflame", a, a, 2, h.name()));
    });
    // The player's pact against its own allies: any ally in the fight is struck.
    t.attack.push_back([](RuleKit& k, Unit&, Unit& d, const Item*) {
        Unit* p = k.player();
        if (!p || d.object_type != "ally") return;
        if (Held h = k.held(*p, "Topheth")) k.push(strike_with(k, *p, d, 500, RuleKit::main_weapon(*p), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Unit* p = k.player();
        if (!p || a.object_type != "ally") return;
        if (Held h = k.held(*p, "Topheth")) k.push(strike_with(k, *p, a, 500, RuleKit::main_weapon(*p), h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        if (Held h = k.held(a, "Vinakinesis")) k.push(k.buff_on("Entangle", d, a, 5, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "Acolyte"))
            k.push(k.damage_on(a, &a, a.get_total_WIL(), "psychic", "PsychicDark", h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*) {
        Held h = k.held(a, "Aqliyya");
        // The triggering blow must be adjacent and one-handed, but the extra hit itself goes to
        // one random target as far as 99 tiles away.
        if (h && k.adjacent(a, d) && a.get_hands_used() == 1) k.push(hits_in_range(k, a, damage_total(a), 99, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        if (Held h = k.held(a, "DreadHelm")) k.push(hits_in_range(k, a, 0.25 * damage_total(a), 99, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Bash");
        // Health, not weapon damage, sets the strength: 200 HP_max gives a hit of 60 on one unit
        // within range 1.
        if (h && a.get_hands_used() == 1) k.push(hits_in_range(k, a, 0.3 * a.HP_max, 1, 1, h.name()));
    });
    t.attack.push_back([](RuleKit& k, Unit& a, Unit&, const Item*) {
        Held h = k.held(a, "Arbestus");
        if (!h || k.enemies().empty()) return;
        const Item* off = a.weapon_off ? &*a.weapon_off : nullptr;
        // Between one and three hits: one as a base, one more for a bare main hand, and another
        // for a bare off hand, which counts only while both hands are in use.
        int n = 1;
        if (RuleKit::bare_fist(RuleKit::main_weapon(a))) ++n;
        if (a.get_hands_used() == 2 && RuleKit::bare_fist(off)) ++n;
        for (int i = 0; i < n; ++i) k.push(hits_in_range(k, a, 10, 2, 1, h.name()));
    });
}

}  // namespace

// Each group appends to the same table, so the order of these calls decides the order in which
// effects land, and moving one changes the outcome of a fight. Call this once per table: a second
// call would register the rows again and double their effects.
void add_attack_rows(RuleTables& t) {
    opening_rows(t);
    attacker_buff_rows(t);
    defender_buff_rows(t);
    affliction_rows(t);
    strike_rows(t);
    retort_rows(t);
    follow_up_rows(t);
}

}  // namespace quelm
