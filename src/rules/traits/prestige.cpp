// The prestige classes a character grows into.
// One entry per title; see the order file for the places of each event.
#include "core/interfaces.h"
#include "rules/traits/families.h"

namespace quelm {

void add_prestige(TraitRegistry& r) {
    r.trait("Acolyte")
        .on<AttackEvent>("Acolyte", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.get_total_WIL(), "psychic", "PsychicDark", h.name()));
        })
        .on<LevelEntryEvent>("Acolyte", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->acolyte_recharge();
        });

    r.trait("Anqarak")
        .on<AttackEvent>("Anqarak", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 2, h.name()));
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 2, h.name()));
        });

    r.trait("Aqliyya")
        .on<AttackEvent>("Aqliyya", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender) && e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, RuleKit::damage_total(e.attacker), 99, 1, h.name()));
        })
        .on<BlockEvent>("Aqliyya", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Aqliyya", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("ArchMagus")
        .on<HitEvent>("ArchMagus", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Meditate", e.attacker, e.attacker, 1, h.name()));
        });

    r.trait("BloodDrinker")
        .on<AttackEvent>("BloodDrinker", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (range_queries::get_range_between_tiles(e.attacker.residence, e.defender.residence) <= 1)
                k.push(k.damage_on(e.defender, &e.attacker, 0.02 * e.defender.HP_max, "blood", "Blood", h.name()));
        })
        .on<DamageEvent>("BloodDrinker, blood", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "blood") k.push(k.heal(e.damage * 0.1, *e.attacker, *e.attacker, h.name()));
        });

    r.trait("Champion")
        .on<BlockEvent>("Champion", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 2, h.name()));
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Champion", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 2, h.name()));
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("Damunja")
        .on<HitEvent>("Damunja", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const auto mine = RuleKit::durations(e.attacker, "Bleed"), theirs = RuleKit::durations(e.defender, "Bleed");
            if (!mine.empty() && !theirs.empty()) {
                const double p = RuleKit::sum(theirs) * RuleKit::sum(mine);
                k.push(k.damage_on(e.defender, &e.attacker, p, "lightning", "Zap", h.name()));
                k.push(k.damage_tiles(e.attacker, p, "lightning", "Zap", 1, h.name()));
            }
            k.push(k.damage_on(e.attacker, &e.attacker, 15, "lightning", "Zap", h.name()));
        })
        .on<DamageEvent>("Damunja", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "lightning") k.push(k.buff_on("Bleed", e.defender, *e.attacker, 5, h.name()));
        });

    r.trait("DeathKnight")
        .on<BlockEvent>("DeathKnight", by::player, [](RuleKit& k, BlockEvent& e, const Held& h) {
            if (!k.in_allies(e.defender)) return;
            Unit& p = *k.player();
            for (int64_t turns : RuleKit::durations(p, "Poise")) k.push(k.buff_on("Doom", e.attacker, p, double(turns), h.name()));
        });

    r.trait("Dianmai")
        .on<HitEvent>("Dianmai", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            for (int64_t dur : RuleKit::durations(e.attacker, "Evasion"))
                k.push(k.damage_on(e.defender, &e.attacker, 10 * double(dur), "pierce", "Pierce", h.name()));
        })
        .on<AttackEvent>("Dianmai", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (RuleKit::bare_fist(e.weapon)) k.push(k.buff_on("Sickness", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("Doomsayer")
        .on<AttackEvent>("Doomsayer", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_area(e.attacker, "Doom", 15, "Doom", 3, k.opposing_list(e.attacker), h.name()));
        });

    r.trait("Elementalist")
        .on<AttackEvent>("Elementalist", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            int count = 0;
            double q = 0;
            for (const auto& [title, tr] : e.attacker.get_traits())
                if (!tr.generic && RuleKit::plain_lower(tr.Name).find("kinesis") != std::string::npos) {
                    ++count;
                    q += tr.Level * tr.cost;
                }
            for (int i = 0; i < count; ++i) k.push(k.hit_with(e.attacker, e.defender, 20 * q, e.weapon, h.name()));
        });

    r.trait("Frenzied")
        .on<AttackEvent>("Frenzied", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Inflame")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.defender, &e.defender, dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.defender, &e.defender, dur, "psychic", "Psychic", h.name()));
            }
        });

    r.trait("FrostKnight")
        .on<AttackEvent>("FrostKnight", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 5, h.name()));
        })
        .on<HitEvent>("FrostKnight", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            for (int64_t dur : RuleKit::durations(e.defender, "Freeze"))
                k.push(k.damage_tiles(e.attacker, e.attacker.get_total_weight() * double(dur), "blunt", "Bash", 2, h.name()));
        });

    r.trait("Gliva")
        .on<AttackEvent>("Gliva", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.enemies().empty()) k.push(k.summon("Mushroom", e.defender, h.name()));
        })
        .on<AttackEvent>("Gliva, the player's", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (!p || k.is_player(e.defender) || !RuleKit::tagged(e.defender, RuleKit::kFungusTag)) return;
            double fungi = 0;
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u) && RuleKit::tagged(*u, RuleKit::kFungusTag)) ++fungi;
            k.push(k.damage_on(e.attacker, p, fungi * p->get_total_WIL(), "psychic", "Psychic", h.name()));
        });

    r.trait("Hazar")
        .on<LevelEntryEvent>("Hazar", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held&) {
            Action a;
            a.name = "change_tileset_in_area";
            a.tile_target = e.unit.residence;
            a.tileset = "acid";
            a.effect_range = 3;
            k.push(a);
        })
        .on<AttackEvent>("Hazar", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            double fed = 0;
            for (UnitRef r : k.enemies()) {
                Unit* u = k.get(r);
                const Tile* t = u ? k.tile_of(*u) : nullptr;
                if (!t || t->tileset != "acid") continue;
                fed += static_cast<double>(RuleKit::turns_of(*u, "Corrosion"));
                k.push(k.buff_on("Corrosion", *u, e.attacker, 5, h.name()));
            }
            if (fed > 0) k.push(k.heal(fed, e.attacker, e.attacker, h.name()));
        });

    r.trait("Kashra")
        .on<AttackEvent>("Kashra", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name != "Inflame") k.push(k.remove(e.attacker, b, h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 3, h.name()));
        })
        .on<ExtraAttackEvent>("Kashra", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < 2; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("Liturgist")
        .on<LevelEntryEvent>("Liturgist", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->liturgist_recharge();
        });

    r.trait("LizardLord")
        .on<LevelEntryEvent>("LizardLord", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            if (k.armour_pieces(e.unit) == 1 && k.is_player(e.unit) && k.s.sheet && k.s.sheet->armor_head)
                k.push(k.buff_on("Lizardform", e.unit, e.unit, 2, h.name()));
        });

    r.trait("Mesmer")
        .on<DodgeEvent>("Mesmer", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 2, h.name()));
        });

    r.trait("PainCleric")
        .on<AttackEvent>("PainCleric", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type == "ally")
                k.push(k.damage_on(e.defender, k.player(), 100, "blood", "Blood", h.name()));
        })
        .on<DamageEvent>("PainCleric, damage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (&a == &e.defender || k.opposing_list(a) != k.opposing_list(e.defender)) return;
            k.push(k.damage_closest(a, 100, "death", "Curse", h.name()));
            k.push(k.buff_some(a, "Doom", 5, "Doom", 1, 99, h.name()));
        });

    r.trait("Samnite")
        .on<AttackEvent>("Samnite", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.take_counter(e.counters, e.defender)) return;
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
            k.push(k.heal(e.defender.get_total_STR(), e.defender, e.defender, h.name()));
        });

    r.trait("Shantih")
        .on<DodgeEvent>("Shantih", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Charge", e.defender, e.defender, 2, h.name()));
        })
        .on<AttackEvent>("Shantih", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 100, "lightning", "Zap", h.name()));
        });

    r.trait("Surtmir")
        .on<AttackEvent>("Surtmir", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Freeze", 5, "Chill", 20, 2, h.name()));
        });

    r.trait("Suwag")
        .on<AttackEvent>("Suwag", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            Held gore = k.held(e.attacker, "GoreCleave");
            const double p = gore && !gore.trait->generic ? gore.level() * gore.trait->cost : 0;
            if (p <= 0) return;
            Action x = k.damage_on(e.defender, &e.attacker, 50 * p, "blood", "Blood", h.name());
            x.name = "magic_damage_tiles_in_line";
            k.push(x);
        });

    r.trait("Topheth")
        .on<AttackEvent>("Topheth, the defender an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.defender, 500, RuleKit::main_weapon(p), h.name()));
        })
        .on<AttackEvent>("Topheth, the attacker an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.attacker, 500, RuleKit::main_weapon(p), h.name()));
        });

    r.trait("UrBeast")
        .on<AttackEvent>("UrBeast", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if ((k.is_player(e.attacker) && k.s.sheet) && k.armour_pieces(e.attacker) == 1 && k.s.sheet->armor_head)
                k.push(k.buff_on("Beastform", e.attacker, e.attacker, 1, h.name()));
        })
        .on<AttackEvent>("UrBeast, counter-attacks", by::defender, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Beastform"))
                for (int64_t i = 0; i < b.duration && k.take_counter(e.counters, e.defender); ++i)
                    k.push(k.attack_adjacent(e.defender, 1, "Beastform"));
        });

    r.trait("Venite")
        .on<HitEvent>("Venite", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.attacker, 100, "poison", "PoisonHit", 3, 3, h.name()));
        })
        .on<ExtraAttackEvent>("Venite", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            if (!e.defender.has_buff("Sickness")) return;
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < 3; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("Windblade")
        .on<LevelEntryEvent>("Windblade", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Windstrike", e.unit, e.unit, 3, h.name()));
        });

    r.trait("WormMonk")
        .on<AttackEvent>("WormMonk", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            k.push(k.summon("Crawler", e.defender, h.name()));
            k.push(k.summon("Crawler", e.defender, h.name()));
        });

    // ---- extra attacks, self-effects, strikes and retaliation ----
    // Each attack recites random prayers, one per empty armour slot; a prayer out of charge
    // is recited all the same.
    r.trait("Ogham")
        .on<ExtraAttackEvent>("Ogham", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held&) {
            if (!k.is_player(e.attacker)) return;
            std::vector<Invoke>* list = k.invokes(e.attacker);
            if (!list) return;
            const double lv = k.player_level(e.attacker);
            for (int i = k.armour_pieces(e.attacker); i < 4; ++i) {
                std::vector<size_t> pool;
                for (size_t j = 0; j < list->size(); ++j)
                    if ((*list)[j].level_required <= lv) pool.push_back(j);
                if (pool.empty()) return;
                Invoke& v = (*list)[pool[static_cast<size_t>(k.roll(0, static_cast<int64_t>(pool.size()) - 1))]];
                if (v.use > 0) v.use = std::max(0.0, v.use - 1);
                const std::string key = v.title;
                if (k.s.invokes) k.s.invokes->cast(key, key);
                list = k.invokes(e.attacker);  // a recital may change the list
                if (!list) return;
            }
        });

    r.trait("Merzot")
        .on<AttackEvent>("Merzot", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.damage_tiles(d, 0.1 * d.HP_max, "blood", "Blood", 2, h.name()));
            k.push(k.damage_tiles(d, 0.1 * d.HP_max, "poison", "PoisonHit", 2, h.name()));
        });

    r.trait("Berserker")
        .on<AttackEvent>("Berserker", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (auto [type, sprite] : {std::pair{"death", "Curse"}, {"blood", "Blood"}, {"ice", "Ice"}})
                k.push(k.damage_self(e.attacker, 15, type, sprite, h.name()));
        })
        .on<DamageEvent>("Berserker, rage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if ((e.type == "blood" || e.type == "death" || e.type == "ice") && RuleKit::distance(a, e.defender) <= 1)
                k.push(k.buff_on("Berserk", a, a, 2, h.name()));
        });

    r.trait("Oozemancer")
        .on<AttackEvent>("Oozemancer", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            (void)e;
            for (UnitRef r : k.allies()) {
                Unit* u = k.get(r);
                if (u && !k.is_player(*u) && u->type() && u->type()->title == "ooze") k.push(k.attack_adjacent(*u, 1, h.name()));
            }
        });

    // Feeds on the enemies standing in acid: each is corroded further, and the holder heals
    // by the corrosion they already carried.
    r.trait("FlameKnight")
        .on<AttackEvent>("FlameKnight", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender)) k.push(k.damage_on(e.defender, &e.attacker, 300, "fire", "Flame", h.name()));
        });

    r.trait("Executioner")
        .on<AttackEvent>("Executioner", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender) || e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_on(e.defender, &e.attacker, 500, "blood", "Blood", h.name()));
            k.push(k.damage_on(e.defender, &e.attacker, 500, "slash", "Slash", h.name()));
        });

    r.trait("MindKnightPrestige")
        .on<AttackEvent>("MindKnightPrestige", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, e.defender.get_total_STR(), h.name()));
        });

    r.trait("Strijela")
        .on<AttackEvent>("Strijela", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_path_furthest(e.attacker, 10 * e.attacker.get_total_DEX(), type,
                                          translate::dmgtype_to_animation(type), h.name()));
        });

    r.trait("Shapeshifter")
        .on<AttackEvent>("Shapeshifter", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (int64_t turns : RuleKit::durations(e.attacker, "Wildform"))
                for (auto [type, sprite] : {std::pair{"lightning", "Zap"}, {"fire", "Flame"}, {"poison", "PoisonHit"}})
                    k.push(k.damage_path_range(e.attacker, 10 * static_cast<double>(turns), type, sprite, 1, 3, "Wildform"));
            k.push(k.buff_on("Wildform", e.attacker, e.attacker, 2, h.name()));
        });

    // ---- damage reactions, splashes, conversions and buffs ----
    r.trait("Ormjarl")
        .on<DamageEvent>("Ormjarl", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type != "lightning") return;
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u)) k.push(k.heal(20, *e.attacker, *u, h.name()));
        });

    r.trait("Mindbreaker")
        .on<DamageEvent>("Mindbreaker", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const Unit& a = *e.attacker;
            if (e.type == "psychic" && a.get_total_weight() <= a.get_total_STR())
                k.push(k.damage_range(a, e.damage * 2, "blood", "Blood", 1, 1, h.name()));
        });

    // Psychic strikes turn into lightning; lightning blinds.
    r.trait("Samsi")
        .on<DamageEvent>("Samsi", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (e.type == "psychic")
                k.push(k.damage_on(e.defender, &a, 10 * a.get_total_DEX(), "lightning", "ZapLight", h.name()));
            if (e.type == "lightning") k.push(k.buff_on("Blind", e.defender, a, 1, h.name()));
        });

    r.trait("Exultite")
        .on<DamageEvent>("Exultite", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (&a != &e.defender && k.opposing_list(a) == k.opposing_list(e.defender))
                k.push(k.buff_on("Inflame", a, a, 2, h.name()));
        });

    for (auto [title, types, buff, on_defender, turns] :
         {std::tuple{"Stormbringer", std::vector<std::string>{"ice"}, "Charge", false, 1.0},
          {"VoidMage", {"death"}, "Freeze", false, 2.0},
          {"Vengati", {"psychic"}, "Sickness", true, 1.0},
          {"Sahasi", {"astral", "slash", "blunt", "pierce"}, "Poise", false, 2.0},
          {"Alizeh", {"lightning", "astral"}, "Charge", false, 1.0},
          {"Pyromaniac", {"fire"}, "Inflame", false, 1.0},
          {"Gothi", {"lightning"}, "Evasion", false, 1.0}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (std::find(types.begin(), types.end(), e.type) == types.end()) return;
            Unit& a = *e.attacker;
            k.push(k.buff_on(buff, on_defender ? e.defender : a, a, turns, h.name()));
        });

    r.trait("Uspori")
        .on<DamageEvent>("Uspori", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.defender.object_type == "enemy" && (e.type == "poison" || e.type == "ice") &&
                RuleKit::within(*e.attacker, e.defender, 2))
                k.push(k.buff_on("Paralysis", e.defender, *e.attacker, 1, h.name()));
        });

    // After a psychic blow close by the holder vanishes to a random tile; astral cleanses its Stasis.
    r.trait("Psychonaut")
        .on<DamageEvent>("Psychonaut, teleport", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "psychic" && RuleKit::distance(*e.attacker, e.defender) <= 3)
                k.push(k.teleport_anywhere(*e.attacker, h.name()));
        })
        .on<DamageEvent>("Psychonaut, cleansing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "astral") k.cleanse(*e.attacker, {"Stasis"}, h.name());
        });

    r.trait("BloodMage")
        .on<DamageEvent>("BloodMage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (&a == &e.defender) k.push(k.buff_area(a, "Bleed", 6, "Bleed", 3, k.opposing_list(a), h.name()));
        });

    r.trait("Horror")
        .on<DamageEvent>("Horror", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.buff_on("Horrorform", e.defender, e.defender, static_cast<double>(whole(e.damage)), h.name()));
        });
}

}  // namespace quelm
