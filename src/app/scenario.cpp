/*
 * Builds a playable level from a JSON fixture and queues single scripted effects on a running one.
 * parse_scenario checks the text's outline; ScenarioBuilder then goes over the fixture twice,
 * first into plans that touch nothing in the game, then for real: settings, world, sheet, level
 * screen, units, buffs, delayed events, effects. The later steps rest on the earlier ones, as ids
 * need units and units need the level. Helpers that read values throw Broken with the path of the
 * bad value, and the public functions turn it into an error text that is empty on success.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/game_app.h"
#include "board/continent.h"
#include "board/enemy.h"
#include "board/level_generator.h"
#include "display/level_screen.h"
#include "board/names.h"
#include "board/player.h"
#include "board/services_unit_world.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/effect_primitives.h"
#include "core/turn_engine.h"
#include "core/action_dispatch.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "menus/creation_screen.h"
#include "menus/save_run.h"
#include "platform/files.h"

namespace quelm {

namespace {

// A fixture that cannot be built: where in it, and what is wrong.
struct Broken {
    std::string what;
};

// A refusal unwinds from here, so nothing after a call runs and callers need no return path. The
// path comes first: "units[2].hp" and "wants a number" read "units[2].hp: wants a number".
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw Broken{where.empty() ? what : where + ": " + what};
}

// Paths grow as the readers descend: key_at("board", "rows") is "board.rows", and index_at on that
// with 3 is "board.rows[3]". At the top level the path is empty and the key stands alone.
std::string key_at(const std::string& where, const std::string& key) { return where.empty() ? key : where + "." + key; }
std::string index_at(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }
std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

const char* kind_text(const Json& j) {
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_boolean()) return "true or false";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

// JSON keeps 3 and 3.5 under different types; a fixture may write either where a number is wanted,
// so all numbers count as one kind.
bool same_kind(const Json& a, const Json& b) { return (a.is_number() && b.is_number()) || a.type() == b.type(); }

const Json* member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Reports the first unlisted key it meets, so a misspelt optional key fails instead of being
// ignored. It also checks that obj is an object, which member would let pass as if every key were
// missing.
void only_keys(const Json& obj, const std::string& where, std::initializer_list<const char*> keys) {
    if (!obj.is_object()) fail(where, "wants an object");
    for (const auto& [k, v] : obj.items())
        if (std::none_of(keys.begin(), keys.end(), [&k](const char* n) { return k == n; }))
            fail(key_at(where, k), "unknown key");
}

const Json& need(const Json& obj, const char* key, const std::string& where) {
    const Json* v = member(obj, key);
    if (!v) fail(where, std::string("wants a \"") + key + "\"");
    return *v;
}

const Json& list_of(const Json& j, const std::string& where) {
    if (!j.is_array()) fail(where, "wants a list");
    return j;
}

std::string text_of(const Json& j, const std::string& where) {
    if (!j.is_string()) fail(where, "wants a text");
    return j.get<std::string>();
}

bool flag_of(const Json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, "wants true or false");
    return j.get<bool>();
}

// With the default lo the second test cannot fail, so the cast of lo in the message never meets an
// infinity.
double real_of(const Json& j, const std::string& where, double lo = -std::numeric_limits<double>::infinity()) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) fail(where, "wants a number");
    const double d = j.get<double>();
    if (d < lo) fail(where, "wants a number of at least " + std::to_string(static_cast<int64_t>(lo)));
    return d;
}

// Accepts any JSON spelling of a whole number from lo to hi: 3 and 3.0 both give 3, while 3.5, "3"
// and true are refused. An upper limit left at its default is worded as "of at least".
int64_t whole_of(const Json& j, const std::string& where, int64_t lo, int64_t hi = std::numeric_limits<int64_t>::max()) {
    const std::string range = hi == std::numeric_limits<int64_t>::max()
                                  ? "of at least " + std::to_string(lo)
                                  : "from " + std::to_string(lo) + " to " + std::to_string(hi);
    bool whole = false;
    int64_t v = 0;
    // Unsigned goes first because is_number_integer is true for unsigned values too; a value above
    // the int64_t maximum would then wrap to a negative one instead of being refused.
    if (j.is_number_unsigned()) {
        whole = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        if (whole) v = static_cast<int64_t>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        whole = true;
        v = j.get<int64_t>();
    } else if (j.is_number_float()) {
        const double d = j.get<double>();
        // Below 9e15 a double still holds each whole number exactly (the limit is 2^53, about
        // 9.007e15), so the cast loses nothing.
        whole = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15;
        if (whole) v = static_cast<int64_t>(d);
    }
    if (!whole || v < lo || v > hi) fail(where, "wants a whole number " + range);
    return v;
}

struct Spot {
    int x = 0, y = 0;
};

std::string spot_text(Spot p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Both coordinates count from 0, so the last legal tile is [kLevelWidth - 1, kLevelHeight - 1].
// Later code indexes the board with them and relies on this check.
Spot spot_of(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) fail(where, "wants a tile [x, y]");
    return Spot{static_cast<int>(whole_of(j[0], index_at(where, 0), 0, kLevelWidth - 1)),
                static_cast<int>(whole_of(j[1], index_at(where, 1), 0, kLevelHeight - 1))};
}

Spot xy_of(const Json& obj, const std::string& where) {
    return Spot{static_cast<int>(whole_of(need(obj, "x", where), key_at(where, "x"), 0, kLevelWidth - 1)),
                static_cast<int>(whole_of(need(obj, "y", where), key_at(where, "y"), 0, kLevelHeight - 1))};
}

// Replaces fields of a record's JSON; a field the record lacks or a value of another kind
// is refused, so a typo never passes as a new field.
void overlay(Json& base, const Json& over, const std::string& where, const std::string& record,
             std::initializer_list<const char*> skip) {
    for (const auto& [f, v] : over.items()) {
        if (std::any_of(skip.begin(), skip.end(), [&f](const char* s) { return f == s; })) continue;
        auto it = base.find(f);
        if (it == base.end()) fail(key_at(where, f), "unknown field of " + record);
        // A null in the record tells nothing about the kind it wants, so any value may replace it.
        // Numbers may replace numbers: 2.5 over 2 passes, "2" over 2 does not.
        if (!it->is_null() && !same_kind(*it, v)) fail(key_at(where, f), std::string("wants ") + kind_text(*it));
        *it = v;
    }
}

// A record by key: "K", or {"key": K, field: value ...} (the key may be implied).
template <class R>
R record_of(const Json& ref, const std::string& where, const std::string& what,
            const std::function<const R*(const std::string&)>& find, const std::string& implied_key = "") {
    std::string key;
    if (ref.is_string()) {
        key = ref.get<std::string>();
    } else if (ref.is_object()) {
        // An explicit key wins over the implied one: under the title "A", {"key": "B"} loads
        // record B and {} loads record A.
        if (const Json* k = member(ref, "key")) key = text_of(*k, key_at(where, "key"));
        else if (!implied_key.empty()) key = implied_key;
        else fail(where, "wants a \"key\"");
    } else {
        fail(where, "wants a " + what + " key or {\"key\": ...}");
    }
    const R* rec = find(key);
    if (!rec) fail(where, "no " + what + " " + in_quotes(key));
    if (!ref.is_object()) return *rec;
    // The record is written out as JSON, overlaid and read back, so the caller gets a changed copy
    // and the table keeps its own. "key" is skipped, as it chooses the record and is not a change
    // to it.
    Json j = rec->to_json();
    overlay(j, ref, where, what + " " + in_quotes(key), {"key"});
    return R::from_json(key, j);
}

// Fixture unit ids and, once the level stands, their handles.
class Ids {
public:
    // The player's id exists from the start, so buffs and effects may name it before the player
    // stands, and a fixture unit called "player" is refused as taken.
    Ids() { refs_["player"] = UnitRef{}; }
    void declare(const std::string& id, const std::string& where) {
        if (id.empty()) fail(where, "wants a non-empty id");
        if (!refs_.emplace(id, UnitRef{}).second) fail(where, "the id " + in_quotes(id) + " is taken");
    }
    // Declared ids hold an empty handle until bind; the lookup succeeds in both states, which lets
    // the first pass check names alone.
    UnitRef ref(const Json& j, const std::string& where) const {
        const std::string id = text_of(j, where);
        auto it = refs_.find(id);
        if (it == refs_.end()) fail(where, "no unit " + in_quotes(id));
        return it->second;
    }
    void bind(const std::string& id, UnitRef r) { refs_[id] = r; }
    // Unbound entries hold empty handles and are skipped, so a unit is named only once it stands.
    std::string name_of(UnitRef r) const {
        for (const auto& [id, ref] : refs_)
            if (ref && ref == r) return id == "player" ? "the player" : "unit " + in_quotes(id);
        return "a generated unit";
    }
    // The player is left out: queue_scripted binds it afresh from the current level.
    std::vector<std::pair<UnitRef, std::string>> fixture_units() const {
        std::vector<std::pair<UnitRef, std::string>> out;
        for (const auto& [id, ref] : refs_)
            if (ref && id != "player") out.emplace_back(ref, id);
        return out;
    }

private:
    std::map<std::string, UnitRef> refs_;
};

// The Action fields a fixture may set, by kind.
template <class T>
using Fields = std::map<std::string, T Action::*>;
// One map per value type, from the fixture's key to a pointer to the Action member, so action_of
// can assign through the map without a branch per field. A member that is neither here nor among
// the special cases in action_of cannot be set by a fixture.
struct ActionFields {
    Fields<UnitRef> units;
    Fields<TileRef> tiles;
    Fields<double> reals;
    Fields<int> wholes;
    Fields<std::string> texts;
    Fields<bool> flags;
};
const ActionFields& action_fields() {
    static const ActionFields f{
        {{"target", &Action::target}, {"caster", &Action::caster}, {"attacker", &Action::attacker},
         {"defender", &Action::defender}, {"unit", &Action::unit}, {"healer_unit", &Action::healer_unit},
         {"healed_unit", &Action::healed_unit}, {"summoner", &Action::summoner}, {"origin", &Action::origin}},
        {{"tile", &Action::tile}, {"tile_target", &Action::tile_target}, {"tile_start", &Action::tile_start},
         {"tile_end", &Action::tile_end}, {"target_tile", &Action::target_tile}},
        {{"damage", &Action::damage}, {"amount", &Action::amount}, {"hit", &Action::hit},
         {"position_x", &Action::position_x}, {"position_y", &Action::position_y}},
        {{"effect_range", &Action::effect_range}, {"number_of_targets", &Action::number_of_targets},
         {"tile_range", &Action::tile_range}, {"delayed_node", &Action::delayed_node}},
        {{"msg", &Action::msg}, {"damage_type", &Action::damage_type}, {"effect_sprite", &Action::effect_sprite},
         {"bonus_type", &Action::bonus_type}, {"tileset", &Action::tileset}, {"alliance", &Action::alliance},
         {"tag", &Action::tag}, {"color", &Action::color}, {"message", &Action::message},
         {"display_type", &Action::display_type}},
        {{"external", &Action::external}, {"is_allied", &Action::is_allied}}};
    return f;
}

// What the first pass learnt of one unit, kept until place_units. The where path is kept so that
// later refusals still point into the fixture, and the kind already carries the fixture's changes.
struct UnitPlan {
    std::string id, side, where;
    UnitType kind;
    Spot at;
    std::optional<double> hp, tick;
};

// Lives for one call and holds references to the app and the fixture, so both must outlive it and
// nothing it leaves behind may point back at it.
class ScenarioBuilder {
public:
    ScenarioBuilder(GameApp& app, const Json& doc) : app_(app), s_(app.services()), t_(*s_.tables), doc_(doc) {}
    void run();
    // One action record on the level in play, as the fixture's effects are queued.
    void queue_scripted(const Json& record);

private:
    // A missing part reads as an empty object, so callers ask for its keys without testing for the
    // part first. The static keeps the returned reference valid.
    const Json& part(const char* key) const {
        static const Json kEmpty = Json::object();
        const Json* j = member(doc_, key);
        return j ? *j : kEmpty;
    }

    // A lookup in the table a fixture names records from, then in a second one.
    template <class R>
    static std::function<const R*(const std::string&)> in(const Table<R>& table, const Table<R>* then = nullptr) {
        // The closure refers to the tables rather than copying them, and a key found in both comes
        // from the first: any_item prefers a weapon to an armour of the same key.
        return [&table, then](const std::string& k) {
            const R* r = table.find(k);
            return r || !then ? r : then->find(k);
        };
    }
    auto any_item() const { return in(t_.weapon_table.weapon_data, &t_.armor_table.armor_data); }
    auto trait() const { return in(t_.generic_table.trait_data, &t_.power_table.trait_data); }
    auto any_kind() const { return in(t_.enemy_table.enemy_data, &t_.ally_table.ally_data); }

    void set_settings();
    void apply_world();
    void fill_sheet();
    Json sheet_value(const std::string& key, const Json& v, const std::string& where, const Json& current) const;
    Json record_set(const Json& v, const std::string& where, bool traits) const;
    void plan_board();
    void plan_player();
    void plan_units();
    void check_late_parts();

    Buff buff_of(const Json& j, const std::string& where, std::optional<UnitRef> carrier) const;
    Action action_of(const Json& j, const std::string& where) const;
    // Before the level exists this gives an empty handle, so action_of can run in the checking
    // pass.
    TileRef tile_ref(Spot p) const { return level_ ? level_->tile_ref(p.x, p.y) : TileRef{}; }

    LevelPlan make_board(Level& lv, Rng& rng);
    void show_level();
    void place_units();
    void put_buffs(Unit& u, const Json* buffs, const std::string& where);
    void lay_delayed();
    void queue_effects();
    void name_units_in_state();

    GameApp& app_;
    Services& s_;
    const DataTables& t_;
    const Json& doc_;
    Ids ids_;
    bool entry_rules_ = false;
    Level* level_ = nullptr;
    LevelScreen* screen_ = nullptr;

    std::optional<std::vector<std::string>> rows_;
    std::optional<Spot> player_at_;
    std::optional<double> player_tick_;
    std::vector<UnitPlan> units_;
    // Set if at least one fixture unit is an enemy; it keeps enemy_placed false until they stand.
    bool fixture_enemies_ = false;
    std::string board_problem_;  // found while the level screen built the board
    uint64_t next_buff_id_ = uint64_t{1} << 48;  // far from the rules' own count
};

// The order is a chain of needs. Units are planned before check_late_parts so that their ids are
// declared; settings go before the world and the sheet, which read the cycle and the loadout from
// them; the world goes before the level, whose board uses its tileset. Effects come after units
// and buffs, since they may name units and may start the engine.
void ScenarioBuilder::run() {
    only_keys(doc_, "", {"format", "seed", "settings", "world", "board", "player", "units", "effects"});
    // What can be checked on the fixture alone is, before anything changes.
    plan_board();
    plan_units();
    plan_player();
    check_late_parts();
    set_settings();
    apply_world();
    fill_sheet();
    show_level();
    place_units();
    // The player's tick and buffs wait until the fixture units stand, as a buff's source may be
    // one of them.
    if (Unit* p = s_.current->player()) {
        if (player_tick_) p->tick = *player_tick_;
        put_buffs(*p, member(part("player"), "buffs"), "player.buffs");
    }
    screen_->update_game();
    lay_delayed();
    queue_effects();
    name_units_in_state();
    s_.settings->apply_settings();  // and kept, as a change in the options menu is
}

// ---- settings ----

// Merged over the profile; applied (and saved) once the level stands.
void ScenarioBuilder::set_settings() {
    const Json& st = part("settings");
    if (!st.is_object()) fail("settings", "wants an object");
    // This loop only checks; the values are set after it, so one bad setting leaves all of them
    // unset.
    for (const auto& [k, v] : st.items()) {
        const std::string where = key_at("settings", k);
        const SettingRule* rule = find_setting(k);
        if (!rule) fail(where, "unknown setting");
        Json value = v;
        // sanitize may mend a value in place; a mended value is refused as well, so the fixture
        // gets an error and not a silently different setting.
        if (!SettingsProfile::sanitize(*rule, value) || value != v) {
            switch (rule->kind) {
                case SettingKind::Bool: fail(where, "wants true or false");
                case SettingKind::Whole:
                    fail(where, "wants a whole number from " + std::to_string(static_cast<int64_t>(rule->min)) + " to " +
                                    std::to_string(static_cast<int64_t>(rule->max)));
                case SettingKind::Real: fail(where, "wants a number in its range");
                case SettingKind::Text: fail(where, "wants a text it knows");
                case SettingKind::TextList: fail(where, "wants a list of texts");
            }
        }
        // fill_sheet falls back to the first record when a setting names none, so a name the
        // fixture gives has to be refused here.
        const std::pair<const char*, const Table<Choice>*> loadout[] = {
            {"race", &t_.races}, {"class", &t_.classes}, {"god", &t_.gods}};
        for (const auto& [name, table] : loadout)
            if (k == name && !table->has(value.get<std::string>()))
                fail(where, std::string("no ") + (k == "race" ? "culture" : k) + " " + in_quotes(value.get<std::string>()));
    }
    // The current cycle is held within the unlocked ones: it goes last, so the result is
    // the same whichever order the fixture writes its keys in.
    for (const auto& [k, v] : st.items())
        if (k != "cycle_current") s_.settings->set(k, v);
    if (const Json* c = member(st, "cycle_current")) s_.settings->set("cycle_current", *c);
}

// ---- the world map and the run state ----

void ScenarioBuilder::apply_world() {
    const Json& w = part("world");
    only_keys(w, "world", {"land", "day", "type", "tileset", "floor", "floor_max", "tile", "entry_rules"});
    const std::string land = member(w, "land") ? text_of(w["land"], "world.land") : "quelm";
    if (land != "quelm" && land != "void" && land != "dust") fail("world.land", "wants \"quelm\", \"void\" or \"dust\"");
    Continent& map = app_.context().continent;
    map.delete_tiles();
    map.generate(land == "dust" ? "dust" : "quelm", s_.rng);
    // The Void is not generated directly: the quelm map made above is turned into it.
    if (land == "void" && !map.change_to_void(s_.rng)) fail("world.land", "the map could not turn into the Void");
    // The map tile is chosen before the lines below, since the default type, tileset and floor
    // count are read from the current tile.
    if (const Json* tile = member(w, "tile")) {
        if (!tile->is_array() || tile->size() != 2) fail("world.tile", "wants a map tile [column, row]");
        // Map columns and rows count from 1, unlike level tiles.
        const int col = static_cast<int>(whole_of((*tile)[0], "world.tile[0]", 1, map.columns()));
        const int row = static_cast<int>(whole_of((*tile)[1], "world.tile[1]", 1, map.rows()));
        if (!map.set_current_at(col, row)) fail("world.tile", "no map tile at column " + std::to_string(col) + ", row " + std::to_string(row));
    }
    WorldState& world = *s_.world;
    world.land = land;
    world.day = member(w, "day") ? whole_of(w["day"], "world.day", 0) : 0;
    world.type = member(w, "type") ? text_of(w["type"], "world.type") : (map.current_is_tower() ? "tower" : "land");
    if (world.type != "land" && world.type != "tower" && world.type != "path")
        fail("world.type", "wants \"land\", \"tower\" or \"path\"");
    const std::string look = member(w, "tileset") ? text_of(w["tileset"], "world.tileset") : map.current_terrain();
    // A tileset named by the fixture has to exist. The map's own terrain may lack one, and then
    // gets a record made from an empty object under that name.
    if (const Tileset* ts = t_.tilesets.find(look)) world.tileset = *ts;
    else if (member(w, "tileset")) fail("world.tileset", "no tileset " + in_quotes(look));
    else world.tileset = Tileset::from_json(look, Json::object());
    world.Floor_Current = member(w, "floor") ? whole_of(w["floor"], "world.floor", 1) : 1;
    // A given floor_max may not lie below the floor, and the default is raised to it: floor 5 in a
    // place of 3 floors gives 5.
    world.Floor_Max = member(w, "floor_max") ? whole_of(w["floor_max"], "world.floor_max", world.Floor_Current)
                                             : std::max<int64_t>(world.Floor_Current, map.current_floors());
    world.victorious = false;
    world.cycle = s_.settings->get_int("cycle_current");
    entry_rules_ = member(w, "entry_rules") ? flag_of(w["entry_rules"], "world.entry_rules") : false;
    MapRun& run = map.run();
    run.land = land;
    run.type = world.type;
    run.day = world.day;
    map.update_marker();
}

// ---- the character sheet ----

void ScenarioBuilder::fill_sheet() {
    // A new character of the profile's loadout; a key the tables lack takes the first record.
    auto pick = [this](const Table<Choice>& table, const char* setting, const char* what) -> const Choice& {
        if (table.empty()) fail("player.sheet", std::string("the tables hold no ") + what);
        const Choice* c = table.find(s_.settings->get_text(setting));
        return c ? *c : table.records().front();
    };
    const Choice& race = pick(t_.races, "race", "culture");
    const Choice& cls = pick(t_.classes, "class", "class");
    const Choice& god = pick(t_.gods, "god", "god");
    NameGenerator names(s_.rng);
    fill_new_sheet(*s_.sheet, t_, race, cls, god, names.generate_name(), skin_path(race.sprite, 1));

    const Json& player = part("player");
    const Json* sheet = member(player, "sheet");
    if (!sheet) return;
    if (!sheet->is_object()) fail("player.sheet", "wants an object");
    const std::vector<std::string>& keys = saved_sheet_keys();
    // The new character's fields are the base: a key the fixture leaves out keeps its value, and
    // the current value tells sheet_value which kind to want.
    Json rec = LiveRun::sheet_fields(*s_.sheet);
    for (const auto& [k, v] : sheet->items()) {
        const std::string where = key_at("player.sheet", k);
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) fail(where, "unknown key");
        rec[k] = sheet_value(k, v, where, rec[k]);
    }
    LiveRun::put_sheet_fields(*s_.sheet, rec);
    // The saved run rebuilds this list from the powers; a fixture may give it outright.
    if (member(*sheet, "TRAITS_UNLOCKED")) s_.sheet->TRAITS_UNLOCKED = rec["TRAITS_UNLOCKED"].get<std::vector<std::string>>();
    // Setting only the maximum would leave HP at the old figure: HP_max 80 alone starts at 80 of
    // 80, while HP_max 80 with HP 20 starts at 20.
    if (member(*sheet, "HP_max") && !member(*sheet, "HP")) s_.sheet->HP = s_.sheet->HP_max;
}

// Named keys are handled first, by the record or range they need; what is left is held to the kind
// the sheet has now. The result is in the saved form, since put_sheet_fields reads it back.
Json ScenarioBuilder::sheet_value(const std::string& k, const Json& v, const std::string& where, const Json& current) const {
    if (k == "God") return record_of<Choice>(v, where, "god", in(t_.gods)).raw;
    if (k == "RACE") return record_of<Choice>(v, where, "culture", in(t_.races)).raw;
    if (k == "abilities") return record_set(v, where, true);
    if (k == "invokes") return record_set(v, where, false);
    if (k == "bag") {
        Json out = Json::array();
        const Json& list = list_of(v, where);
        if (list.size() > static_cast<size_t>(kBagSize))
            fail(where, "holds at most " + std::to_string(kBagSize) + " items");
        for (size_t i = 0; i < list.size(); ++i) out.push_back(record_of<Item>(list[i], index_at(where, i), "item", any_item()).to_json());
        return out;
    }
    // Null empties the slot, and skips the lookup that would refuse it.
    if (k == "weapon_main" || k == "weapon_off") return v.is_null() ? Json() : record_of<Item>(v, where, "weapon", in(t_.weapon_table.weapon_data)).to_json();
    if (k.starts_with("armor_")) return v.is_null() ? Json() : record_of<Item>(v, where, "armour", in(t_.armor_table.armor_data)).to_json();
    if (k == "ELEMENTS" || k == "TRAITS_UNLOCKED") {
        for (size_t i = 0; i < list_of(v, where).size(); ++i) text_of(v[i], index_at(where, i));
        return v;
    }
    if (k == "level") return whole_of(v, where, 1);
    if (k == "HP" || k == "HP_max") return real_of(v, where, 1);
    if (current.is_number()) return real_of(v, where);
    if (!same_kind(current, v)) fail(where, std::string("wants ") + kind_text(current));
    return v;
}

// Powers or invocations: a list of records by key, or an object of title -> record (the
// title is the key unless the record names another).
Json ScenarioBuilder::record_set(const Json& v, const std::string& where, bool traits) const {
    Json out = Json::object();
    // The entry is filed under the record's title, not the key it was found by, so a repeated
    // title keeps the last record.
    auto one = [&](const Json& ref, const std::string& w, const std::string& implied) {
        if (traits) {
            Trait t = record_of<Trait>(ref, w, "trait", trait(), implied);
            out[t.title] = t.to_json();
        } else {
            Invoke i = record_of<Invoke>(ref, w, "invocation", in(t_.invokes), implied);
            out[i.title] = i.to_json();
        }
    };
    if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) one(v[i], index_at(where, i), "");
    } else if (v.is_object()) {
        for (const auto& [title, ref] : v.items()) one(ref, key_at(where, title), title);
    } else {
        fail(where, "wants a list or an object of records");
    }
    return out;
}

// ---- the board, the player and the units, before the level is built ----

void ScenarioBuilder::plan_board() {
    // Checks what does not depend on the finished board. Whether a pile or the player lies on a
    // wall waits for make_board, as a generated board has no walls yet.
    const Json& b = part("board");
    only_keys(b, "board", {"rows", "piles", "tiles", "delayed"});
    if (const Json* rows = member(b, "rows")) {
        const Json& list = list_of(*rows, "board.rows");
        if (list.size() != static_cast<size_t>(kLevelHeight))
            fail("board.rows", "wants " + std::to_string(kLevelHeight) + " rows, has " + std::to_string(list.size()));
        std::vector<std::string> out;
        for (size_t y = 0; y < list.size(); ++y) {
            const std::string where = index_at("board.rows", y);
            std::string row = text_of(list[y], where);
            // Sizes must match exactly, because make_board indexes each cell without a test of its
            // own.
            if (row.size() != static_cast<size_t>(kLevelWidth))
                fail(where, "wants " + std::to_string(kLevelWidth) + " columns, has " + std::to_string(row.size()));
            for (size_t x = 0; x < row.size(); ++x)
                if (row[x] != '.' && row[x] != '>' && row[x] != '#' && row[x] != ' ')
                    fail(where, std::string("unknown tile '") + row[x] + "' at column " + std::to_string(x) +
                                    " (wants '.', '>', '#' or ' ')");
            out.push_back(row);
        }
        rows_ = out;
    }
    if (const Json* piles = member(b, "piles")) {
        for (size_t i = 0; i < list_of(*piles, "board.piles").size(); ++i) {
            const std::string where = index_at("board.piles", i);
            only_keys((*piles)[i], where, {"x", "y", "items"});
            xy_of((*piles)[i], where);
            const Json& items = list_of(need((*piles)[i], "items", where), key_at(where, "items"));
            // The item is looked up only to refuse a bad one; make_board builds it again for the
            // tile.
            for (size_t k = 0; k < items.size(); ++k) record_of<Item>(items[k], index_at(key_at(where, "items"), k), "item", any_item());
        }
    }
    if (const Json* tiles = member(b, "tiles")) {
        for (size_t i = 0; i < list_of(*tiles, "board.tiles").size(); ++i) {
            const std::string where = index_at("board.tiles", i);
            only_keys((*tiles)[i], where, {"x", "y", "tileset"});
            xy_of((*tiles)[i], where);
            const std::string look = text_of(need((*tiles)[i], "tileset", where), key_at(where, "tileset"));
            if (!t_.tilesets.has(look)) fail(key_at(where, "tileset"), "no tileset " + in_quotes(look));
        }
    }
}

void ScenarioBuilder::plan_player() {
    const Json& p = part("player");
    only_keys(p, "player", {"x", "y", "tick", "sheet", "buffs"});
    // One coordinate calls for the other: with x alone, xy_of refuses the missing y. With neither,
    // the start is left to make_board.
    if (member(p, "x") || member(p, "y")) player_at_ = xy_of(p, "player");
    if (const Json* tick = member(p, "tick")) player_tick_ = real_of(*tick, "player.tick");
}

void ScenarioBuilder::plan_units() {
    const Json& units = doc_.contains("units") ? doc_["units"] : Json::array();
    list_of(units, "units");
    for (size_t i = 0; i < units.size(); ++i) {
        const std::string where = index_at("units", i);
        const Json& u = units[i];
        only_keys(u, where, {"id", "side", "kind", "x", "y", "hp", "type", "buffs", "tick"});
        UnitPlan plan;
        plan.where = where;
        plan.id = text_of(need(u, "id", where), key_at(where, "id"));
        // Declared here, ahead of buffs and effects, which may name a unit further down the list.
        ids_.declare(plan.id, key_at(where, "id"));
        plan.side = text_of(need(u, "side", where), key_at(where, "side"));
        if (plan.side != "enemy" && plan.side != "ally") fail(key_at(where, "side"), "wants \"enemy\" or \"ally\"");
        const bool enemy = plan.side == "enemy";
        plan.kind = enemy ? record_of<UnitType>(need(u, "kind", where), key_at(where, "kind"), "enemy kind", in(t_.enemy_table.enemy_data))
                          : record_of<UnitType>(need(u, "kind", where), key_at(where, "kind"), "ally kind", in(t_.ally_table.ally_data));
        if (const Json* type = member(u, "type")) {
            if (!type->is_object()) fail(key_at(where, "type"), "wants an object of unit kind fields");
            // These changes go on top of any made inside "kind", so "type" wins where both set a
            // field.
            Json j = plan.kind.to_json();
            overlay(j, *type, key_at(where, "type"), "unit kind " + in_quotes(plan.kind.title), {});
            plan.kind = UnitType::from_json(plan.kind.title, j);
            // The unit would drop a trait it does not know and fight without it.
            for (size_t k = 0; k < plan.kind.abilities.size(); ++k) {
                const std::string& key = plan.kind.abilities[k];
                if (key != "none" && !s_.tables->generic_trait(key))
                    fail(index_at(key_at(key_at(where, "type"), "abilities"), k), "no trait " + in_quotes(key));
            }
        }
        plan.at = xy_of(u, where);
        if (const Json* hp = member(u, "hp")) plan.hp = real_of(*hp, key_at(where, "hp"), 1);
        if (const Json* tick = member(u, "tick")) plan.tick = real_of(*tick, key_at(where, "tick"));
        fixture_enemies_ = fixture_enemies_ || enemy;
        units_.push_back(std::move(plan));
    }
}

// Buffs, delayed events and effects name units: with every id declared they are checked
// here, before anything is built, and made for real once the units stand.
void ScenarioBuilder::check_late_parts() {
    if (const Json* b = member(part("player"), "buffs"))
        for (size_t i = 0; i < list_of(*b, "player.buffs").size(); ++i) buff_of((*b)[i], index_at("player.buffs", i), UnitRef{});
    const Json& units = doc_.contains("units") ? doc_["units"] : Json::array();
    for (size_t i = 0; i < units.size(); ++i)
        if (const Json* b = member(units[i], "buffs")) {
            const std::string where = key_at(index_at("units", i), "buffs");
            for (size_t k = 0; k < list_of(*b, where).size(); ++k) buff_of((*b)[k], index_at(where, k), UnitRef{});
        }
    if (const Json* d = member(part("board"), "delayed"))
        for (size_t i = 0; i < list_of(*d, "board.delayed").size(); ++i) {
            const std::string where = index_at("board.delayed", i);
            const Json& e = (*d)[i];
            only_keys(e, where, {"x", "y", "source", "damage", "damage_type", "duration", "msg"});
            xy_of(e, where);
            if (const Json* src = member(e, "source")) ids_.ref(*src, key_at(where, "source"));
            real_of(need(e, "damage", where), key_at(where, "damage"));
            text_of(need(e, "damage_type", where), key_at(where, "damage_type"));
            // The upper limit matters because lay_delayed reads this value as an int.
            whole_of(need(e, "duration", where), key_at(where, "duration"), 0, std::numeric_limits<int>::max());
            if (const Json* msg = member(e, "msg")) text_of(*msg, key_at(where, "msg"));
        }
    const Json& effects = doc_.contains("effects") ? doc_["effects"] : Json::array();
    for (size_t i = 0; i < list_of(effects, "effects").size(); ++i) action_of(effects[i], index_at("effects", i));
}

// {"name": K, "duration": N, "source": id, field: value ...}; in an effect also "target".
Buff ScenarioBuilder::buff_of(const Json& j, const std::string& where, std::optional<UnitRef> carrier) const {
    if (!j.is_object()) fail(where, "wants a buff {\"name\", \"duration\", \"source\"}");
    const std::string key = text_of(need(j, "name", where), key_at(where, "name"));
    const Buff* rec = t_.buff_table.buff_data.find(key);
    if (!rec) fail(key_at(where, "name"), "no buff " + in_quotes(key));
    Json base = rec->to_json();
    // With a carrier the target is fixed, so "target" is not among the keys set aside and overlay
    // judges it like any record field.
    if (carrier) overlay(base, j, where, "buff " + in_quotes(key), {"name", "duration", "source"});
    else overlay(base, j, where, "buff " + in_quotes(key), {"name", "duration", "source", "target"});
    Buff b = Buff::from_json(key, base);
    if (const Json* d = member(j, "duration")) b.duration = whole_of(*d, key_at(where, "duration"), 1);
    if (carrier) {
        b.target = *carrier;
        // A buff on a unit that names no source counts its carrier as the source; in an effect, a
        // target or source left out stays as the record made it.
        b.source = member(j, "source") ? ids_.ref(j["source"], key_at(where, "source")) : *carrier;
    } else {
        if (const Json* t = member(j, "target")) b.target = ids_.ref(*t, key_at(where, "target"));
        if (const Json* s = member(j, "source")) b.source = ids_.ref(*s, key_at(where, "source"));
    }
    return b;
}

Action ScenarioBuilder::action_of(const Json& j, const std::string& where) const {
    if (!j.is_object()) fail(where, "wants an action record");
    Action a;
    a.name = text_of(need(j, "name", where), key_at(where, "name"));
    const std::vector<std::string> names = ActionDispatch::names();
    if (std::find(names.begin(), names.end(), a.name) == names.end()) fail(key_at(where, "name"), "no action " + in_quotes(a.name));
    const ActionFields& fields = action_fields();
    // Sets the field K names in `table` from the value; false when the table lacks K.
    auto set = [&a](const auto& table, const std::string& k, auto read) {
        // read runs only after the key is found, so a value is never read by the rules of a type
        // it does not belong to.
        auto it = table.find(k);
        if (it == table.end()) return false;
        a.*(it->second) = read();
        return true;
    };
    for (const auto& [k, v] : j.items()) {
        const std::string w = key_at(where, k);
        if (k == "name") continue;
        // The chain stops at the first table that holds the key: "damage" misses units and tiles,
        // is found in reals and goes through real_of.
        if (set(fields.units, k, [&] { return ids_.ref(v, w); }) ||
            set(fields.tiles, k, [&] { return tile_ref(spot_of(v, w)); }) ||
            set(fields.reals, k, [&] { return real_of(v, w); }) ||
            set(fields.wholes, k,
                [&] { return static_cast<int>(whole_of(v, w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())); }) ||
            set(fields.texts, k, [&] { return text_of(v, w); }) || set(fields.flags, k, [&] { return flag_of(v, w); }))
            continue;
        // These fields are not in the tables because each needs its own reader; data is stored as
        // written.
        if (k == "duration") a.duration = whole_of(v, w, std::numeric_limits<int64_t>::min());
        else if (k == "buff") a.buff = buff_of(v, w, std::nullopt);
        else if (k == "weapon") a.weapon = record_of<Item>(v, w, "item", any_item());
        else if (k == "item") a.item = record_of<Item>(v, w, "item", any_item());
        else if (k == "summon_type") a.summon_type = record_of<UnitType>(v, w, "unit kind", any_kind());
        else if (k == "data") a.data = v;
        else fail(w, "unknown field of an action record");
    }
    return a;
}

// ---- building the level ----

LevelPlan ScenarioBuilder::make_board(Level& lv, Rng& rng) {
    // Runs inside the level screen's build, through the hook set by show_level. With rows it draws
    // the board itself; without them the normal generator does, and the fixture's player, piles
    // and tilesets are laid over either.
    LevelPlan plan;
    level_ = &lv;
    if (rows_) {
        const std::string look = s_.world->tileset.title;
        for (int y = 0; y < kLevelHeight; ++y)
            for (int x = 0; x < kLevelWidth; ++x) {
                const char c = (*rows_)[static_cast<size_t>(y)][static_cast<size_t>(x)];
                Tile& t = *lv.tile(x, y);
                // '#' and ' ' are both walls; only the drawn flag tells them apart. With several
                // '>' the first in reading order becomes the plan's stairs.
                t.kind = (c == '#' || c == ' ') ? TileType::WALL : c == '>' ? TileType::STAIRS : TileType::GROUND;
                t.drawn = c != ' ';
                if (c == '>' && !plan.stairs) plan.stairs = lv.tile_ref(x, y);
            }
        // Comes after the loop, when every tile has its kind, and before create_tile, which counts
        // walls around ground.
        lv.link_neighbours();
        // Walls first, so every ground tile counts its drawn walls.
        for (TileRef r : lv.Tile_All)
            if (lv.get(r)->is_wall()) lv.create_tile(r, look, rng);
        for (int y = 0; y < kLevelHeight; ++y)
            for (int x = 0; x < kLevelWidth; ++x)
                if (lv.tile(x, y)->is_ground()) lv.create_tile(lv.tile_ref(x, y), look, rng);
        lv.astar.build_for_play(lv);
        plan.enemy_placed = true;
    } else {
        LevelGenerator gen(s_.console);
        LevelSetup& setup = app_.level_setup();
        const LevelGenInput in = setup.gen_input ? setup.gen_input(app_.context()) : default_level_input(app_.context());
        plan = gen.generate_now(lv, in, rng);
    }
    // A Broken thrown here would pass through the screen code that called the hook. It is caught
    // below, kept in board_problem_ and thrown again by show_level, and the plan is left without a
    // player start or units.
    try {
        if (player_at_) {
            const TileRef at = lv.tile_ref(player_at_->x, player_at_->y);
            if (lv.get(at)->is_wall()) fail("player", "tile " + spot_text(*player_at_) + " is a wall");
            // Only generated units are known here. A clash with a fixture unit is found later,
            // when place_units finds the player on its tile.
            for (const UnitSpawn& u : plan.units)
                if (u.tile == at) fail("player", "tile " + spot_text(*player_at_) + " is taken by a generated unit");
            plan.player_start = at;
        } else if (rows_) {
            // The first free ground in reading order, the stairs last.
            TileRef pick;
            // Two sweeps: the first passes over stairs, the second takes them if nothing else is
            // free. The !pick tests end both sweeps at the first hit.
            for (bool stairs_too : {false, true})
                for (int y = 0; y < kLevelHeight && !pick; ++y)
                    for (int x = 0; x < kLevelWidth && !pick; ++x) {
                        const Tile& t = *lv.tile(x, y);
                        // Fixture units are not on the board yet, so their tiles are kept free by
                        // asking the plans.
                        const bool taken = std::any_of(units_.begin(), units_.end(),
                                                       [&](const UnitPlan& u) { return u.at.x == x && u.at.y == y; });
                        if (t.is_ground() && !taken && (stairs_too || !t.is_stairs())) pick = t.ref;
                    }
            if (!pick) fail("board.rows", "no free ground for the player");
            plan.player_start = pick;
        }
        const Json& b = part("board");
        if (const Json* piles = member(b, "piles"))
            for (size_t i = 0; i < piles->size(); ++i) {
                const std::string where = index_at("board.piles", i);
                const Spot at = xy_of((*piles)[i], where);
                Tile& t = *lv.tile(at.x, at.y);
                if (t.is_wall()) fail(where, "tile " + spot_text(at) + " is a wall");
                const Json& items = (*piles)[i]["items"];
                for (size_t k = 0; k < items.size(); ++k)
                    t.pile.push_back(record_of<Item>(items[k], index_at(key_at(where, "items"), k), "item", any_item()));
            }
        if (const Json* tiles = member(b, "tiles"))
            for (size_t i = 0; i < tiles->size(); ++i) {
                const Spot at = xy_of((*tiles)[i], index_at("board.tiles", i));
                lv.tile(at.x, at.y)->tileset = (*tiles)[i]["tileset"].get<std::string>();
            }
    } catch (const Broken& b) {
        board_problem_ = b.what;
        plan.player_start = {};
        plan.units.clear();
    }
    // The fixture's enemies come after the plan's units: the floor must not count as
    // cleared in between.
    if (fixture_enemies_) plan.enemy_placed = false;
    return plan;
}

void ScenarioBuilder::show_level() {
    LevelSetup& setup = app_.level_setup();
    // Only this first level is the fixture's; the floors after it are generated as in play.
    struct Restore {
        LevelSetup& setup;
        std::function<LevelPlan(Level&, Rng&)> board;
        std::function<void(Unit&)> initiate;
        // The destructor runs on a throw as well. That matters because the hooks set below hold
        // this builder, which is gone once start_scenario returns.
        ~Restore() {
            setup.board = std::move(board);
            setup.units.initiate = std::move(initiate);
        }
    } restore{setup, setup.board, setup.units.initiate};
    setup.board = [this](Level& lv, Rng& rng) { return make_board(lv, rng); };
    // base is copied before the assignment, so the wrapper calls the earlier hook and not itself.
    // The player gets initiate with the fixture's entry_rules; other units go to the earlier hook,
    // or to the enemy default when none was set.
    setup.units.initiate = [this, base = setup.units.initiate](Unit& u) {
        if (auto* p = as_player(&u)) p->initiate(entry_rules_);
        else if (base) base(u);
        else if (auto* e = as_enemy(&u)) e->initiate();
    };
    app_.show_first("game");
    screen_ = dynamic_cast<LevelScreen*>(app_.current_screen());
    if (!screen_ || !screen_->level()) fail("", "the level screen could not be built");
    level_ = screen_->level();
    // Tested before the player: a failed board has no start tile, and "could not be placed" would
    // hide the real cause.
    if (!board_problem_.empty()) throw Broken{board_problem_};
    Unit* p = s_.current->player();
    if (!p) fail("player", "could not be placed");
    // Bound before place_units, which may have to name the player as the one on a tile, and before
    // buffs that name it as their source.
    ids_.bind("player", p->self);
}

void ScenarioBuilder::place_units() {
    Level& lv = *level_;
    const Json& units = doc_.contains("units") ? doc_["units"] : Json::array();
    // made runs in step with units_ and the fixture's list, so one index serves all three at the
    // end.
    std::vector<Unit*> made;
    for (const UnitPlan& u : units_) {
        const TileRef at = lv.tile_ref(u.at.x, u.at.y);
        if (lv.get(at)->is_wall()) fail(u.where, "tile " + spot_text(u.at) + " is a wall");
        // Units placed earlier in this loop count too, so two fixture units on one tile end here,
        // and the message names the first.
        if (const Unit* other = lv.resident(at)) fail(u.where, "tile " + spot_text(u.at) + " is taken by " + ids_.name_of(other->self));
        auto owned = std::make_unique<Enemy>(app_.unit_world(), u.kind);
        // The pointer is taken before the move: add_unit takes over the ownership, but the object
        // stays where it is.
        Enemy* e = owned.get();
        e->object_type = u.side;
        e->services = &s_;
        const UnitRef r = lv.add_unit(std::move(owned));
        lv.place(r, at);
        (u.side == "ally" ? lv.Allies : lv.Enemies).push_back(r);
        s_.outbox->snap(r);
        // Placed without the spawn rules: the kind's values and nothing else.
        e->load_type();
        // Comes after load_type, which sets the kind's values. The maximum only grows: with a
        // maximum of 30, hp 50 gives 50 of 50 and hp 10 gives 10 of 30.
        if (u.hp) {
            e->HP = *u.hp;
            e->HP_max = std::max(e->HP_max, *u.hp);
        }
        if (u.tick) e->tick = *u.tick;
        e->update();
        ids_.bind(u.id, r);
        made.push_back(e);
        // The level's kind lists, one entry a title, as generation and summons leave them.
        std::vector<UnitType>& kinds = screen_->play().unit_kinds(u.side == "ally");
        // Compared by title alone, so of two units that share a title but differ in "type" the
        // kind that came first stays.
        if (std::none_of(kinds.begin(), kinds.end(), [&](const UnitType& k) { return k.title == u.kind.title; }))
            kinds.push_back(u.kind);
    }
    // make_board left this false while enemies were due; now they stand and it may be true.
    if (fixture_enemies_) screen_->play().enemy_placed = true;
    // Buffs last: their sources may be any unit of the fixture.
    for (size_t i = 0; i < units_.size(); ++i)
        put_buffs(*made[i], member(units[i], "buffs"), key_at(units_[i].where, "buffs"));
}

// Put on as they are: no rules, no log lines.
void ScenarioBuilder::put_buffs(Unit& u, const Json* buffs, const std::string& where) {
    if (!buffs) return;
    for (size_t i = 0; i < buffs->size(); ++i) {
        // Read again, as the first pass used empty handles; now the ids give real ones.
        Buff b = buff_of((*buffs)[i], index_at(where, i), u.self);
        // The number goes up by one for each buff, so two copies of the same record can still be
        // told apart.
        b.id = next_buff_id_++;
        u.Buffs.push_back(std::move(b));
    }
}

void ScenarioBuilder::lay_delayed() {
    const Json* d = member(part("board"), "delayed");
    if (!d) return;
    for (size_t i = 0; i < d->size(); ++i) {
        const std::string where = index_at("board.delayed", i);
        const Json& e = (*d)[i];
        const Spot at = xy_of(e, where);
        Unit* source = member(e, "source") ? level_->get(ids_.ref(e["source"], key_at(where, "source"))) : nullptr;
        // The direct reads need no test: check_late_parts has refused values of a wrong kind, and
        // duration fits an int.
        s_.magic->create_delayed_damage_effect(source, level_->tile_ref(at.x, at.y), e["damage"].get<double>(),
                                               e["damage_type"].get<std::string>(), "none", e["duration"].get<int>(),
                                               json_str(e, "msg", ""));
    }
}

void ScenarioBuilder::queue_effects() {
    const Json& effects = doc_.contains("effects") ? doc_["effects"] : Json::array();
    // All actions are made before the first goes in, so a refused record leaves the queue as it
    // was. Records A, B, C are then added as C, B, A, and A runs first.
    std::vector<Action> list;
    for (size_t i = 0; i < effects.size(); ++i) list.push_back(action_of(effects[i], index_at("effects", i)));
    // The queue runs newest first: the first record goes in last.
    for (auto it = list.rbegin(); it != list.rend(); ++it) s_.engine->add_effect(std::move(*it));
    // The entry rules have started the engine already; else this is its start.
    if (!s_.engine->ACTIVE) s_.engine->run_queue();
}

// Serves a single record on a new builder with an empty fixture, so level and ids come from the
// running game: fixture ids from the list name_units_in_state kept, the player from the current
// level. With level_ set, tile_ref gives real handles.
void ScenarioBuilder::queue_scripted(const Json& record) {
    level_ = s_.current->level();
    const Unit* p = s_.current->player();
    if (!level_ || !p) fail("effect", "there is no level with a player to queue it on");
    for (const auto& [ref, id] : app_.context().fixture_units) ids_.bind(id, ref);
    ids_.bind("player", p->self);
    s_.engine->add_effect(action_of(record, "effect"));
    if (!s_.engine->ACTIVE) s_.engine->run_queue();
}

// The fixture's ids in the `state` units, matched by the tile each stands on.
void ScenarioBuilder::name_units_in_state() {
    // The closure outlives the builder, so it holds the list through a shared_ptr and the services
    // through a plain pointer, not this.
    auto named = std::make_shared<std::vector<std::pair<UnitRef, std::string>>>(ids_.fixture_units());
    // Stored even when empty, so that the ids of an earlier fixture do not linger.
    app_.context().fixture_units = *named;
    if (named->empty()) return;
    Services* sp = &s_;
    app_.context().state_extras.push_back([named, sp](Json& out) {
        Level* lv = sp->current->level();
        auto it = out.find("units");
        if (!lv || it == out.end() || !it->is_array()) return;
        for (Json& u : *it) {
            const Unit* r = lv->resident(lv->tile_ref(static_cast<int>(json_int(u, "x", -1)), static_cast<int>(json_int(u, "y", -1))));
            if (!r) continue;
            // The handle decides, not the tile alone: another unit on that tile gets no id from
            // here.
            for (const auto& [ref, id] : *named)
                if (ref == r->self) u["id"] = id;
        }
    });
}

// Repeated keys would let one value pass for another unseen.
std::string repeated_key(const std::string& text) {
    // One set of seen keys for each object still open. {"a": {"x": 1}, "b": {"x": 2}} passes, as
    // the two "x" fall in different sets; {"a": 1, "a": 2} reports "a". A list opens no set of its
    // own, but each object in it does.
    std::vector<std::set<std::string>> open;
    std::string found;
    // The parsed document keeps one value per key, so it could not show the repeat; the parse
    // events can.
    auto watch = [&](int, Json::parse_event_t ev, Json& parsed) {
        if (ev == Json::parse_event_t::object_start) open.emplace_back();
        else if (ev == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        else if (ev == Json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second &&
                 found.empty())
            found = parsed.get<std::string>();
        return true;
    };
    try {
        const Json ignored = Json::parse(text, watch);
        (void)ignored;
    } catch (const Json::exception&) {
        return "";  // parse_json reports it
    }
    return found;
}

}  // namespace

// Checks only the outline; the contents wait for the builder, which has the tables. doc is filled
// on success alone, and error is set otherwise.
ScenarioFile parse_scenario(const std::string& text, const std::string& origin) {
    ScenarioFile out;
    JsonParse p = parse_json(text, origin);
    if (!p.value) {
        out.error = "not JSON: " + p.error;
        return out;
    }
    if (std::string dup = repeated_key(text); !dup.empty()) {
        out.error = "the key " + in_quotes(dup) + " is given twice";
        return out;
    }
    try {
        only_keys(*p.value, "", {"format", "seed", "settings", "world", "board", "player", "units", "effects"});
        // A missing format is accepted, and 1.0 counts as 1.
        if (const Json* f = member(*p.value, "format"); f && !(f->is_number() && f->get<double>() == 1))
            fail("format", "wants 1");
        if (const Json* s = member(*p.value, "seed")) {
            // An unsigned value keeps the full 64-bit range, which whole_of would cut at the
            // int64_t maximum; whole_of serves the rest, so 5.0 gives 5 and -1 is refused.
            if (s->is_number_unsigned()) out.seed = s->get<uint64_t>();
            else out.seed = static_cast<uint64_t>(whole_of(*s, "seed", 0));
        }
    } catch (const Broken& b) {
        out.error = b.what;
        return out;
    }
    out.doc = std::move(*p.value);
    return out;
}

ScenarioFile read_scenario(const std::string& path) {
    auto text = read_text_file(path);
    if (!text) {
        ScenarioFile out;
        out.error = "cannot be read";
        return out;
    }
    return parse_scenario(*text, path);
}

std::string queue_scripted_effect(GameApp& app, const Json& record) {
    // The builder keeps a reference to its document, so the empty one has to outlive it.
    static const Json kNoFixture = Json::object();
    try {
        ScenarioBuilder(app, kNoFixture).queue_scripted(record);
    } catch (const Broken& b) {
        return b.what;
    }
    return "";
}

// A refusal from the planning steps returns with the game untouched, since those write only to the
// builder.
std::string start_scenario(GameApp& app, const Json& doc) {
    try {
        ScenarioBuilder(app, doc).run();
    } catch (const Broken& b) {
        return b.what;
    }
    return "";
}

}  // namespace quelm
