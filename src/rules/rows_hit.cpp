// The rows of a landed hit, a full block, a dodged attack and a floor entered. Each row only queues; the
// queue takes the last record first, so a later row's records take effect earlier.
#include "rules/rows_hit.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "board/level_screen.h"
#include "display/invokes.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/text.h"
#include "rules/rule_kit.h"

namespace quelm {

namespace {

// The durations of the buffs of that name the unit carries now, in the order of its list.
std::vector<int64_t> durations(const Unit& u, const std::string& name) {
    // The values are copied out one per matching buff and not merged, so Bleed 3 beside Bleed 5
    // gives {3, 5} and a caller that loops over them queues two records. A unit without the buff
    // gives an empty list, and such loops then queue nothing.
    std::vector<int64_t> out;
    for (const Buff& b : u.Buffs)
        if (b.name == name) out.push_back(b.duration);
    return out;
}

// An empty list sums to 0, which PsychicRetort relies on: with no Repulsion worn its blow is 1 +
// 0.
double sum(const std::vector<int64_t>& v) {
    double s = 0;
    for (int64_t d : v) s += static_cast<double>(d);
    return s;
}

// Repeat count for the rows that act once per level. A negative level is raised to 0, so their
// loops simply do not run.
int64_t times(const Held& h) { return std::max<int64_t>(0, whole(h.level())); }

// Starts from an ordinary damage_tiles record, then swaps the name and adds the tile, so the blast
// belongs to a place and not to the caster's position. The caster, damage, type and range stay as
// damage_tiles filled them in.
Action tiles_at(const RuleKit& k, const Unit& caster, double damage, const std::string& type,
                const std::string& sprite, int range, TileRef at, const std::string& msg) {
    Action a = k.damage_tiles(caster, damage, type, sprite, range, msg);
    a.name = "magic_damage_tiles_in_area";
    a.target_tile = at;
    return a;
}

// A strike along the tiles toward one unit: "magic_damage_tiles_in_path" or "..._in_line".
Action tiles_toward(const RuleKit& k, const char* how, const Unit& caster, const Unit& target, double damage,
                    const std::string& type, const std::string& sprite, const std::string& msg) {
    // Built as a single-target record so that caster and target are both filled in; only the name
    // differs, and it decides how the strike travels.
    Action a = k.damage_on(target, &caster, damage, type, sprite, msg);
    a.name = how;
    return a;
}

// A hit-row whose holder is the attacker and whose effect is a buff on the defender.
void afflict(RuleTables& t, const char* trait, const char* buff, double duration) {
    // The row outlives this call and keeps the two char pointers, not copies of the text. Pass
    // string literals, or text that lives as long as the tables. The attacker is named as the
    // buff's source, so the buff rows in rows_turn.cpp look up the attacker's traits when they
    // treat the application.
    t.hit.push_back([=](RuleKit& k, Unit& a, Unit& d, const Item*, double) {
        if (Held h = k.held(a, trait)) k.push(k.buff_on(buff, d, a, duration, h.name()));
    });
}

// A hit-row of the attacker's that queues one record built from the holder's trait.
template <class F>
void by_attacker(RuleTables& t, const char* trait, F effect) {
    // The trait is looked up at the moment of the hit, so gaining or losing it needs no change to
    // the tables. As in afflict, the trait pointer is kept by the row and must stay valid.
    t.hit.push_back([=](RuleKit& k, Unit& a, Unit& d, const Item* w, double) {
        if (Held h = k.held(a, trait)) effect(k, a, d, w, h);
    });
}
template <class F>
void by_defender(RuleTables& t, const char* trait, F effect) {
    // Same shape as by_attacker with the trait sought on the struck unit. The effect still
    // receives attacker first and defender second, whoever holds the trait.
    t.hit.push_back([=](RuleKit& k, Unit& a, Unit& d, const Item* w, double) {
        if (Held h = k.held(d, trait)) effect(k, a, d, w, h);
    });
}

// Fills the hit list. Two orders matter here: rows run in the order they are registered, and their
// records take effect in the reverse order. The same reversal holds inside one row, so the last
// push of a body comes first.
void add_hit(RuleTables& t) {
    // A burning unit that is struck loses half its fire; the gold chest keeps it lit.
    t.hit.push_back([](RuleKit& k, Unit&, Unit& d, const Item*, double) {
        if (k.has(d, "chest_gold")) return;
        // The loop walks a copy, so nothing done to the unit's own list while records are made can
        // upset the iteration. The amount is halved in integers: Inflame 7 is reduced by 3, and
        // Inflame 1 by 0.
        const std::vector<Buff> buffs = d.Buffs;
        for (const Buff& b : buffs)
            if (b.name == "Inflame") k.push(k.reduce(d, b, static_cast<double>(b.duration / 2), "Being hit"));
    });
    // The trait is read from the player, while the Bloodrage durations and the healing are the
    // attacker's. Each Bloodrage queues its own heal, so durations 2 and 3 give 10 and 15. An
    // attacker at full life queues nothing.
    t.hit.push_back([](RuleKit& k, Unit& a, Unit&, const Item*, double) {
        Unit* p = k.player();
        if (!p || !k.has(*p, "Humbaba") || a.HP >= a.HP_max) return;
        for (int64_t dur : durations(a, "Bloodrage")) k.push(k.heal(5.0 * double(dur), a, a, "Bloodrage"));
    });
    // Trait and buff share a name but are separate tests: the attacker must hold the trait and
    // also wear the buff. Batform with duration 4 heals 20.
    by_attacker(t, "Batform", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held&) {
        if (a.HP >= a.HP_max) return;
        for (int64_t dur : durations(a, "Batform")) k.push(k.heal(5.0 * double(dur), a, a, "Batform"));
    });
    // The blow grows with the defender's Repulsion: durations 2 and 3 give 1 + 5 = 6, dealt twice.
    // It carries a copy of the weapon that struck, so the queued record does not lean on the
    // caller's pointer; without a weapon the field is emptied.
    by_defender(t, "PsychicRetort", [](RuleKit& k, Unit& a, Unit& d, const Item* w, const Held& h) {
        Action back = k.hit_on(d, a, 1 + sum(durations(d, "Repulsion")), h.name());
        back.weapon = w ? std::optional<Item>(*w) : std::nullopt;
        k.push(back);
        k.push(back);
    });
    // The psychic link: the player answers for its allies and strikes for them.
    t.hit.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*, double) {
        Unit* p = k.player();
        if (!p || p->is_dead()) return;
        Held h = k.held(*p, "Psychomorphism");
        if (!h) return;
        // The player steps in when an ally other than itself is struck by an enemy. The answering
        // blow is worth 15 at any level, and its weapon is cleared so that it counts as unarmed
        // whatever hit_on put there.
        if (k.in_allies(d) && !k.is_player(d) && k.in_enemies(a)) {
            Action back = k.hit_on(a, *p, 15, h.name());
            back.weapon.reset();
            k.push(back);
        }
    });
    t.hit.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*, double) {
        Unit* p = k.player();
        if (!p || p->is_dead()) return;
        Held h = k.held(*p, "Psychomorphism");
        if (!h || !k.in_allies(a) || k.is_player(a) || !k.in_enemies(d)) return;
        // The reverse case, an ally striking an enemy, scales with level: at level 3 the player
        // adds three blows of 15. The weapon is left as hit_on set it, unlike in the row above.
        for (int64_t i = 0; i < times(h); ++i) k.push(k.hit_on(*p, d, 15, h.name()));
    });
    // When this Entangle is applied, the Vinakinesis rule among the buff rows in rows_turn.cpp can
    // add poison damage, provided the player holds the trait and the source is on the allied side.
    afflict(t, "Vinakinesis", "Entangle", 5);
    by_defender(t, "Rampage", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
        for (int64_t i = 0; i < times(h); ++i) k.push(k.attack_adjacent(d, 1, h.name()));
    });
    // Works for bare-handed blows; any other weapon ends the row. Level 2 queues 100 psychic and
    // 100 slash as separate records, and the slash, pushed last, takes effect first.
    by_attacker(t, "Psiblade", [](RuleKit& k, Unit& a, Unit& d, const Item* w, const Held& h) {
        if (!RuleKit::bare_fist(w)) return;
        k.push(k.damage_on(d, &a, 50 * h.level(), "psychic", "Psychic", h.name()));
        k.push(k.damage_on(d, &a, 50 * h.level(), "slash", "Slash", h.name()));
    });
    // Because the last record goes first, the heal comes before the Inflame and the Inflame before
    // the 15 fire damage. Reversing the pushes would make a wounded attacker burn before it is
    // healed.
    by_attacker(t, "UnstableThirst", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_on(a, &a, 15, "fire", "Flame", h.name()));
        k.push(k.buff_on("Inflame", a, a, 2 * h.level(), h.name()));
        k.push(k.heal(h.base() * h.level(), a, a, h.name()));
    });
    by_attacker(t, "AuraManica", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.buff_on("Inflame", a, a, 5, h.name()));
    });
    // Repulsion is pushed after the strike so that it is in place before the psychic damage goes
    // out.
    by_attacker(t, "Psychokinesis", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_path_range(a, 30 * h.level(), "psychic", "Psychic", 1, 5, h.name()));
        k.push(k.buff_on("Repulsion", a, a, 2 * h.level(), h.name()));
    });
    // One blast for each Freeze the defender wears: a total weight of 12 against Freeze 5 gives 60
    // blunt damage. The weight is the attacker's, the Freeze the defender's, and an unfrozen
    // defender triggers nothing.
    by_attacker(t, "FrostKnight", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        for (int64_t dur : durations(d, "Freeze"))
            k.push(k.damage_tiles(a, a.get_total_weight() * double(dur), "blunt", "Bash", 2, h.name()));
    });
    // There is no filter, so harmful buffs are stripped from the defender along with the helpful
    // ones. The copy keeps the loop independent of the unit's list.
    by_attacker(t, "Purge", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held&) {
        const std::vector<Buff> buffs = d.Buffs;
        for (const Buff& b : buffs) k.push(k.remove(d, b, "enemy Purges you"));
    });
    // The lightning needs both sides bleeding and multiplies the two totals: 6 on the defender and
    // 4 on the attacker give 24, once on the defender and once over the tiles. The attacker's own
    // 15 damage is paid in either case and, being pushed last, is paid first.
    by_attacker(t, "Damunja", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        const auto mine = durations(a, "Bleed"), theirs = durations(d, "Bleed");
        if (!mine.empty() && !theirs.empty()) {
            const double p = sum(theirs) * sum(mine);
            k.push(k.damage_on(d, &a, p, "lightning", "Zap", h.name()));
            k.push(k.damage_tiles(a, p, "lightning", "Zap", 1, h.name()));
        }
        k.push(k.damage_on(a, &a, 15, "lightning", "Zap", h.name()));
    });
    by_attacker(t, "Sesha", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_range(a, 20 * a.get_total_DEX(), "astral", "Astral", 30, 2, h.name()));
    });
    // The same trait has a row in add_block, so the defender's block strength turns into fire both
    // when a blow lands and when it is blocked.
    by_defender(t, "FireShield", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
        k.push(k.damage_tiles(d, d.get_block_strength(), "fire", "Flame", 1, h.name()));
    });
    // The defender is named as the source of the Bleed. The buff rows in rows_turn.cpp therefore
    // consult the defender's traits, so a BloodMask worn by the defender lengthens it by 3.
    by_defender(t, "BloodGuard", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Bleed", a, d, d.get_total_DEX(), h.name()));
    });
    by_defender(t, "Acid_Shield", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Corrosion", a, d, d.get_total_STR(), h.name()));
    });
    by_defender(t, "Skiagh", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Inflame", d, d, 10.0 * (4 - k.armour_pieces(d)), h.name()));
    });
    by_defender(t, "ShieldMed", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Meditate", d, d, d.get_total_WIL(), h.name()));
    });
    afflict(t, "Arjana", "Blind", 1);
    // Next to the defender, the plain damage_tiles record of the attacker is used. From farther
    // away the blast is given the defender's tile, because one of range 1 would otherwise not be
    // tied to the target.
    by_attacker(t, "Azar", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        const double dmg = 30 * h.level();
        if (k.adjacent(a, d)) k.push(k.damage_tiles(a, dmg, "fire", "Flame", 1, h.name()));
        else k.push(tiles_at(k, a, dmg, "fire", "Flame", 1, d.residence, h.name()));
    });
    // Distance changes the kind of strike and nothing else: neighbours are struck along a line,
    // distant targets along a path, both for 40 per level.
    by_attacker(t, "Elding", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        const char* how = k.adjacent(a, d) ? "magic_damage_tiles_in_line" : "magic_damage_tiles_in_path";
        k.push(tiles_toward(k, how, a, d, 40 * h.level(), "lightning", "Zap", h.name()));
    });
    // Freeze is pushed last and so is applied before the ice damage. That application also meets
    // the Inuk rule of the buff rows, which adds 35 per level to the target unless it has
    // Parafrost or VoidMage.
    by_attacker(t, "Inuk", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.damage_range(a, 35 * h.level(), "ice", "Ice", 2, 1, h.name()));
        k.push(k.buff_on("Freeze", d, a, 5, h.name()));
    });
    by_attacker(t, "MavetKa", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.damage_on(d, &a, 35 * h.level(), "death", "Curse", h.name()));
    });
    // The level is used directly as the duration: level 3 leaves a Mark of 3.
    by_attacker(t, "Aim", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Mark", d, a, h.level(), h.name()));
    });
    by_attacker(t, "Ikami", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.buff_on("Charge", a, a, h.level(), h.name()));
    });
    by_attacker(t, "ArchMagus", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.buff_on("Meditate", a, a, 1, h.name()));
    });
    // Each Entangle on the defender counts separately: level 2 against a duration of 6 gives 5 x 2
    // x 6 = 60 blood damage. The Chuluma row among the turn rows is one way such an Entangle gets
    // there.
    by_attacker(t, "Chuluma", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        for (int64_t dur : durations(d, "Entangle"))
            k.push(k.damage_on(d, &a, 5 * h.level() * double(dur), "blood", "Blood", h.name()));
    });
    by_attacker(t, "Ara", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_path_range(a, 30 * h.level(), "astral", "Astral", 2, 99, h.name()));
    });
    by_attacker(t, "Venite", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_path_range(a, 100, "poison", "PoisonHit", 3, 3, h.name()));
    });
    // The record is built once and queued twice, so both bolts use the speed the attacker has at
    // the moment of the hit.
    by_attacker(t, "HitZap", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        const Action zap = k.damage_path_range(a, a.get_SPEED(), "lightning", "Zap", 2, 99, h.name());
        k.push(zap);
        k.push(zap);
    });
    // The fire is placed on the defender's tile at any distance, with no separate case for
    // neighbours as in Azar.
    by_attacker(t, "Incinerate", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(tiles_at(k, a, 20, "fire", "Flame", 1, d.residence, h.name()));
    });
    by_attacker(t, "Scourge", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(tiles_at(k, a, 10, "death", "Curse", 2, d.residence, h.name()));
    });
    afflict(t, "PoisonHit", "Sickness", 8);
    afflict(t, "BleedHit", "Bleed", 5);
    afflict(t, "Hemokinesis", "Bleed", 5);
    // Answers only an adjacent attacker. The defender is the caster, and its own weight sets the
    // damage: weight 15 gives 300.
    by_defender(t, "Volkite", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        if (k.adjacent(a, d)) k.push(k.damage_tiles(d, 20 * d.get_total_weight(), "fire", "Flame", 2, h.name()));
    });
    afflict(t, "ChillHit", "Freeze", 8);
    afflict(t, "HitParalysis", "Paralysis", 2);
    afflict(t, "HitBlind", "Blind", 5);
    afflict(t, "BurnHit", "Scorch", 7);
    // Only the first pair spells out its type; the other braces are converted to it, so that one
    // has to stay explicit. Four blasts are queued, and the astral one, being last, takes effect
    // first.
    by_defender(t, "Agara", [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
        for (auto [type, sprite] : {std::pair{"ice", "Ice"}, {"fire", "Flame"}, {"lightning", "Zap"}, {"astral", "Astral"}})
            k.push(k.damage_tiles(d, 30, type, sprite, 2, h.name()));
    });
    // The two attributes are multiplied, not added: DEX 6 and WIL 5 give 30, and a zero in either
    // gives no damage.
    by_attacker(t, "Nartaka", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_range(a, a.get_total_DEX() * a.get_total_WIL(), "lightning", "Zap", 1, 4, h.name()));
    });
    // Only the player has a character level; a unit without one casts nothing.
    by_attacker(t, "Sorcerer", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        const double dmg = 5 * k.player_level(a);
        if (dmg <= 0) return;
        // The damage type follows the main weapon, and the sprite is derived from that type, so
        // the two cannot disagree.
        const std::string type = a.get_DMG_type(RuleKit::main_weapon(a));
        k.push(k.damage_path_range(a, dmg, type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
    });
    by_attacker(t, "Thunderblade", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_path_range(a, 5 * a.get_SPEED(), "lightning", "Zap", 2, 99, h.name()));
    });
    // The new buff is queued, not yet worn: only what the defender carries already counts.
    by_attacker(t, "DoomBlade", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Doom", d, a, 5, h.name()));
        // A defender already under Doom 3 takes 30 over the tiles. On a defender without Doom the
        // first hit only lays the buff, and the blasts start with a later hit.
        for (int64_t dur : durations(d, "Doom"))
            k.push(k.damage_tiles(a, 10 * double(dur), "death", "Curse", 2, h.name()));
    });
    // Reads the attacker's own Evasion: a duration of 4 adds 40 pierce damage. The buff rows grant
    // a holder Evasion for each Sickness it applies, so the two rules feed each other.
    by_attacker(t, "Dianmai", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        for (int64_t dur : durations(a, "Evasion"))
            k.push(k.damage_on(d, &a, 10 * double(dur), "pierce", "Pierce", h.name()));
    });
    // The added Scorch is not counted in this hit's damage. A defender already at Scorch 4 takes
    // 60 slash, and one without Scorch takes none. scythevine does the same with Entangle.
    by_attacker(t, "scythescorch", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Scorch", d, a, 5, h.name()));
        for (int64_t dur : durations(d, "Scorch"))
            k.push(k.damage_on(d, &a, 15 * double(dur), "slash", "Slash", h.name()));
    });
    afflict(t, "EntangleHit", "Entangle", 6);
    afflict(t, "CorrosionHit", "Corrosion", 7);
    afflict(t, "DoomHit", "Doom", 5);
    by_attacker(t, "AstralTechnique", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        k.push(k.damage_range(a, 100 * h.level(), "astral", "Astral", 3, 99, h.name()));
    });
    by_attacker(t, "scythevine", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Entangle", d, a, 5, h.name()));
        for (int64_t dur : durations(d, "Entangle"))
            k.push(k.damage_on(d, &a, 15 * double(dur), "slash", "Slash", h.name()));
    });
    by_attacker(t, "FireHealing", [](RuleKit& k, Unit& a, Unit& d, const Item*, const Held& h) {
        k.push(k.buff_on("Scorch", d, a, 2 * h.level(), h.name()));
    });
    afflict(t, "PoisonPalm", "Sickness", 5);
    // Both traits share one body but get a row each, so an attacker holding both queues two
    // teleports.
    for (const char* trait : {"DisruptionHit", "TransalChakram"})
        by_attacker(t, trait, [](RuleKit& k, Unit&, Unit& d, const Item*, const Held& h) {
            k.push(k.teleport_random(d, h.name()));
        });
    // The tile is drawn now; with none open the teleport is dropped when its turn comes.
    by_attacker(t, "Autoblink", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        Action jump;
        jump.name = "teleport";
        jump.msg = h.name();
        jump.unit = a.self;
        // Engine and hook are both optional. Without them the tile keeps its default value, and
        // the record is still queued.
        if (k.s.engine && k.s.engine->hooks.get_random_open_tile) jump.tile_target = k.s.engine->hooks.get_random_open_tile();
        k.push(jump);
    });
    // The flesh always rises for the enemy, whoever struck.
    by_attacker(t, "SummonDancingFlesh", [](RuleKit& k, Unit& a, Unit&, const Item*, const Held& h) {
        // With no tables loaded, or no such entry in them, there is nothing to raise and the row
        // ends quietly.
        const UnitType* kind = k.s.tables ? k.s.tables->enemy("dancing_flesh") : nullptr;
        if (!kind) return;
        Action rise;
        rise.name = "summon";
        rise.msg = h.name();
        rise.summoner = a.self;
        rise.alliance = "enemy";
        rise.summon_type = *kind;
        k.push(rise);
    });
}

