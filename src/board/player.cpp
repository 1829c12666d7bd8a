/*
 * Runs the player's side of the game: worn and learned traits, derived figures, glory levels,
 * death and targeting, with effects on the rest of the game going through the UnitWorld pointer.
 * update() is the hub: it rebuilds traits if their sources moved, recomputes the figures from
 * them, settles death, refreshes targets and raises the revision when something on show changed.
 * Stamps and remembered copies let it skip work, so they must be recorded after the lists they
 * describe are finished. Glory goes from gain_xp through check_level, which queues a "level_up"
 * action, to level_up and apply_gain.
 */
#include "board/player.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "board/unit_common.h"
#include "core/buff_queries.h"
#include "core/text.h"
#include "core/range_queries.h"
#include "core/level.h"
#include "platform/rng.h"

namespace quelm {

namespace {

// A missing key, a value that is not a string and a non-object all give "", so messages can be put
// together without checking first.
std::string json_text(const Json& j, const char* key) {
    if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
    return "";
}


// Every key here is started at 0 by ensure_score_counters, so a key added to the list also turns
// up in a score that was stored without it.
const char* kCounters[] = {"game_turns",         "damage_dealt",     "highest_damage",          "highest_damage_type",
                           "enemies_killed",     "enemies_killed_by_allies", "allies_summoned", "allies_killed",
                           "damage_taken",       "amount_healed",    "times_attack",            "times_pray",
                           "times_stood",        "times_intervention", "highest_stack_effect",
                           "forbidden_places_entered", "towers_entered"};


// The slots in the order the traits are built from them.
template <class P>
auto slots_of(P& p) {
    // The position in this array is also the index into worn_built_, so traits_current and
    // remember_traits_built must both go through it. Being a template, it yields const pointers
    // for a const player.
    return std::array{&p.weapon_main, &p.weapon_off, &p.armor_head, &p.armor_chest, &p.armor_legs, &p.armor_hands};
}

}  // namespace

// Keeps only the address of the world, which therefore has to outlive the player.
Player::Player(UnitWorld& w) : world(&w) {
    model_ = UnitModel::player;
    object_type = "player";
    tick = 100.0;
    range_move = 1;
    taunt = "How could you do this?";
    sprite_corpse = "CorpseRed";
}

// Adds what is missing and leaves existing values alone, so it can be called again on a running
// score. A score that is not an object is replaced whole.
void Player::ensure_score_counters(Json& score) {
    if (!score.is_object()) score = Json::object();
    for (const char* k : kCounters)
        if (!score.contains(k)) score[k] = 0;
    if (!score.contains("highest_stack_effect_label")) score["highest_stack_effect_label"] = "";
    for (const char* k : {"feats", "enemies", "allies"})
        if (!score.contains(k)) score[k] = Json::array();
}

// The pointer leads into the invokes vector, so it is good only until that vector gains or loses
// an entry. Of two invokes with the same title the first is returned.
Invoke* Player::find_invoke(const std::string& title) {
    for (Invoke& v : invokes)
        if (v.title == title) return &v;
    return nullptr;
}

const Invoke* Player::find_invoke(const std::string& title) const {
    for (const Invoke& v : invokes)
        if (v.title == title) return &v;
    return nullptr;
}

// Lifecycle

void Player::initiate(bool entry_rules) {
    if (Level* lv = world->level()) {
        auto& allies = lv->Allies;
        // The player goes to the front of the allies, and only if not listed yet, so a second
        // initiate does not enter them twice.
        if (std::find(allies.begin(), allies.end(), self) == allies.end()) allies.insert(allies.begin(), self);
    }
    check_inv_glow();
    update_traits();
    // Refreshes the texts and cost of learned traits from the world's records; the other fields
    // stay as the player holds them. A key the world does not know keeps its old texts.
    for (auto& [key, trait] : abilities) {
        const Trait* rec = world->any_trait(key);
        if (!rec) continue;
        trait.Name = rec->Name;
        trait.Description = rec->Description;
        trait.cost = rec->cost;
    }
    update();
    if (entry_rules) world->enter_level(*this, residence);
}

// The order matters: traits come before the figures, the figures before the death check, and
// targeting after it because a dead player no longer aims.
void Player::update() {
    if (has_died && HP > 0) HP = 0;
    update_traits();
    bag.erase(std::remove_if(bag.begin(), bag.end(), [](const Item& i) { return i.title.empty(); }), bag.end());
    {
        // The figures read one environment: it is built once for all of them.
        const UnitStatEnv env = stat_env();
        // Declared after env so that it is destroyed first; the held reference never outlives the
        // environment it points to.
        const HeldEnv hold(held_env_, env);
        ACC = get_ACC(main());
        DMG = get_DMG(main());
        range_attack = get_range_attack(main());
        DEF = get_DEF();
        ARM = get_ARM();
        hands_used = get_hands_used();
    }
    // Every learned key is unlocked: nothing to look for while neither list moved since.
    if (abilities.stamp() != unlocked_from_ || TRAITS_UNLOCKED != unlocked_seen_) {
        for (const auto& [key, trait] : std::as_const(abilities))
            if (key != "none" && std::find(TRAITS_UNLOCKED.begin(), TRAITS_UNLOCKED.end(), key) == TRAITS_UNLOCKED.end())
                TRAITS_UNLOCKED.push_back(key);
        // Recorded after the loop, so the copy includes the keys just added and the next update
        // can skip the search.
        unlocked_from_ = abilities.stamp();
        unlocked_seen_ = TRAITS_UNLOCKED;
    }
    world->just_erase(*this);
    update_damage();
    if (!has_died) update_targeted(false);
    // The views redraw the player when its revision moved: only when something they show did.
    const bool first = !shown_;
    if (first) shown_.emplace();
    // shown_now has to stand on the left: it also fills shown_, and with first in front the short
    // circuit would leave the snapshot empty, causing a needless redraw on the next update.
    if (shown_now(*shown_) || first) ++revision;
}

namespace {
// Compares what the views were last shown with what they would show now, element by
// element, writing over only what differs; its vectors keep their room from the last fill.
struct ShownFill {
    // These refer to the vectors of the last snapshot. nf and nw count how far this pass has got,
    // so values are matched by position and must be fed in the same order each time.
    std::vector<double>& figures;
    std::vector<std::string>& words;
    size_t nf = 0, nw = 0;
    bool changed = false;
    void figure(double v) {
        if (nf >= figures.size()) {
            figures.push_back(v);
            // Written as a negated equality, so a NaN, which equals nothing, counts as a change.
            changed = true;
        } else if (!(figures[nf] == v)) {
            figures[nf] = v;
            changed = true;
        }
        ++nf;
    }
    void word(std::string_view w) {
        if (nw >= words.size()) {
            words.emplace_back(w);
            changed = true;
        } else if (words[nw] != w) {
            words[nw].assign(w);
            changed = true;
        }
        ++nw;
    }
    // Call once, after the last value. A pass that ends early has lost entries: with 30 words last
    // time and 28 now, nothing may have differed so far, yet it is a change and the two leftovers
    // are cut.
    bool done() {
        if (nf != figures.size() || nw != words.size()) changed = true;
        figures.resize(nf);
        words.resize(nw);
        return changed;
    }
};

// The text at "name" of a JSON object, or "" (read in place). The key is looked for
// from the start only when it no longer sits where it sat last time.
std::string_view name_in(const Json& j, size_t& at) {
    // The view returned points into the JSON itself, so it must be used before that object
    // changes.
    if (!j.is_object()) return {};
    const auto& fields = j.get_ref<const Json::object_t&>();
    static const std::string kName = "name";
    // The remembered position is only a hint: it is checked against the size and the key before
    // use, since the object may have been replaced since.
    if (at >= fields.size() || (fields.begin() + long(at))->first != kName) {
        const auto it = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == kName; });
        if (it == fields.end()) return {};
        at = static_cast<size_t>(it - fields.begin());
    }
    const Json& v = (fields.begin() + long(at))->second;
    return v.is_string() ? std::string_view(v.get_ref<const std::string&>()) : std::string_view();
}
}  // namespace

