// The effect of each invocation, one row per key. An effect computes its amounts now,
// from the player as the recital left it, changes charges or items at once where it says
// so, and pushes its action records; the engine runs them later, the last pushed first.
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "board/player.h"
#include "core/action.h"
#include "core/data_tables.h"
#include "core/outbox.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/unit.h"
#include "board/invokes.h"

namespace quelm {

namespace {

// The array size is tied to summon_ant, which draws an index from 0 to 3; a fifth name would never
// be drawn unless that range grows too.
constexpr const char* kAnts[4] = {"AntPoison", "AntFire", "AntBlood", "AntAstral"};

// What one effect works with, and the record builders it pushes through.
struct Cast {
    // One Cast lives for a single run of an effect. The references point at live objects, so a
    // write through p or inv takes hold at once, while anything pushed waits for the engine. lv is
    // null when there is no current level.
    Invocations& inv;
    Services& s;
    Unit& p;
    Level* lv;
    std::string tag;

    // The row's tag overwrites whatever msg the record came with, so a caller that wants its own
    // text, or none, must pass false. Without an engine the record is dropped, yet changes the
    // effect has already made to charges, life or items stay.
    void push(Action a, bool with_tag = true) {
        if (with_tag) a.msg = tag;
        if (s.engine) s.engine->add_effect(std::move(a));
    }
    void log(const std::string& color, const std::string& text) {
        if (s.messages) s.messages->add_message(color, text);
    }

    // The amount goes into the record as computed, with no cap at the player's missing life here.
    void heal(double amount) { push({.name = "heal", .healer_unit = p.self, .healed_unit = p.self, .amount = amount}); }
    void heal_allies(double amount, int range) {
        push({.name = "heal_allies_in_range", .caster = p.self, .amount = amount, .effect_range = range});
    }
    // A damage record of `name` from the player.
    Action damage(const std::string& name, double dmg, const std::string& type, const std::string& sprite) {
        return {.name = name, .caster = p.self, .damage = dmg, .damage_type = type, .effect_sprite = sprite};
    }
    // A non-empty msg takes the place of the row's tag on this one record, as eird does with
    // "Eiqab".
    void on_target(UnitRef target, double dmg, const std::string& type, const std::string& sprite,
                   const std::string& msg = "") {
        Action a = damage("magic_damage_target", dmg, type, sprite);
        a.target = target;
        if (msg.empty()) {
            push(std::move(a));
        } else {
            a.msg = msg;
            push(std::move(a), false);
        }
    }
    void closest(double dmg, const std::string& type, const std::string& sprite) {
        push(damage("magic_damage_target_closest", dmg, type, sprite));
    }
    void targets_range(double dmg, const std::string& type, const std::string& sprite, int range, int targets) {
        Action a = damage("magic_damage_targets_range", dmg, type, sprite);
        a.effect_range = range;
        a.number_of_targets = targets;
        push(std::move(a));
    }
    void tiles_in_range(double dmg, const std::string& type, const std::string& sprite, int range) {
        Action a = damage("magic_damage_tiles_in_range", dmg, type, sprite);
        a.effect_range = range;
        push(std::move(a));
    }
    void path_to_targets(double dmg, const std::string& type, const std::string& sprite, int targets, int range) {
        Action a = damage("magic_damage_tiles_in_path_to_targets_in_range", dmg, type, sprite);
        a.number_of_targets = targets;
        a.effect_range = range;
        push(std::move(a));
    }
    void path_to_furthest(double dmg, const std::string& type, const std::string& sprite) {
        push(damage("magic_damage_tiles_in_path_to_furthest", dmg, type, sprite));
    }