// The block counterpart of by_defender: the trait is sought on the blocking unit. The weapon is
// not passed on, so a block row that needs one must read it from a unit.
template <class F>
void on_block(RuleTables& t, const char* trait, F effect) {
    t.block.push_back([=](RuleKit& k, Unit& a, Unit& d, const Item*, double) {
        if (Held h = k.held(d, trait)) effect(k, a, d, h);
    });
}

// In these rows d is the unit that blocked and a the one whose attack was stopped. The blocker is
// usually the caster or the source, and records again take effect last one first.
void add_block(RuleTables& t) {
    // Only the four named buffs are lifted; whatever else the blocker wears stays on. Several
    // buffs of one name are each removed by their own record.
    on_block(t, "PurifyingDisplay", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        const std::vector<Buff> buffs = d.Buffs;
        for (const Buff& b : buffs)
            if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                k.push(k.remove(d, b, h.name()));
    });
    // The blocker need only stand on the allied side. The trait and the Poise are the player's,
    // and the player is named as the source. Poise 2 and Poise 5 lay two Dooms on the attacker,
    // one of 2 and one of 5.
    t.block.push_back([](RuleKit& k, Unit& a, Unit& d, const Item*, double) {
        Unit* p = k.player();
        if (!p || !k.in_allies(d)) return;
        Held h = k.held(*p, "DeathKnight");
        if (!h) return;
        for (int64_t dur : durations(*p, "Poise")) k.push(k.buff_on("Doom", a, *p, double(dur), h.name()));
    });
    // Needs both hands in use. The strike is a tenth of the off-hand damage and never below 1: a
    // total of 45 gives 4.5, a total of 6 gives 1 and not 0.6. An empty off hand is passed on as a
    // null weapon.
    on_block(t, "Pallas", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        if (d.get_hands_used() != 2) return;
        const double dmg = std::max(1.0, 0.1 * d.get_DMG_total(d.weapon_off ? &*d.weapon_off : nullptr));
        k.push(k.damage_range(d, dmg, "pierce", "Pierce", 2, 2, h.name()));
    });
    on_block(t, "Scutum", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.buff_on("Poise", d, d, 2, h.name()));
    });
    // The attack is pushed after the Poise and so is carried out before it. The dodge row of the
    // same trait queues the same pair.
    on_block(t, "Champion", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.buff_on("Poise", d, d, 2, h.name()));
        k.push(k.attack_adjacent(d, 1, h.name()));
    });
    on_block(t, "Mubarizun", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.attack_adjacent(d, 1, h.name())); });
    on_block(t, "Weirding", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.damage_path_range(d, 75 * h.level(), "astral", "Astral", 1, 4, h.name()));
    });
    // Blocker and attacker swap roles: the blocker is the caster and the attacker the target. The
    // 200 damage does not depend on level.
    on_block(t, "ShieldThrow", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        k.push(tiles_toward(k, "magic_damage_tiles_in_path", d, a, 200, "slash", "Slash", h.name()));
    });
    // Only a neighbouring attacker is struck back; blocking a distant attack gives no reply.
    on_block(t, "Counter", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        if (k.adjacent(a, d)) k.push(k.strike(d, a, h.name()));
    });
    on_block(t, "ShieldMirage", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.summon("psychomorph", d, h.name()));
    });
    on_block(t, "Arjuta", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        k.push(k.buff_on("Freeze", a, d, 3 * h.level(), h.name()));
    });
    on_block(t, "FireShield", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.damage_tiles(d, d.get_block_strength(), "fire", "Flame", 1, h.name()));
    });
    // Duration is three times the blocker's inflex total: 4 gives Meditate 12.
    on_block(t, "chest_blue", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.buff_on("Meditate", d, d, 3 * d.get_total_inflex(), h.name()));
    });
    on_block(t, "BloodGuard", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        k.push(k.buff_on("Bleed", a, d, d.get_total_DEX(), h.name()));
    });
    on_block(t, "Aqliyya", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.attack_adjacent(d, 1, h.name())); });
    on_block(t, "Acid_Shield", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        k.push(k.buff_on("Corrosion", a, d, d.get_total_STR(), h.name()));
    });
    on_block(t, "Skiagh", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        // Less armour means a longer fire: one piece gives 30. Four pieces give 0, and the test
        // then keeps an empty buff out of the queue.
        const double dur = 10.0 * (4 - k.armour_pieces(d));
        if (dur > 0) k.push(k.buff_on("Inflame", d, d, dur, h.name()));
    });
    on_block(t, "ShieldMed", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.buff_on("Meditate", d, d, d.get_total_WIL(), h.name()));
    });
    on_block(t, "Murmillo", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        // Filled in by hand because hit strength, reach and target count are all set here. The
        // weapon stays empty when the blocker has no main weapon. The finished record is queued
        // unchanged once per level.
        Action sweep;
        sweep.name = "hit_targets_range";
        sweep.msg = h.name();
        sweep.attacker = d.self;
        sweep.hit = 50;
        sweep.effect_range = 1;
        sweep.number_of_targets = 1;
        if (const Item* w = RuleKit::main_weapon(d)) sweep.weapon = *w;
        for (int64_t i = 0; i < times(h); ++i) k.push(sweep);
    });
}