// Whatever the views draw has to be fed in here, or a change to it will not move the revision.
bool Player::shown_now(Shown& out) const {
    ShownFill s{out.figures, out.words};
    // The three flags share one figure with weights 1, 2 and 4, so each combination has its own
    // value: died and hidden, but not really dead, gives 1 + 4 = 5.
    for (double v : {HP,
                     HP_max,
                     STR,
                     DEX,
                     WIL,
                     SPEED,
                     ACC,
                     DMG,
                     DEF,
                     ARM,
                     xp,
                     xp_needed,
                     POINTS,
                     POINTS_TRAITS,
                     static_cast<double>(level),
                     static_cast<double>(range_attack),
                     static_cast<double>(range_move),
                     static_cast<double>(hands_used),
                     static_cast<double>(has_died) + 2.0 * really_dead + 4.0 * hidden,
                     static_cast<double>(pending_level_choices),
                     static_cast<double>(trait_memory.stamp()),
                     static_cast<double>(bag.size()),
                     static_cast<double>(invokes.size()),
                     static_cast<double>(Buffs.size())})
        s.figure(v);
    for (const std::string* w : {&title_name, &title_class, &title_race}) s.word(*w);
    s.word(name_in(god, out.god_name_at));
    for (const std::string& e : ELEMENTS) s.word(e);
    for (const Invoke& v : invokes) {
        s.word(v.title);
        s.figure(v.use);
        s.figure(v.use_max);
        s.figure(v.level_required);
    }
    for (const Buff& b : Buffs) {
        s.word(b.name);
        s.figure(static_cast<double>(b.duration));
    }
    for (const auto* slot : slots_of(*this)) {
        // An empty slot still feeds one word and one figure, which keeps the later entries at the
        // same positions.
        s.word(*slot ? std::string_view((*slot)->title) : std::string_view("-"));
        s.figure(*slot && (*slot)->tint ? 1.0 : 0.0);
    }
    for (const Item& it : bag) {
        s.word(it.title);
        s.figure(it.tint ? 1.0 : 0.0);
    }
    return s.done();
}

