/*
 * Turns a unit-type record into a working figure and keeps it current. load_type copies the
 * record's numbers into fields, update_traits rebuilds the trait set from the abilities, and
 * update runs that rebuild before the death check. Most statistics are worked out at each call as
 * field plus stat modifier, with a floor of 1. Both ways of placing a unit list it in the level
 * first, because die ignores a unit found in neither list.
 */
#include "board/enemy.h"

#include <algorithm>
#include <utility>

#include "board/player.h"
#include "core/level.h"
#include "core/title_ids.h"

namespace quelm {

namespace {

double at(const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; }

void join(std::vector<UnitRef>& list, UnitRef u) {
    if (std::find(list.begin(), list.end(), u) == list.end()) list.push_back(u);
}

}  // namespace

Enemy::Enemy(UnitWorld& w, UnitType type) : world(&w), type_record(std::move(type)) {
    model_ = UnitModel::enemy;
    // Decides which list the unit joins and whether it gets a cycle, so an ally has to be
    // relabelled before initiate or initiate_summoned.
    object_type = "enemy";
    HP = HP_max = 50.0;
    STR = DEX = WIL = 5.0;
    SPEED = 4.0;
    ARM = 10.0;
    range_attack = 2;
    tick = 1.0;
    hands_used = 1;
}

Player* Enemy::player() const {
    Level* lv = world->level();
    return lv ? as_player(lv->get(lv->player())) : nullptr;
}

double Enemy::m(const std::string& label) const {
    UnitStatEnv env;
    env.level = world->level();
    return world->stat_mod(*this, label, env);
}

void Enemy::initiate() {
    if (Level* lv = world->level()) join(object_type == "ally" ? lv->Allies : lv->Enemies, self);
    load_type();
    update();
    world->spawn(*this, object_type);
    update();
}

// Raises no spawn event, and the death check waits for the closing update, after the gains are
// applied.
void Enemy::initiate_summoned() {
    if (Level* lv = world->level()) join(object_type == "ally" ? lv->Allies : lv->Enemies, self);
    load_type();
    update_traits();
    apply_inheritances(add_bonuses());
    update();
}

void Enemy::load_type() {
    const UnitType& t = type_record;  // already this unit's own copy
    HP = HP_max = t.hp;
    SPEED = t.speed;
    if (t.speedmin) speedmin = *t.speedmin;
    ARM = t.arm;
    range_attack = static_cast<int>(t.range_attack);
    projectile_art = t.proj_art == "none" ? "" : t.proj_art;
    DMG_type = t.dmgtype;
    dodge = at(t.dodge, 0);
    deflect = at(t.deflect, 0);
    deflect_sides = at(t.deflect, 1);
    deflect_strength = at(t.deflect, 2);
    accuracy = at(t.accuracy, 0);
    damage = at(t.damage, 0);
    sprite_corpse = t.sprite_corpse;
    // A kind without a list gets none; an ally's list stays empty.
    cycle = object_type == "enemy" ? t.cycle : std::vector<std::string>{};
    abilities.clear();
    for (const std::string& key : t.abilities) {
        if (key == "none") continue;
        const Trait* rec = world->generic_trait(key);
        if (!rec) {
            world->console("unit " + t.title + ": ability " + key + " is not a generic trait; skipped");
            continue;
        }
        abilities[rec->title] = *rec;
    }
    taunt = t.taunt;
    spritescreen = t.sprite;
}

void Enemy::update_traits() {
    // Rebuilt only when the abilities (or the built set itself) were touched since.
    if (abilities.stamp() == traits_from_ && trait_memory.stamp() == traits_built_) return;
    trait_memory.clear();
    for (const auto& [title, trait] : std::as_const(abilities)) {
        if (title == "none") continue;
        const Trait* rec = world->generic_trait(title);
        trait_memory[title] = rec ? *rec : trait;
    }
    // Taken after the rebuild because filling trait_memory moves its stamp; an earlier reading
    // would make the next call rebuild again.
    traits_from_ = abilities.stamp();
    traits_built_ = trait_memory.stamp();
}

void Enemy::update() {
    ++revision;
    update_traits();
    world->just_erase(*this);
    update_damage();
    // Asked after every engine step of every unit: by the title's number, one probe.
    static const TitleId kStationary = TitleId::of("stationary");
    if (get_traits().contains(kStationary)) is_stationary = true;
}

void Enemy::update_damage() {
    // Any HP below 1 is death: 0.6 left kills, exactly 1 survives.
    if (HP < 1) die();
}

void Enemy::die() {
    Level* lv = world->level();
    // update comes here each time HP is below 1, so this test is what stops further death events
    // once the unit has left the lists.
    if (!lv || !(lv->in_enemies(self) || lv->in_allies(self))) return;
    world->on_death(*this, lv->get(event_killer));
}

void Enemy::buffs_tick() {
    for (UnitEffect& e : Effects) e.temp = true;
    Effects.clear();
    // Spent buffs go before the countdown, so a buff still gets its check at 0: with duration 2 it
    // is checked at 1, then at 0, and removed on the third tick.
    Buffs.erase(std::remove_if(Buffs.begin(), Buffs.end(), [](const Buff& b) { return b.duration <= 0; }), Buffs.end());
    for (size_t i = 0; i < Buffs.size(); ++i) {
        Buffs[i].duration -= 1;
        // buff_check receives the whole unit and may change Buffs, so it gets a copy, and the loop
        // goes by index.
        const Buff copy = Buffs[i];
        world->buff_check(*this, copy);
    }
}

bool Enemy::check_next_turn() const {
    Player* p = player();
    if (!p) return false;
    // Compares the time each needs to reach 100: at tick 60 and speed 4 the enemy needs 10, the
    // player at tick 40 and speed 5 needs 12, so the enemy is next. A tie goes to the player.
    return (100 - tick) / get_SPEED() < (100 - p->tick) / p->get_SPEED();
}

bool Enemy::has_turn(double player_speed) {
    if (player_speed <= 0) player_speed = 1;
    // Saves up fractions of a turn: speed 4 against 10 adds 0.4 a call, so the third call reaches
    // 1.2, grants a turn and keeps 0.2. The cap allows one turn a call at most.
    Turns += std::min(1.0, get_SPEED() / player_speed);
    if (Turns >= 1.0) {
        Turns -= 1.0;
        return true;
    }
    return false;
}

// Statistics

double Enemy::get_SPEED() const {
    double v = SPEED + m("speed");
    if (v < speedmin) v = speedmin;
    if (has_buff("Paralysis")) v = speedmin;
    return std::max(1.0, v);
}

double Enemy::get_ACC(const Item*) const { return std::max(1.0, accuracy + m("attack")); }
double Enemy::get_DMG(const Item*) const { return std::max(1.0, damage + m("damage")); }
double Enemy::get_DEF() const { return std::max(1.0, dodge + m("dodge")); }

// The floor applies after the multiplication, so a dodge sum of 0 gives 1 here, not ten times the
// floored get_DEF.
double Enemy::get_DEF_total() const {
    double t = (dodge + m("dodge")) * 10;
    if (has_buff("Paralysis")) t = 1;
    return std::max(1.0, t);
}

double Enemy::get_ARM() const { return std::max(1.0, ARM + m("armor")); }
double Enemy::get_block() const { return std::max(1.0, deflect + m("defense")); }
double Enemy::get_block_strength() const { return std::max(1.0, deflect_strength + m("block")); }

// A label the type lacks counts as 0. Plague takes its remaining duration off a positive
// resistance, never below 0, and the clamp comes last: 95 with Plague at 3 gives 92, then 90.
double Enemy::get_resist(const std::string& label) const {
    auto it = type_record.resist.find(label);
    double v = it == type_record.resist.end() ? 0.0 : it->second;
    for (const Buff& b : Buffs)
        if (b.name == "Plague" && v > 0) v = std::max(0.0, v - static_cast<double>(b.duration));
    return std::clamp(v, -100.0, 90.0);
}

}  // namespace quelm