template <class F>
void on_dodge(RuleTables& t, const char* trait, F effect) {
    // Dodge rows take one argument fewer than hit and block rows, as no number comes with a dodged
    // attack. The trait is sought on the unit that dodged.
    t.dodge.push_back([=](RuleKit& k, Unit& a, Unit& d, const Item*) {
        if (Held h = k.held(d, trait)) effect(k, a, d, h);
    });
}

// Here d is the unit that evaded the attack and acts, and a is the attacker that missed.
void add_dodge(RuleTables& t) {
    on_dodge(t, "Lunge", [](RuleKit& k, Unit& a, Unit& d, const Held& h) {
        if (!k.adjacent(a, d)) return;
        // Starting the count at the number of armour pieces makes light armour pay: two pieces
        // give three strikes, none give five, and five or more give none. The attacker must be
        // adjacent.
        for (int i = k.armour_pieces(d); i < 5; ++i) k.push(k.strike(d, a, h.name()));
    });
    on_dodge(t, "Assassin", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        for (int64_t i = 0; i < times(h); ++i) k.push(k.attack_adjacent(d, 1, h.name()));
    });
    // One image per level, while the blocking trait ShieldMirage queues a single one at any level.
    on_dodge(t, "MirrorImage", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        for (int64_t i = 0; i < times(h); ++i) k.push(k.summon("psychomorph", d, h.name()));
    });
    on_dodge(t, "Mesmer", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.buff_on("Repulsion", d, d, 2, h.name())); });
    on_dodge(t, "Shantih", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.buff_on("Charge", d, d, 2, h.name())); });
    on_dodge(t, "Aqliyya", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.attack_adjacent(d, 1, h.name())); });
    on_dodge(t, "Champion", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.buff_on("Poise", d, d, 2, h.name()));
        k.push(k.attack_adjacent(d, 1, h.name()));
    });
    on_dodge(t, "Kull", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.buff_on("Evasion", d, d, 3, h.name())); });
    on_dodge(t, "Mubarizun", [](RuleKit& k, Unit&, Unit& d, const Held& h) { k.push(k.attack_adjacent(d, 1, h.name())); });
    // The bolt goes out from the dodging unit and is not aimed at the attacker, unlike the hit row
    // of the same trait, which names its target.
    on_dodge(t, "Elding", [](RuleKit& k, Unit&, Unit& d, const Held& h) {
        k.push(k.damage_path_range(d, 40 * h.level(), "lightning", "Zap", 99, 3, h.name()));
    });
}