// Tells whether the last build still holds. The stamps of the two built lists are checked as well
// as that of abilities, so a change made to them from elsewhere also leads to a rebuild.
bool Player::traits_current() const {
    if (abilities.stamp() != traits_from_ || trait_memory.stamp() != traits_built_ ||
        traits_duplicate.stamp() != duplicates_built_)
        return false;
    const auto slots = slots_of(*this);
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::optional<Item>& slot = *slots[i];
        const WornKey& k = worn_built_[i];
        if (slot.has_value() != k.worn) return false;
        // Abilities are compared as well as the uid, so an item altered while worn is noticed
        // although it is still the same item.
        if (slot && (slot->uid != k.uid || slot->title != k.title || slot->name != k.name || slot->abilities != k.abilities))
            return false;
    }
    return true;
}

// Has to run after the lists are complete. Stamps taken earlier would be out of date at once, and
// each update would build everything again.
void Player::remember_traits_built() {
    traits_from_ = abilities.stamp();
    traits_built_ = trait_memory.stamp();
    duplicates_built_ = traits_duplicate.stamp();
    const auto slots = slots_of(*this);
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::optional<Item>& slot = *slots[i];
        WornKey& k = worn_built_[i];
        k.worn = slot.has_value();
        k.uid = slot ? slot->uid : 0;
        k.title = slot ? slot->title : std::string();
        k.name = slot ? slot->name : std::string();
        k.abilities = slot ? slot->abilities : std::vector<std::string>();
    }
}

// Learned traits go in first and worn items after them, both keyed by title, so an item's trait
// replaces a learned one of the same title. The early return makes it cheap to call from every
// update.
void Player::update_traits() {
    if (traits_current()) return;
    trait_memory.clear();
    traits_duplicate.clear();
    for (const auto& [key, trait] : std::as_const(abilities))
        if (key != "none") trait_memory[trait.title] = trait;

    equipment.clear();
    for (const auto* slot : {&weapon_main, &weapon_off, &armor_head, &armor_chest, &armor_legs, &armor_hands})
        if (*slot) equipment.push_back(**slot);

    // Counts items, not keys: a helm listing two abilities with the same title adds 1, while a
    // helm and a sword both granting it make 2 and enter it in traits_duplicate. A learned trait
    // does not count.
    std::map<std::string, int> granted;  // title -> equipped items granting it
    for (const Item& item : equipment) {
        std::set<std::string> from_this_item;
        for (const std::string& key : item.abilities) {
            if (key == "none" || key.empty()) continue;
            const Trait* rec = world->generic_trait(key);
            // An unknown key costs only that one ability; the item's other abilities are still
            // granted.
            if (!rec) {
                world->console("item " + item.title + ": ability " + key + " is not a generic trait; skipped");
                continue;
            }
            Trait copy = *rec;
            // The copy carries the item's name, so the trait shows where it came from and the
            // world's record stays unchanged.
            copy.Name = item.name;
            // The insert must come first: it fails for a title this item already granted, and the
            // count is then not raised.
            if (from_this_item.insert(copy.title).second && ++granted[copy.title] >= 2)
                traits_duplicate[copy.title] = copy;
            trait_memory[copy.title] = copy;
        }
    }
    remember_traits_built();
}