    // A fresh copy of the table's buff on `target` (the player when none), from the player.
    void add_buff(const std::string& key, int64_t duration, UnitRef target = {}) {
        // The key must match the buff table's own key. A missing buff is warned about once per key
        // and only that buff is skipped; the rest of the effect still runs.
        const Buff* rec = s.tables ? s.tables->buff_table.buff_data.find(key) : nullptr;
        if (!rec) {
            s.console.warn_once("invoke-buff-" + key, "invokes: no buff '" + key + "' in the buff table; skipped");
            return;
        }
        // The table's record is copied, so writing the target, source and duration leaves the
        // table untouched. The source matters later: chundu renews only buffs whose source is the
        // player.
        Buff b = *rec;
        b.target = target.is_none() ? p.self : target;
        b.source = p.self;
        b.duration = duration;
        push({.name = "add_buff", .buff = b});
    }
    // The buff stays in p.Buffs until the engine runs the record, so later lines of the same
    // effect still find it there.
    void remove(const Buff& b) { push({.name = "remove_buff", .target = p.self, .buff = b}); }
    template <class Keep>
    void remove_if(Keep keep) {
        // A buff is removed when the predicate returns true; contemplation therefore passes name
        // != "Poise" to spare Poise. The loop walks a copy of the list, so it stays valid whatever
        // happens to p.Buffs meanwhile.
        const std::vector<Buff> held = p.Buffs;
        for (const Buff& b : held)
            if (keep(b)) remove(b);
    }
    void remove_all(const std::string& name) {
        remove_if([&](const Buff& b) { return b.name == name; });
    }
    // Adds up separate buffs of the same name: two of them with durations 3 and 5 give 8, and none
    // gives 0. Effects use the sum as a multiplier or as a number of repeats.
    double durations(const std::string& name) const {
        double n = 0;
        for (const Buff& b : p.Buffs)
            if (b.name == name) n += static_cast<double>(b.duration);
        return n;
    }

    // `times` summons of the ally `kind`, beside the player or anywhere open.
    void summon(const std::string& kind, int times = 1, bool random_tile = false) {
        // An unknown kind is warned about once and nothing is summoned. Each record carries its
        // own copy of the type, so the engine needs no second lookup.
        const UnitType* t = s.tables ? s.tables->ally_table.ally_data.find(kind) : nullptr;
        if (!t) {
            s.console.warn_once("invoke-ally-" + kind, "invokes: no ally '" + kind + "' in the ally table; skipped");
            return;
        }
        for (int i = 0; i < times; ++i)
            push({.name = random_tile ? "summon_random" : "summon", .summoner = p.self, .alliance = "ally",
                  .summon_type = *t});
    }
    void summon_ant() { summon(kAnts[s.rng.randi_range(0, 3)]); }

    // The living units of a level list.
    std::vector<Unit*> list(const std::vector<UnitRef>& refs) const {
        // Refs that no longer resolve and dead units are left out, and without a level the list is
        // empty. The raw pointers are for use within the effect only; records carry u->self
        // instead, because they run later.
        std::vector<Unit*> out;
        if (!lv) return out;
        for (UnitRef r : refs)
            if (Unit* u = lv->get(r); u && !u->is_dead()) out.push_back(u);
        return out;
    }
    std::vector<Unit*> enemies() const { return lv ? list(lv->Enemies) : std::vector<Unit*>{}; }
    std::vector<Unit*> allies() const { return lv ? list(lv->Allies) : std::vector<Unit*>{}; }