// ---- Entering a floor ----

Invocations* tool_invokes(RuleKit& k) { return dynamic_cast<Invocations*>(k.s.invokes); }

// The floor-entry counterpart of the wrappers above: one unit, the one entering, holds the trait
// and receives the effect.
template <class F>
void on_entry(RuleTables& t, const char* trait, F effect) {
    t.level_entry.push_back([=](RuleKit& k, Unit& u) {
        if (Held h = k.held(u, trait)) effect(k, u, h);
    });
}

// Invocations the player's level has reached.
std::vector<const Invoke*> reached(RuleKit& k, Unit& u) {
    // The result points into the player's own list, so it must be used at once and not kept across
    // a change to that list. A missing list gives an empty result.
    std::vector<const Invoke*> out;
    const double lvl = k.player_level(u);
    if (auto* list = k.invokes(u))
        for (const Invoke& i : *list)
            if (i.level_required <= lvl) out.push_back(&i);
    return out;
}

// The entering unit is both target and source, which makes this a self-made buff in the eyes of
// the buff rows.
void entry_buff(RuleTables& t, const char* trait, const char* buff, double duration) {
    on_entry(t, trait, [=](RuleKit& k, Unit& u, const Held& h) { k.push(k.buff_on(buff, u, u, duration, h.name())); });
}