void Player::update_damage() {
    if (HP > 0 || has_died) return;
    RescueTerms terms;
    world->rescue_terms(*this, terms);
    // The permission is tested before intervene, because intervene uses up an invoke and announces
    // the rescue as soon as it finds one.
    if (terms.allowed && intervene()) {
        // Never saved with no life left: a small maximum's share could round down to 0.
        HP = std::max(1.0, whole_part(terms.life_share * HP_max));
        return;
    }
    // Set before die(), so an update triggered while the death is handled returns at the top of
    // this method and the player dies only once.
    has_died = true;
    HP = std::min(HP, 0.0);
    die();
}

// Uses one fully charged invoke within the player's glory level. When none qualifies it returns
// false with nothing spent or shown.
bool Player::intervene() {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < invokes.size(); ++i)
        if (invokes[i].use >= invokes[i].use_max && invokes[i].level_required <= level) candidates.push_back(i);
    if (candidates.empty()) return false;
    // The shuffle makes the pick below random; with no generator the last candidate in list order
    // is taken.
    if (Rng* r = world->rng()) r->shuffle(candidates);
    Invoke& inv = invokes[candidates.back()];
    // Kept for the message, as the charge is set to 0 afterwards.
    const double spent = inv.use;
    const std::string god_name = json_text(god, "name");
    world->add_message("[color=#ff0000]", "[color=#78bca4]Divine intervention[/color]! " + god_name +
                                              " preserves your life!..." + inv.name + "[color=#ff5050] -" +
                                              whole_text(spent) + " charges[/color]" +
                                              "[img]Pev_Sprite/UI/Ankh.png[/img]");
    inv.use = 0;
    const std::string anim = json_text(god, "title");
    for (int i = 0; i < 10; ++i) world->animate_spread(*this, anim);
    world->intervention(*this);
    return true;
}

// With no level, or when event_killer finds no unit, the death is reported with a null killer.
void Player::die() {
    world->console("PLAYER DETECTS DEATH");
    really_dead = true;
    Level* lv = world->level();
    Unit* killer = lv ? lv->get(event_killer) : nullptr;
    world->on_death(*this, killer);
}

// Life of 0.4 already counts as dead here, whether or not has_died has been set.
bool Player::is_dead() const { return has_died || HP < 1.0; }

// Expired buffs are dropped before the rest count down, so a buff at duration 1 falls to 0, is
// still checked this turn, and goes on the next one.
void Player::buffs_tick() {
    for (UnitEffect& e : Effects) e.temp = true;
    Effects.clear();
    std::vector<Buff> kept;
    for (const Buff& b : Buffs) {
        if (b.duration <= 0) {
            if (b.form) world->animate(*this, "Transform");
            continue;
        }
        kept.push_back(b);
    }
    Buffs = std::move(kept);
    for (size_t i = 0; i < Buffs.size(); ++i) {
        Buffs[i].duration -= 1;
        // A copy is handed over and the loop goes by index, so Buffs may change during buff_check
        // without leaving a dangling reference.
        const Buff copy = Buffs[i];
        world->buff_check(*this, copy);
    }
}

// Glory

void Player::gain_xp(double amount) {
    // Phrased this way it turns away a NaN as well as zero and negative amounts.
    if (!(amount > 0)) return;
    amount = world->glory_bonus(amount);
    if (world->testmode()) amount *= 50;
    xp += amount;
    check_level();
}

// Takes one level at a time and keeps the surplus: 250 glory against 100 needed leaves 150, with
// 110 needed next. The second level waits until level_up has finished the first and calls this
// again.
void Player::check_level() {
    if (xp < xp_needed) return;
    xp -= xp_needed;
    level += 1;
    xp_needed += 10;
    world->update_invokes();
    Action a;
    a.name = "level_up";
    a.unit = self;
    world->add_effect(std::move(a));
    world->set_active();
}

