#pragma once
// The player's character on the board. A new one is made for every level from the
// character sheet (load_from), placed, started (initiate) and, when the level is left,
// written back (write_to). It holds its own copies of the sheet's lists and items while
// on the level; the sheet is the truth between levels.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/unit_world.h"
#include "core/sheet.h"
#include "core/unit.h"
#include "platform/json_util.h"

namespace quelm {

// The four attribute gains of a glory level.
// Life is the level-up window's mouse-only "+50 life" control: no attribute, no message.
enum class LevelGain { Strength = 1, Dexterity = 2, Willpower = 3, Vigor = 4, Life = 5 };

class Player : public Unit, public ISheetSource {
public:
    explicit Player(UnitWorld& world);

    // PlayerSheet::update(player) lands here at "new_level".
    void write_sheet(PlayerSheet& sheet) const override { write_to(sheet); }

    UnitWorld* world;

    // From the character sheet.
    double POINTS = 0, POINTS_TRAITS = 0;
    std::vector<std::string> TRAITS_UNLOCKED, ELEMENTS;
    double xp = 0, xp_needed = 5;
    int level = 1;
    std::string title_name, title_class, title_race;
    TraitMap abilities;            // key -> learned trait; the key "none" is ignored
    std::vector<Invoke> invokes;   // the god's invocations, in the god's order
    Json RACE = Json::object();    // the culture record (its resist_ fields count)
    Json god = Json::object();     // `name` shown in texts, `title` names its animation
    std::vector<Item> bag;
    std::optional<Item> armor_head, armor_chest, armor_hands, armor_legs;

    // Own state.
    bool has_died = false;
    bool really_dead = false;
    int interventions = 0;
    UnitRef target_enemy;
    std::vector<UnitRef> targets;
    std::vector<Item> equipment;   // main, off, head, chest, legs, hands
    TraitMap traits_duplicate;     // item traits granted by two or more equipped items
    int pending_level_choices = 0; // glory levels whose gain waits for the choice screen
    bool hidden = false;           // the view stops drawing the figure (the run ended in death)

    // The sheet, in and out. `Sheet` is the character sheet (or anything with its fields).
    template <class Sheet>
    void load_from(Sheet& s);
    template <class Sheet>
    void write_to(Sheet& s) const;
    // Adds every score counter the record lacks; existing values stay.
    static void ensure_score_counters(Json& score_data);

    // Lifecycle. Without the entry rules nothing starts the engine: the caller does.
    void initiate(bool entry_rules = true);
    void update() override;
    std::vector<Item>* carried() override { return &bag; }
    void update_traits() override;
    void update_damage() override;
    void die() override;
    bool is_dead() const override;
    void buffs_tick() override;

    // Glory.
    void gain_xp(double amount);
    void check_level();
    void level_up() override;
    // The choice screen's answer (auto_level 0): applies the gain and releases the engine.
    void choose_level_gain(LevelGain gain);
    // One attribute gain with its life and lines, outside a glory level.
    void gain_attribute(LevelGain gain) { apply_gain(gain); }
    void death_popup(const std::string& type);
    // Glory a run earns at its end.
    static int glory_for_death(int glory_level, bool dust, int floor);

    // Targeting and glow.
    void update_targeted(bool advance);
    void check_inv_glow();

    // Lookups.
    std::optional<Item> get_item_from_label(const std::string& label) const;
    std::vector<Item> get_tint_items() const;
    std::string get_race() const { return title_race; }
    std::string get_class() const { return title_class; }
    int get_charged_invokes() const;
    double get_summon_limit() const;
    Invoke* find_invoke(const std::string& title);
    const Invoke* find_invoke(const std::string& title) const;

    // Identity.
    std::string get_name() const override { return title_name; }
    std::string get_name_color() const override { return title_name; }
    std::string get_killer_name() const override { return "[color=#ff0000]mistake[/color]"; }

    // Statistics.
    double get_total_STR() const override { return STR; }
    double get_total_DEX() const override { return DEX; }
    double get_total_WIL() const override { return WIL; }
    double get_total_weight() const override;
    double get_total_inflex() const override;
    double get_total_weapon_size() const override;
    double get_weapon_size_penalty() const;
    int get_hands_used() const override;
    double get_aoe(const Item* weapon) const override;
    std::vector<Item> get_armor_list() const override;
    size_t armor_count() const override;
    bool wears_armor_at(std::string_view position) const override;
    int get_range_attack(const Item* weapon) const override;
    std::string get_projectile_art(const Item* weapon) const override;
    double get_ACC(const Item* weapon) const override;
    double get_ACC_sides(const Item* weapon) const override;
    double get_ACC_total(const Item* weapon) const override;
    double get_DMG(const Item* weapon) const override;
    double get_DMG_sides(const Item* weapon) const override;
    double get_DMG_max(const Item* weapon) const override;
    double get_DMG_total(const Item* weapon) const override;
    std::string get_DMG_type(const Item* weapon) const override;
    double get_DEF() const override;
    double get_DEF_sides() const override { return 10; }
    double get_DEF_total() const override;
    double get_ARM() const override;
    double get_block() const override;
    double get_block_sides() const override;
    double get_block_chance() const override;
    double get_block_strength() const override;
    double get_resist(const std::string& label) const override;
    double get_SPEED_min() const;
    double get_SPEED() const override;