void add_level_entry(RuleTables& t) {
    on_entry(t, "Zealot", [](RuleKit& k, Unit&, const Held&) {
        // tool_invokes gives null when the service is absent or of another class, and the recharge
        // is then skipped. The three other recharge rows below are guarded in the same way.
        if (Invocations* inv = tool_invokes(k)) inv->zealot_recharge();
    });
    on_entry(t, "Apophis", [](RuleKit& k, Unit& u, const Held&) {
        // This row changes the unit at once and queues nothing, so rows registered after it
        // already see the new values. Life and maximum life rise together, which leaves the number
        // of missing points as it was.
        u.STR += 1;
        u.HP_max += 25;
        u.HP += 25;
        k.log("[color=#a0c0c0]", "Praise [color=#700090]Apophis[/color]! Your [color=#ff7050]Strength[/color] rises! "
                                 "[color=#707070]+25 life[/color]");
        // Without settings the cycle counts as 1 and adds nothing. In cycle 3 the extra is 6, so
        // one entry gives 31 life in all.
        const int64_t cycle = k.s.settings ? k.s.settings->get_int("cycle_current") : 1;
        if (cycle > 1) {
            u.HP_max += double(2 * cycle);
            u.HP += double(2 * cycle);
            k.log("[color=#ff5050]",
                  "You are invigorated by the cycle...[color=#707070] +" + std::to_string(2 * cycle) + " life[/color]");
        }
    });
    entry_buff(t, "Templar", "Anoint", 2);
    on_entry(t, "Alhaja", [](RuleKit& k, Unit&, const Held&) {
        if (Invocations* inv = tool_invokes(k)) inv->alhaja_recharge();
    });
    on_entry(t, "Liturgist", [](RuleKit& k, Unit&, const Held&) {
        if (Invocations* inv = tool_invokes(k)) inv->liturgist_recharge();
    });
    on_entry(t, "Acolyte", [](RuleKit& k, Unit&, const Held&) {
        if (Invocations* inv = tool_invokes(k)) inv->acolyte_recharge();
    });
    entry_buff(t, "Ihra", "Protection", 1);
    on_entry(t, "LizardLord", [](RuleKit& k, Unit& u, const Held& h) {
        // A count of one together with a filled head slot means that the single piece is the head
        // piece. The sheet describes the player, hence the is_player test before it is read.
        if (k.armour_pieces(u) == 1 && k.is_player(u) && k.s.sheet && k.s.sheet->armor_head)
            k.push(k.buff_on("Lizardform", u, u, 2, h.name()));
    });
    entry_buff(t, "Windblade", "Windstrike", 3);
    entry_buff(t, "Humbaba", "Bloodrage", 2);
    // Starts at 5 and adds 5 for each reached invocation whose use count is at or above its
    // maximum: two such invocations give Attune 15. Those beyond the player's level are ignored.
    on_entry(t, "Naqui", [](RuleKit& k, Unit& u, const Held& h) {
        double dur = 5;
        for (const Invoke* i : reached(k, u))
            if (i->use >= i->use_max) dur += 5;
        k.push(k.buff_on("Attune", u, u, dur, h.name()));
    });
    on_entry(t, "Sparkform", [](RuleKit& k, Unit& u, const Held& h) {
        k.push(k.buff_on("Sparkform", u, u, h.level() * 10, h.name()));
    });
    // Turns the ground within 3 of the entering unit to acid. The turn row of the same trait lays
    // it again while enemies are present.
    on_entry(t, "Hazar", [](RuleKit& k, Unit& u, const Held&) {
        Action a;
        a.name = "change_tileset_in_area";
        a.tile_target = u.residence;
        a.tileset = "acid";
        a.effect_range = 3;
        k.push(a);
    });
    // The path is laid first, then the start's surroundings.
    on_entry(t, "Ninhurs", [](RuleKit& k, Unit&, const Held&) {
        // Only a LevelScreen knows its start and exit tiles. The row ends if the game is something
        // else or the start is not set. The ground laid here is what the Ninhurs turn row looks
        // for under enemies.
        auto* screen = dynamic_cast<LevelScreen*>(k.s.game);
        if (!screen || screen->tile_start.is_none()) return;
        Action path;
        path.name = "change_tileset_in_path";
        path.tile_start = screen->tile_start;
        path.tile_end = screen->tile_exit;
        path.tileset = "ninhurs";
        Action area;
        area.name = "change_tileset_in_area";
        area.tile_target = screen->tile_start;
        area.tileset = "ninhurs";
        area.effect_range = 1;
        // The area is pushed first precisely because the last record is taken first. Swapping
        // these two pushes would reverse the order in which the ground is laid.
        k.push(area);
        k.push(path);
    });
}

}  // namespace

// Each helper fills a list of its own, so the order of these four calls is free, while the order
// of rows inside each helper is not. Calling this twice on the same tables would register the rows
// twice and double their effects.
void add_hit_rows(RuleTables& t) {
    add_hit(t);
    add_block(t);
    add_dodge(t);
    add_level_entry(t);
}

}  // namespace quelm