void Player::level_up() {
    world->recharge("glory");
    POINTS_TRAITS += 1;
    world->add_message("[color=#ffff00]", "Praise " + json_text(god, "name") + "! Your Glory rises!");
    world->animate(*this, json_text(god, "title"));
    const int mode = world->auto_level();
    // Modes 1 to 4 name a gain directly and 5 draws one, falling back to 1 without a generator.
    // Any other value leaves the choice to the player.
    if (mode >= 1 && mode <= 4) {
        apply_gain(static_cast<LevelGain>(mode));
    } else if (mode == 5) {
        Rng* r = world->rng();
        apply_gain(static_cast<LevelGain>(r ? r->randi_range(1, 4) : 1));
    } else {
        // The choice screen answers later through choose_level_gain; the engine waits for it.
        ++pending_level_choices;
        if (world->level_up_choice) {
            world->pause("level_up");
            // Counted apart from the pending choices, because a level gained while no screen
            // exists waits without pausing, and must not release a pause later.
            ++paused_for_choice_;
            world->level_up_choice->open();
        } else {
            world->console("no level-up choice screen: the gain waits, the game goes on");
        }
    }
    world->levelup(*this);
    update();
    // Picks up surplus glory that already covers another level.
    check_level();
}

// Accepts an answer only while a level is waiting, so a stray or doubled call from the screen
// cannot grant a free gain.
void Player::choose_level_gain(LevelGain gain) {
    if (pending_level_choices <= 0) {
        world->console("level-up choice without a glory level waiting; ignored");
        return;
    }
    --pending_level_choices;
    // The gain is applied before the pause is lifted, so the game resumes with the new figures.
    apply_gain(gain);
    if (paused_for_choice_ > 0) {
        --paused_for_choice_;
        world->unpause("level_up");
    }
}

void Player::apply_gain(LevelGain gain) {
    const double cycle = world->cycle_current();
    // Raises life and its maximum together, and only from above cycle 1. In cycle 3 Strength
    // passes 2 and adds 6, Vigor passes 6 and adds 18.
    auto cycle_bonus = [&](double per_cycle) {
        if (cycle <= 1) return;
        const double bonus = whole_part(per_cycle * cycle);
        HP_max += bonus;
        HP += bonus;
        world->add_message("[color=#ff5050]",
                           "You are invigorated by the cycle...[color=#707070] +" + whole_text(bonus) + " life[/color]");
    };
    switch (gain) {
        case LevelGain::Strength:
            STR += 1;
            HP_max += 25;
            HP += 25;
            world->add_message("[color=#a0c0c0]", "Your [color=#ff7050]Strength[/color] rises! [color=#707070]+25 life[/color]");
            cycle_bonus(2);
            update();
            break;
        case LevelGain::Dexterity:
            DEX += 1;
            world->add_message("[color=#a0c0c0]", "Your [color=#50ff70]Dexterity[/color] rises!");
            update();
            break;
        case LevelGain::Willpower:
            WIL += 1;
            world->add_message("[color=#a0c0c0]", "Your [color=#c050ff]Willpower[/color] rises!");
            update();
            break;
        case LevelGain::Vigor: {
            HP_max += 75;
            HP += 75;
            world->add_message("[color=#a0c0c0]", "Your [color=#ff8080]Vigor[/color] rises! [color=#707070]+75 life[/color]");
            cycle_bonus(6);
            VigorGain more;
            world->vigor_gain(*this, more);
            HP_max += more.life;
            HP += more.life;
            for (const std::string& line : more.lines) world->add_message("[color=#a0c0c0]", line);
            update();
            Action heal;
            heal.name = "heal";
            // Measured after every increase above, so the heal covers the gap that is left: 40 of
            // 100 life becomes 115 of 175 and leaves 60 to heal.
            heal.amount = HP_max - HP;
            heal.healer_unit = heal.healed_unit = self;
            heal.msg = "Vigor!";
            world->add_effect(std::move(heal));
            // Removals are handed over as actions instead of erasing here, since the loop is
            // walking Buffs. Harmful buffs that the player's traits hold on to are skipped.
            for (const Buff& b : Buffs) {
                if (!b.harmful) continue;
                if (buff_queries::kept_by_traits(get_traits(), b.name)) continue;
                Action rm;
                rm.name = "remove_buff";
                rm.target = self;
                rm.buff = b;
                rm.msg = "Vigor!";
                world->add_effect(std::move(rm));
            }
            break;
        }
        case LevelGain::Life:
            HP_max += 50;
            HP += 50;
            update();
            break;
    }
}