    // `use` of another invocation of the god; 0 when the god lacks it.
    double charges(const std::string& key) {
        // The result is a double because charges can be fractional; effects that repeat by it pass
        // it through whole first. The caller of the recital has already spent its charge, so an
        // effect that reads its own key sees what is left.
        const Invoke* v = inv.find(key);
        return v ? v->use : 0;
    }
    void empty(const std::string& key) {
        if (Invoke* v = inv.find(key)) v->use = 0;
    }
};

using Effect = void (*)(Cast&);

// run is a plain function pointer, so the lambdas in the table cannot capture anything and reach
// the game through Cast alone. An empty tag suits tekton and agara, which push no records and
// write their own log lines.
struct Row {
    const char* key;
    const char* tag;
    Effect run;
};

// Rows in the order of the dispatch, three to a god.
const Row kRows[] = {
    // group 1
    {"meditate", "Med Vohu", [](Cast& c) { c.heal(200.0); }},
    {"awe", "Yazata", [](Cast& c) { c.targets_range(100.0, "astral", "Astral", 4, 50); }},
    {"vendi", "Vendi",
     [](Cast& c) {
         // The loop runs to extra inclusive, so there is one hit even without Grace. Grace with a
         // total duration of 3 gives 4 separate hits of 200.
         const int64_t extra = whole(c.durations("Grace"));
         for (int64_t i = 0; i <= extra; ++i) c.closest(200.0, "astral", "Astral");
     }},
    // group 2
    {"bloodrage", "Sum Uri",
     [](Cast& c) {
         // The picture and the Effects entry are set at once, not through the engine. The outbox
         // is used without a null test, so it has to be there.
         c.s.outbox->persistent(c.p.self, tile_position(c.p.residence), "BloodRage");
         c.p.Effects.push_back({.effect_name = "BloodRage"});
         c.add_buff("Bloodrage", 5);
         // Each Bleed is exchanged for a Bloodrage of the same duration, on top of the fixed one
         // of 5. Bleeds of 4 and 6 thus leave three Bloodrage records: 5, 4 and 6.
         const std::vector<Buff> held = c.p.Buffs;
         for (const Buff& b : held) {
             if (b.name != "Bleed") continue;
             c.remove(b);
             c.add_buff("Bloodrage", b.duration);
         }
     }},
    {"halhala", "Ur Halhala",
     [](Cast& c) {
         // The 1 keeps the base damage when no Bloodrage is held. A weapon size of 2 with a total
         // Bloodrage of 5 gives 2 * 5 * 6 = 60.
         const double multi = 1 + c.durations("Bloodrage");
         c.tiles_in_range(c.p.get_total_weapon_size() * 5.0 * multi, "blood", "Blood", 2);
         // The charge goes back to bloodrage at once, and only while it holds fewer than 2. The 2
         // is written here and not read from use_max, so changing the maximum does not move this
         // limit.
         Invoke* rage = c.inv.find("bloodrage");
         if (rage && rage->use < 2) {
             rage->use += 1;
             c.log("[color=#707070]", "Sum Uri +1 Ur Halhala");
         }
     }},
    {"damu", "Ur Damu",
     [](Cast& c) {
         c.heal(c.p.HP_max * 0.25);
         c.add_buff("Bleed", 10);
     }},
    // group 3
    {"leget", "Leget Mhor",
     [](Cast& c) {
         c.heal(150.0);
         c.heal_allies(150.0, 2);
         c.remove_all("Sickness");
     }},
    {"alu", "Uttuk Alu",
     [](Cast& c) {
         // The damage must be computed before the charges are emptied, or it would be 0. With 3
         // charges left it is 150; with none left the record still goes out, with damage 0.
         c.tiles_in_range(50.0 * c.charges("alu"), "poison", "PoisonHit", 2);
         c.empty("alu");
         // This record carries no tag. Being pushed last, it runs before the damage above.
         c.push({.name = "change_tileset_in_area", .tile_target = c.p.residence, .effect_range = 1,
                 .effect_sprite = "Ninhurs", .tileset = "ninhurs"},
                false);
     }},
    {"musma", "Loh Musma",
     [](Cast& c) {
         // alu is filled to its maximum at once, and the log names the real difference: from 1 of
         // 4 it reads +3. The summon follows even when the god lacks alu or it is already full.
         Invoke* alu = c.inv.find("alu");
         if (alu && alu->use < alu->use_max) {
             const double gained = alu->use_max - alu->use;
             alu->use = alu->use_max;
             c.log("[color=#707070]", "Uttuk Alu +" + fmt_num(gained) + " Loh Musma");
         }
         c.summon("musmahu");
     }},
    // group 4
    {"dorova", "Het Dorova",
     [](Cast& c) {
         // Each Dream pushes its own heal and is kept, so a Dream of 6 heals 120. A Freeze is only
         // removed.
         const std::vector<Buff> held = c.p.Buffs;
         for (const Buff& b : held) {
             if (b.name == "Dream") c.heal(20.0 * static_cast<double>(b.duration));
             else if (b.name == "Freeze") c.remove(b);
         }
     }},
    {"tyrana", "Va Tyrana",
     [](Cast& c) {
         // For each Dream held at the recital, another of equal duration is pushed. Walking a copy
         // means the added ones can never feed the loop.
         const std::vector<Buff> held = c.p.Buffs;
         for (const Buff& b : held)
             if (b.name == "Dream") c.add_buff("Dream", b.duration);
     }},
    {"muruga", "Ra Muruga",
     [](Cast& c) {
         // Each Dream strikes on its own, with two records. Dreams of 3 and 5 give ice and psychic
         // damage of 30, then ice and psychic damage of 50; the Dreams are not used up.
         const std::vector<Buff> held = c.p.Buffs;
         for (const Buff& b : held) {
             if (b.name != "Dream") continue;
             const double d = 10.0 * static_cast<double>(b.duration);
             c.targets_range(d, "ice", "Ice", 4, 100);
             c.targets_range(d, "psychic", "Psychic", 4, 100);
         }
     }},
    // group 5
    {"senheb", "Senheb",
     [](Cast& c) {
         c.heal(c.p.get_ARM());
         c.remove_all("Corrosion");
         c.remove_all("Doom");
     }},
    {"sedjhet", "Sedjhet", [](Cast& c) { c.targets_range(c.p.get_ARM(), "death", "Curse", 2, 50); }},
    {"neter", "Neter Ammah", [](Cast& c) { c.closest(2.0 * c.p.get_ARM(), "fire", "Flame"); }},
    // group 6
    {"ti", "Nesh Ti",
     [](Cast& c) {
         // The added 1 stands in for the charge already spent on this recital, so 2 charges left
         // heal 600. The heal has to be computed before ti is emptied.
         c.heal(200 * (c.charges("ti") + 1));
         c.empty("ti");
         c.remove_all("Scorch");
     }},
    {"zatu", "Nesh Zatu",
     [](Cast& c) {
         // The strength comes from the charges of ti, which are read but not spent; what is
         // emptied is zatu itself. With 3 charges on ti there are 4 rounds, each with one fire and
         // one lightning record.
         const int64_t times = whole(c.charges("ti") + 1);
         for (int64_t i = 0; i < times; ++i) {
             c.path_to_targets(200.0, "fire", "Flame", 5, 4);
             c.path_to_targets(200.0, "lightning", "Zap", 5, 4);
         }
         c.empty("zatu");
     }},
    {"girra", "Nesh Girra",
     [](Cast& c) {
         // Without a main weapon a null pointer is passed, and the damage is worked out from that.
         // The figure is fixed here once, so all rounds use the same damage.
         const double dmg = c.p.get_DMG_total(c.p.weapon_main ? &*c.p.weapon_main : nullptr);
         const int64_t times = whole(c.charges("ti") + 1);
         for (int64_t i = 0; i < times; ++i) {
             c.tiles_in_range(dmg, "fire", "Flame", 1);
             c.tiles_in_range(dmg, "lightning", "Zap", 1);
         }
         c.empty("girra");
     }},
    // group 7
    {"gibija", "Gibija",
     [](Cast& c) { c.summon("slouchingdead", 5); }},
    {"sluga", "Sluga", [](Cast& c) { c.summon("slouchingdead"); }},
    {"razaranja", "Razaranja",
     [](Cast& c) {
         // No target is given, so this Doom falls on the player.
         c.add_buff("Doom", 25);
         c.summon("MawEresh");
     }},
    // group 8
    {"contemplation", "Grim Contemplation",
     [](Cast& c) {
         // The heal is a share of the maximum life, whatever life is missing. The removal below
         // takes helpful and harmful buffs alike, all but Poise.
         c.heal(c.p.HP_max * 0.2);
         c.remove_if([](const Buff& b) { return b.name != "Poise"; });
     }},
    {"punishment", "Sober Punishment", [](Cast& c) { c.path_to_furthest(c.p.HP_max - c.p.HP + 1, "blunt", "Bash"); }},
    {"violence", "Rigid Violence",
     [](Cast& c) {
         // One record is pushed for each whole point, each an attack on one target. At zero or
         // below, nothing is pushed.
         const int64_t times = whole(c.p.get_total_inflex());
         for (int64_t i = 0; i < times; ++i) c.push({.name = "attack_targets", .attacker = c.p.self, .number_of_targets = 1});
     }},
    // group 9
    {"hurah", "Hurah", [](Cast& c) { c.heal(5.0 * c.p.get_SPEED()); }},
    {"yirah", "Yirah",
     [](Cast& c) {
         c.remove_all("Sickness");
         c.remove_all("Entangle");
         c.remove_all("Freeze");
     }},
    {"selem", "Selem", [](Cast& c) { c.targets_range(c.p.get_SPEED() * 50.0, "slash", "Wind", 2, 50); }},
    // group 10
    {"drow", "Proso Drow", [](Cast& c) { c.heal(500.0); }},
    {"moc", "Proso Moc",
     [](Cast& c) {
         // Without Drakeform the multiplier is exactly 1 and the recital has no effect. A total
         // duration of 4 gives 5 * 100 = 500, in the damage type of the main weapon and with the
         // matching picture.
         const double multi = 1 + c.durations("Drakeform");
         if (!(multi > 1)) return;
         const std::string type = c.p.get_DMG_type(c.p.weapon_main ? &*c.p.weapon_main : nullptr);
         c.tiles_in_range(100.0 * multi, type, translate::dmgtype_to_animation(type), 3);
     }},
    {"miana", "Proso Miana",
     [](Cast& c) {
         // The removal records are made from the buffs held now, so the Drakeform pushed next
         // cannot be among them, though the engine adds it first.
         c.remove_if([](const Buff& b) { return b.harmful; });
         c.add_buff("Drakeform", 5);
     }},
    // group 11
    {"turba", "Turba",
     [](Cast& c) {
         // The allies are listed once and the summons only queued, so new ants do not breed more
         // in the same recital: 3 ants bring 3. Each newcomer draws its own kind at random.
         for (Unit* u : c.allies())
             if (u->get_name() == "Ant") c.summon_ant();
     }},
    {"spera", "Spera",
     [](Cast& c) {
         for (Unit* u : c.allies()) {
             // The player is skipped, so the two bonuses reach the other living allies only.
             if (u == &c.p) continue;
             c.push({.name = "apply_bonus", .target = u->self, .origin = c.p.self, .amount = 10.0, .bonus_type = "damage"});
             c.push({.name = "apply_bonus", .target = u->self, .origin = c.p.self, .amount = 10.0, .bonus_type = "speed"});
         }
     }},
    {"viva", "Viva Formica", [](Cast& c) { c.summon_ant(); }},
    // group 12
    {"ygeia", "Ygeia", [](Cast& c) { c.heal(c.p.get_block_strength()); }},
    {"doru", "Doru",
     [](Cast& c) {
         // The inclusive bound gives one hit even with a weapon size of 0; a size of 2 gives 3
         // hits of 50.
         const int64_t extra = whole(c.p.get_total_weapon_size());
         for (int64_t i = 0; i <= extra; ++i) c.closest(50.0, "pierce", "Pierce");
     }},
    {"tekton", "",
     [](Cast& c) {
         // The off-hand item comes first and the main weapon is used only when that slot is empty.
         // The binding is a reference, so the upgrade lands on the equipped item itself, at once,
         // and each recital adds to the last.
         std::optional<Item>& w = c.p.weapon_off ? c.p.weapon_off : c.p.weapon_main;
         if (!w) return;
         w->dmg += 3;
         w->arm += 30;
         // Damage is shown at ten times its stored value, which is why dmg + 3 reads as +30 Hit,
         // while arm is shown as stored.
         c.log("[color=#c0c0c0]", "[color=#ff7070]Pallas[/color] upgrades your " + w->name +
                                      " [color=#ff8030]+30 Hit[/color] / [color=#5050ff]+30 Block[/color]" +
                                      " [color=#707070]to " + fmt_num(w->dmg * 10) + " Hit / " + fmt_num(w->arm) +
                                      " Block <- Tekton[/color]");
     }},
    // group 13
    {"oriad", "Oriad", [](Cast& c) { c.heal(c.p.HP_max - c.p.HP); }},
    {"mira", "Teth Mira",
     [](Cast& c) { c.summon("tentacle", 3, true); }},
    {"ogra", "Teth Ogra",
     [](Cast& c) { c.summon("tentacle", 6, true); }},
    // group 14
    {"yahrub", "Yahrub",
     [](Cast& c) {
         // Unlike spera, this does not skip the player, who moves too when listed among the
         // allies.
         for (Unit* u : c.allies()) c.push({.name = "teleport_random", .unit = u->self});
     }},
    {"wizara", "Wizara",
     [](Cast& c) {
         for (Unit* u : c.enemies()) c.push({.name = "teleport_random", .unit = u->self});
     }},
    {"yamur", "Yamur",
     [](Cast& c) {
         // An empty list must return before the roll, as there would be no valid index. The bounds
         // of the roll are inclusive, hence size - 1. The chosen enemy is sent to the player's own
         // tile as it stands now.
         const std::vector<Unit*> foes = c.enemies();
         if (foes.empty()) return;
         Unit* u = foes[static_cast<size_t>(c.s.rng.randi_range(0, static_cast<int64_t>(foes.size()) - 1))];
         c.push({.name = "teleport", .unit = u->self, .tile_target = c.p.residence});
     }},
    // group 15
    {"gula", "Gula",
     [](Cast& c) {
         // A tenth of the player's maximum life sets the amount for the allies as well, whatever
         // their own maximum is.
         const double heal = c.p.HP_max * 0.1;
         c.heal(heal);
         c.heal_allies(heal, 99);
     }},
    {"umam", "Umam", [](Cast& c) { c.summon("mardok"); }},
    {"namkalag", "Nam-Kalag",
     [](Cast& c) {
         for (Unit* u : c.allies()) {
             // Only other allies with the Familiar trait gain. The bonus is half of each one's own
             // damage, taken with no weapon passed: 40 gives +20.
             if (u == &c.p || !u->has_trait("Familiar")) continue;
             c.push({.name = "apply_bonus", .target = u->self, .origin = c.p.self, .amount = u->get_DMG(nullptr) * 0.5,
                     .bonus_type = "damage"});
         }
     }},
    // group 16
    {"bahu", "Bahu",
     [](Cast& c) {
         c.add_buff("Refraction", 5);
         c.heal(50.0);
     }},
    {"chundu", "Chundu",
     [](Cast& c) {
         // Only buffs the player has put on themselves count. A new copy with half the remaining
         // duration is added beside the old one, so a buff of 8 brings one of 4. The lookup goes
         // by title, so a title missing from the buff table is skipped with a warning.
         const std::vector<Buff> held = c.p.Buffs;
         for (const Buff& b : held)
             if (b.source == c.p.self) c.add_buff(b.title, whole(static_cast<double>(b.duration) * 0.5));
     }},
    {"gongu", "Gongu",
     [](Cast& c) {
         // Every buff counts here, harmful ones too. Durations of 10 and 15 give 2525 damage.
         double sum = 0;
         for (const Buff& b : c.p.Buffs) sum += static_cast<double>(b.duration);
         c.path_to_furthest(2500.0 + sum, "poison", "YuPoison");
     }},
    // group 17
    {"eranya", "Eranya",
     [](Cast& c) { c.summon("TealPrisma", 2); }},
    {"omranya", "Omranya",
     [](Cast& c) { c.summon("TopazPrisma", 4); }},
    {"anranya", "Anranya", [](Cast& c) { c.summon("GarnetPrisma"); }},
    // group 18
    {"glyad", "Glyad",
     [](Cast& c) {
         // The player's level, cut to a whole number, becomes the duration on each living enemy.
         for (Unit* u : c.enemies()) c.add_buff("Blind", whole(c.inv.player_level()), u->self);
     }},
    {"goret", "Goret",
     [](Cast& c) {
         for (Unit* u : c.enemies()) c.add_buff("Scorch", whole(c.inv.player_level()), u->self);
     }},
    {"krasota", "Krasota", [](Cast& c) { c.on_target(c.p.self, 1000.0, "fire", "Flame"); }},
    // group 19
    {"eird", "Du' Eird",
     [](Cast& c) {
         // The Corrosion falls on the player. Only when no living enemy is left does the psychic
         // damage strike the player as well, under the message "Eiqab".
         c.add_buff("Corrosion", 20);
         if (c.enemies().empty()) c.on_target(c.p.self, 300.0, "psychic", "Psychic", "Eiqab");
     }},
    {"eiqab", "Eiqab",
     [](Cast& c) {
         // Corrosion is tested now, at the recital, so one still waiting in the queue does not
         // count.
         for (Unit* u : c.enemies())
             if (u->has_buff("Corrosion")) c.on_target(u->self, 200.0, "psychic", "Psychic");
     }},
    {"muejab", "Muejab", [](Cast& c) { c.targets_range(0.25 * c.p.HP_max, "psychic", "Psychic", 99, 1); }},
    // group 20
    {"auzom", "Ag' Auzom",
     [](Cast& c) {
         // Two records of one target each; the astral one, pushed later, runs first.
         c.path_to_targets(100.0, "lightning", "Zap", 1, 99);
         c.path_to_targets(100.0, "astral", "Astral", 1, 99);
     }},
    {"ragna", "Ag' Ragna",
     [](Cast& c) {
         c.tiles_in_range(500.0, "ice", "Ice", 1);
         c.tiles_in_range(500.0, "fire", "Flame", 1);
     }},
    {"agara", "",
     [](Cast& c) {
         // Both other invocations gain at most one charge, capped at their maximum: 1.5 of 2
         // becomes 2. One that is missing or full is passed over without a log line.
         for (const auto& [key, line] : {std::pair{"auzom", "Ag' Auzom +1 Ag' Agara"},
                                         std::pair{"ragna", "Ag' Ragna +1 Ag' Agara"}}) {
             Invoke* v = c.inv.find(key);
             if (!v || !(v->use < v->use_max)) continue;
             v->use = std::min(v->use + 1, v->use_max);
             c.log("[color=#707070]", line);
         }
     }},
    // group 21
    {"enq", "Enq",
     [](Cast& c) {
         // Each living enemy adds a heal record of its own, so 5 enemies give five heals of 10 and
         // not one of 50.
         const size_t n = c.enemies().size();
         for (size_t i = 0; i < n; ++i) c.heal(10.0);
     }},
    {"cheren", "Cheren",
     [](Cast& c) {
         // Maximum and current life rise together and at once, so the missing life stays the same.
         // The damage below is only queued and meets the raised values.
         c.p.HP_max += 20;
         c.p.HP += 20;
         c.log("[color=#a0c0c0]", "O mighty [color=#80af00]Takhal[/color]! [color=#707070]+20 life[/color]");
         // Without settings the cycle counts as 1 and brings no bonus. Cycle 3 adds whole(2 * 3) =
         // 6 more life.
         const double cycle = c.s.settings ? c.s.settings->get_real("cycle_current") : 1;
         if (cycle > 1) {
             const int64_t bonus = whole(2.0 * cycle);
             c.p.HP_max += static_cast<double>(bonus);
             c.p.HP += static_cast<double>(bonus);
             c.log("[color=#ff5050]", "You are invigorated by the cycle...[color=#707070] +" + std::to_string(bonus) +
                                          " life[/color]");
         }
         // The player takes 100 for each living enemy, in one record; with no enemies it goes out
         // with damage 0.
         c.on_target(c.p.self, 100.0 * static_cast<double>(c.enemies().size()), "death", "Curse");
     }},
    {"khairkhan", "Khairkhan",
     [](Cast& c) {
         // The player is the target: 50 poison for each living enemy, as separate hits.
         const size_t n = c.enemies().size();
         for (size_t i = 0; i < n; ++i) c.on_target(c.p.self, 50, "poison", "PoisonHit");
     }},
    // group 22
    {"prakara", "Prakara",
     [](Cast& c) {
         // Missing life counts as at least 1, so the effect works at full life too. With 2 charges
         // left and 30 life missing, both records carry 3 * 30 = 90. The charges are read first
         // and emptied last.
         const double lost = std::max(1.0, c.p.HP_max - c.p.HP);
         const double dmg = (c.charges("prakara") + 1) * lost;
         c.tiles_in_range(dmg, "poison", "PoisonHit", 4);
         c.tiles_in_range(dmg, "blood", "Blood", 4);
         c.empty("prakara");
     }},
    {"ksudha", "Ksudha",
     [](Cast& c) {
         // The charges of prakara are only read, so it keeps them for its own recital. With none
         // held there is no heal record.
         const double held = c.charges("prakara");
         if (held > 0) c.heal(20.0 * held);
     }},
    {"rogoga", "Rogoga",
     [](Cast& c) {
         // The charges held by prakara become the duration of both buffs and are not spent; with
         // none held nothing is pushed.
         const double held = c.charges("prakara");
         if (!(held > 0)) return;
         for (Unit* u : c.enemies()) {
             c.add_buff("Sickness", whole(held), u->self);
             c.add_buff("Bleed", whole(held), u->self);
         }
     }},
    // group 23
    {"isfet", "Pha Isfet",
     [](Cast& c) {
         // The player takes the same damage as the area: a strength of 10 gives 150 to both. The
         // area record is pushed last, so it runs before the player is hit.
         const double dmg = 15.0 * c.p.get_total_STR();
         c.on_target(c.p.self, dmg, "astral", "AFlame");
         c.tiles_in_range(dmg, "astral", "AFlame", 2);
     }},
    {"hetep", "Pha Hetep", [](Cast& c) { c.remove_if([](const Buff& b) { return b.harmful; }); }},
    {"neheb", "Pha Neheb",
     [](Cast& c) {
         // The hit on the player is pushed first so that it runs after those on the enemies. It is
         // sent even when no enemy is left.
         const double dmg = 30.0 * c.p.get_total_STR();
         c.on_target(c.p.self, dmg, "astral", "AFlame");
         for (Unit* u : c.enemies()) c.on_target(u->self, dmg, "astral", "AFlame");
         c.empty("neheb");
     }},
};

}  // namespace

const std::vector<std::string>& invoke_effect_keys() {
    // The list is built on the first call and kept, so the returned reference stays valid for the
    // rest of the program.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const Row& r : kRows) out.emplace_back(r.key);
        return out;
    }();
    return keys;
}

// The loop does not stop at a match, so if a key stood in two rows the later one would win. Keys
// therefore have to be unique.
bool run_invoke_effect(Invocations& invokes, const std::string& key) {
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (key == r.key) row = &r;
    if (!row) return false;
    Unit* p = invokes.player_unit();
    if (!p) {
        // A known key returns true even though nothing ran; false is kept for keys without a row.
        invokes.services().console.warn("invokes: '" + key + "' recited with no player on the board; no effect");
        return true;
    }
    Services& s = invokes.services();
    Cast c{invokes, s, *p, s.current ? s.current->level() : nullptr, row->tag};
    row->run(c);
    return true;
}

}  // namespace quelm