    const Item* main() const { return weapon_main ? &*weapon_main : nullptr; }
    const Item* off() const { return weapon_off ? &*weapon_off : nullptr; }

    bool no_chest() const { return !armor_chest.has_value(); }
    // The armour slots in the order of get_armor_list (chest, legs, head, hands); null when empty.
    std::array<const Item*, 4> worn() const {
        auto at = [](const std::optional<Item>& slot) { return slot ? &*slot : nullptr; };
        return {at(armor_chest), at(armor_legs), at(armor_head), at(armor_hands)};
    }

private:
    double M(const std::string& label) const;
    // A getter's step through the trait entries' places (see core/stat_mods.h).
    double S(Stat step, double value, double t = 0, std::string_view label = {}) const;
    UnitStatEnv stat_env() const;
    // While update() works out the figures, every getter reads the environment it built once.
    struct HeldEnv {
        const UnitStatEnv*& slot;
        HeldEnv(const UnitStatEnv*& s, const UnitStatEnv& env) : slot(s) { slot = &env; }
        ~HeldEnv() { slot = nullptr; }
        HeldEnv(const HeldEnv&) = delete;
        HeldEnv& operator=(const HeldEnv&) = delete;
    };
    mutable const UnitStatEnv* held_env_ = nullptr;
    double trait_level(std::string_view title) const;  // 0 without the trait
    bool intervene();  // true when a divine intervention saved the player
    void apply_gain(LevelGain gain);
    int paused_for_choice_ = 0;

    // What the traits were last built from: the maps' stamps and what of each worn item
    // the build reads. The build runs again only when one of them moved.
    struct WornKey {
        bool worn = false;
        uint64_t uid = 0;
        std::string title, name;
        std::vector<std::string> abilities;
    };
    bool traits_current() const;
    void remember_traits_built();
    uint64_t traits_from_ = 0, traits_built_ = 0, duplicates_built_ = 0;
    std::array<WornKey, 6> worn_built_{};

    // What the views show of the player, as of the last raise of `revision`.
    struct Shown {
        std::vector<double> figures;
        std::vector<std::string> words;  // titles, elements, invocations, buffs, items
        size_t god_name_at = 0;          // where the god's `name` sat in its record at the last fill
        bool operator==(const Shown&) const = default;
    };
    // Brings `out` to what the views would show now; true when anything in it differed.
    bool shown_now(Shown& out) const;
    std::optional<Shown> shown_;
    // What TRAITS_UNLOCKED was when every learned key was last found in it, and the stamp
    // of the learned traits then.
    uint64_t unlocked_from_ = 0;
    std::vector<std::string> unlocked_seen_;
};

template <class Sheet>
void Player::load_from(Sheet& s) {
    POINTS = s.POINTS;
    POINTS_TRAITS = s.POINTS_TRAITS;
    TRAITS_UNLOCKED = s.TRAITS_UNLOCKED;
    ELEMENTS = s.ELEMENTS;
    HP = s.HP;
    HP_max = s.HP_max;
    STR = s.STR;
    DEX = s.DEX;
    WIL = s.WIL;
    SPEED = s.SPEED;
    xp = s.xp;
    xp_needed = s.xp_needed;
    level = static_cast<int>(s.level);
    title_name = s.title_name;
    title_class = s.title_class;
    title_race = s.title_race;
    abilities = s.abilities;
    invokes = s.invokes;
    RACE = s.RACE.is_object() ? s.RACE : Json::object();
    god = s.God.is_object() ? s.God : Json::object();
    bag = s.bag;
    weapon_main = s.weapon_main;
    weapon_off = s.weapon_off;
    armor_head = s.armor_head;
    armor_chest = s.armor_chest;
    armor_hands = s.armor_hands;
    armor_legs = s.armor_legs;
    spritescreen = s.sprite_skin;
    ensure_score_counters(s.score_data);
}

template <class Sheet>
void Player::write_to(Sheet& s) const {
    s.POINTS = POINTS;
    s.POINTS_TRAITS = POINTS_TRAITS;
    s.TRAITS_UNLOCKED = TRAITS_UNLOCKED;
    s.ELEMENTS = ELEMENTS;
    s.HP = HP;
    s.HP_max = HP_max;
    s.STR = STR;
    s.DEX = DEX;
    s.WIL = WIL;
    s.SPEED = SPEED;
    s.xp = xp;
    s.xp_needed = xp_needed;
    s.level = level;
    s.title_name = title_name;
    s.title_class = title_class;
    s.title_race = title_race;
    s.abilities = abilities;
    s.invokes = invokes;
    s.RACE = RACE;
    s.God = god;
    s.bag = bag;
    s.weapon_main = weapon_main;
    s.weapon_off = weapon_off;
    s.armor_head = armor_head;
    s.armor_chest = armor_chest;
    s.armor_hands = armor_hands;
    s.armor_legs = armor_legs;
}

// The unit as the game's player, or null (none, an enemy, a stand-in).
inline Player* as_player(Unit* u) { return u && u->model() == UnitModel::player ? static_cast<Player*>(u) : nullptr; }
inline const Player* as_player(const Unit* u) {
    return u && u->model() == UnitModel::player ? static_cast<const Player*>(u) : nullptr;
}

}  // namespace quelm