// In dust, floors below 6 give 1, and from there half the level rounded down but at least 1: level
// 9 gives 4. Elsewhere level 15 gives 15 and level 16 gives 32.
int Player::glory_for_death(int glory_level, bool dust, int floor) {
    if (dust) return floor < 6 ? 1 : std::max(1, glory_level / 2);
    return glory_level > 15 ? 2 * glory_level : glory_level;
}

void Player::death_popup(const std::string& type) {
    // Makes the ending happen once: a later call, of either type, grants no second glory.
    if (world->game_over()) return;
    world->set_game_over();
    if (Level* lv = world->level()) {
        auto& a = lv->Allies;
        a.erase(std::remove(a.begin(), a.end(), self), a.end());
    }
    const bool dust = world->land() == "dust";
    // Granted before the panel is looked up, so the glory counts even when there is no panel to
    // show.
    world->add_glory(glory_for_death(level, dust, world->floor()));
    if (!world->run_end) {
        world->console("run end without a run-end panel: " + type);
        return;
    }
    if (!dust) world->run_end->erase_saved_run();
    if (type == "death") {
        hidden = true;
        Level* lv = world->level();
        world->run_end->play_screen(lv ? lv->get(event_killer) : nullptr, "death");
    } else {
        world->run_end->play_screen(nullptr, "victory");
    }
}

// Targeting and glow

void Player::update_targeted(bool advance) {
    targets.clear();
    Level* lv = world->level();
    if (!lv || !residence) {
        target_enemy = UnitRef{};
        return;
    }
    const int reach = get_range_attack(main());
    for (UnitRef r : lv->Enemies) {
        const Unit* e = lv->get(r);
        if (!e || e->is_dead() || !e->residence) continue;
        if (range_queries::tile_is_in_range_unblocked(*lv, residence, e->residence, reach)) targets.push_back(r);
    }
    auto at = std::find(targets.begin(), targets.end(), target_enemy);
    if (at == targets.end()) target_enemy = UnitRef{};
    // Wraps around: with targets A, B and C and C selected, the next is A. With no current target,
    // advancing falls through to the closest enemy instead.
    if (advance && target_enemy) {
        ++at;
        target_enemy = at == targets.end() ? targets.front() : *at;
        world->set_hover_unit(target_enemy);
    }
    if (!target_enemy && !targets.empty()) {
        std::vector<TileRef> tiles;
        // Needs no null check, because only units that were found and stand on a tile were put
        // into targets just above.
        for (UnitRef r : targets) tiles.push_back(lv->get(r)->residence);
        const TileRef closest = range_queries::get_closest_tile(residence, tiles);
        for (UnitRef r : targets)
            if (lv->get(r)->residence == closest) target_enemy = r;
    }
}

// One affordable, ready power is enough, so the search stops there. Once the player has two
// elements, only powers of those elements count; before that any element does.
void Player::check_inv_glow() {
    for (const Trait* t : world->all_powers()) {
        if (!t || !t->ready || t->cost > POINTS_TRAITS) continue;
        if (ELEMENTS.size() >= 2 && std::find(ELEMENTS.begin(), ELEMENTS.end(), t->Element) == ELEMENTS.end()) continue;
        world->set_trait_glow();
        return;
    }
}

// Lookups

std::optional<Item> Player::get_item_from_label(const std::string& label) const {
    if (label == "main") return weapon_main;
    if (label == "off") return weapon_off;
    if (label == "head") return armor_head;
    if (label == "hand") return armor_hands;
    if (label == "chest") return armor_chest;
    if (label == "leg") return armor_legs;
    return std::nullopt;
}

std::vector<Item> Player::get_tint_items() const {
    std::vector<Item> out;
    // This order differs from slots_of, so positions in the result cannot be matched with
    // worn_built_.
    for (const auto* slot : {&armor_chest, &armor_hands, &armor_head, &armor_legs, &weapon_main, &weapon_off})
        if (*slot && (*slot)->tint) out.push_back(**slot);
    return out;
}

// The character sheet is the one the level scene passes.
template void Player::load_from<PlayerSheet>(PlayerSheet&);

}  // namespace quelm
