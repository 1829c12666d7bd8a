// Character creation.
//
// Button names (stable; scripts and tests click them by name):
//   Button_Start, Continue, Randomize, Powers, Armory, Nemesis, Quit, Menu, ClearUnlocks,
//   GloryButton, P1, P2, P3, the slot areas head, off, main, arm, arm2, chest, leg,
//   Button_Body_Sprite, Button_God_Sprite, and one per choice: race_<key>, class_<key>,
//   god_<key> (the table keys). The unlock pop-up's button is ButtonA; the search box
//   is the TextInput "Search".
#include "menus/creation_screen.h"

#include <algorithm>
#include <cmath>

#include "board/continent.h"
#include "board/names.h"
#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/world_state.h"
#include "menus/feats.h"
#include "menus/graveyard.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "core/ui_state.h"
#include "core/build_info.h"

namespace quelm {

namespace ct = creation_text;

namespace {

constexpr Color kLocked{26, 26, 26, 255};      // 0.1 of the colour

// A padlock over a locked choice's corner: locked reads as locked, not only as dark.
class LockMark : public Node {
public:
    // Drawn over a choice button of the same 30 by 30 size. It ignores the mouse so that the mark
    // does not take the pointer.
    explicit LockMark(Vec2 at) : Node("Lock") {
        position = at;
        size = {30, 30};
        mouse_filter = MouseFilter::Ignore;
    }
    void draw(Canvas& c) override {
        const Color metal{210, 200, 170, 255};
        c.circle({22, 17}, 4.5f, metal, false);
        c.circle({22, 17}, 3.5f, metal, false);
        c.fill_rect({16, 18, 12, 9}, metal);
        c.fill_rect({21, 21, 2, 4}, {40, 30, 20, 255});
    }
};
constexpr Color kSearchMiss{77, 26, 26, 255};  // 0.3, 0.1, 0.1
constexpr Color kEmptySlot{51, 51, 51, 255};   // 0.2 grey
constexpr Color kMagenta{255, 0, 255, 255};
constexpr float kChoiceStep = 32;
// A button starting at or beyond this x ends its row. With the left edge at 24 and a step of 32
// that gives six per row, a number setup_deckbuttons repeats on its own; change one and the other
// must follow.
constexpr float kWrapX = 172;

// The same words serve as button names, as values of hovered_ and as the keys given to slot_item,
// so they must agree with the places listed in build_layout.
const char* kSlotAreas[] = {"head", "off", "main", "arm", "arm2", "chest", "leg"};

// write_description takes these names apart again at the prefix, so both must build them the same
// way.
std::string button_name(ChoiceKind k, const std::string& key) { return std::string(choice_kind_name(k)) + "_" + key; }

bool list_has(const Json& list, const std::string& key) {
    // A missing or malformed list counts as empty, and entries that are not strings are passed
    // over.
    if (!list.is_array()) return false;
    for (const Json& v : list)
        if (v.is_string() && v.get<std::string>() == key) return true;
    return false;
}

// A picture drawn only when its file exists: no procedural square over the body figure.
class OptionalSprite : public Sprite {
public:
    using Sprite::Sprite;
    void draw(Canvas& canvas) override {
        if (!texture.empty() && canvas.texture_exists(texture)) Sprite::draw(canvas);
    }
};

// The connector lines between the selection markers and the figures.
class Lines : public Node {
public:
    // The function runs at each draw, so the lines follow markers and figures that move without
    // being told.
    explicit Lines(std::function<std::vector<std::pair<Vec2, Vec2>>()> f) : Node("Lines"), lines_(std::move(f)) {}
    void draw(Canvas& canvas) override {
        for (const auto& [a, b] : lines_()) canvas.line(a, b, Color{51, 51, 51, 128}, 2);
    }

private:
    std::function<std::vector<std::pair<Vec2, Vec2>>()> lines_;
};

// The pop-up that announces an unlock; closes on the confirming keys or its button.
class UnlockPopup : public Panel {
public:
    UnlockPopup(std::function<void()> close)
        : Panel("UI_Popup_Nongame", Rect{312, 170, 400, 220}, Color{20, 19, 30, 255}, Color{160, 112, 160, 255}),
          close_(std::move(close)) {
        border_width = 2;
        // Modal and stopping the mouse, so the screen underneath does not act while the message is
        // up.
        modal = true;
        mouse_filter = MouseFilter::Stop;
    }
    void input(InputEvent& ev) override {
        static const char* kClose[] = {"tab",  "enter", "click", "pass",     "up",        "upleft",   "upright",
                                       "left", "right", "down",  "downleft", "downright", "gamepad_a"};
        if (ev.kind == InputEvent::Kind::Action || ev.kind == InputEvent::Kind::Key || ev.kind == InputEvent::Kind::Pad ||
            ev.kind == InputEvent::Kind::MouseButton) {
            // Only the press closes it; the release of the key that was down when the pop-up
            // appeared has no effect.
            if (!ev.pressed) return;
            for (const char* a : kClose)
                if (ev.action == a) {
                    ev.consume();
                    close();
                    return;
                }
        }
    }
    void close() {
        // A key and the button can both ask to close before the node is freed. The flag makes the
        // callback run once, so the pop-up queue is told of one closing only.
        if (closed_) return;
        closed_ = true;
        queue_free();
        if (close_) close_();
    }

private:
    std::function<void()> close_;
    bool closed_ = false;
};

// The glory button also takes the right mouse button (the previous cycle); a pointer
// press over a button never reaches the screen behind it.
class GloryButton : public Button {
public:
    using Button::Button;
    std::function<void()> on_right;
    void input(InputEvent& ev) override {
        if (ev.kind == InputEvent::Kind::MouseButton && ev.button == MouseButton::Right && on_right &&
            global_rect().contains(ev.pos)) {
            // Press and release are both consumed, but only the press acts; an unconsumed release
            // would travel on to other nodes.
            ev.consume();
            if (ev.pressed) on_right();
            return;
        }
        Button::input(ev);
    }
};

// Puts a saved run back into the live game when the app gave no run of its own.
class OwnRestorer : public IRunSnapshot {
public:
    // Used by load_saved when links_.run is null. It writes straight into the shared world,
    // continent and sheet and keeps nothing but the context reference.
    explicit OwnRestorer(GameContext& ctx) : ctx_(ctx) {}
    std::optional<Json> sheet_record() override { return std::nullopt; }  // saving is not ours
    Json world_record() const override {
        const WorldState& w = *ctx_.s.world;
        return Json{{"day", w.day}, {"type", w.type}, {"tileset", w.tileset.to_json()}, {"land", w.land}};
    }
    std::optional<Json> map_record() const override { return ctx_.continent.save_tiles(); }
    bool restore_world(const Json& world) override {
        // The map is rebuilt first because it can fail; returning here leaves the day, type, land
        // and tileset of the world as they were.
        if (!ctx_.continent.load_continent(world, ctx_.s.rng)) return false;
        WorldState& w = *ctx_.s.world;
        w.day = json_int(world, "day", 0);
        w.type = json_str(world, "type", "path");
        w.land = json_str(world, "land", "quelm");
        // A record without a tileset object gives an empty one, so the fields are read from an
        // object in either case.
        const Json ts = world.contains("tileset") && world["tileset"].is_object() ? world["tileset"] : Json::object();
        w.tileset = Tileset::from_json(json_str(ts, "title", ""), ts);
        // The continent's run keeps its own type, which has to agree with the world's.
        ctx_.continent.run().type = w.type;
        return true;
    }
    void restore_sheet(const Json& sheet) override { fill_saved_sheet(*ctx_.s.sheet, sheet); }

private:
    GameContext& ctx_;
};

std::optional<Item> item_or_none(const Json& rec, const char* key) {
    // An absent key and a value that is not an object both mean an empty slot.
    if (!rec.contains(key) || !rec[key].is_object()) return std::nullopt;
    return Item::from_json(json_str(rec[key], "title", ""), rec[key]);
}

}  // namespace

// Drops the last four characters as the extension and puts the number before a new one: "elf.png"
// with 3 gives "elf3.png". The ending itself is not checked, and a name shorter than four
// characters leaves just the number, as in "3.png".
std::string skin_path(const std::string& sprite, int variant) {
    const std::string base = sprite.size() >= 4 ? sprite.substr(0, sprite.size() - 4) : std::string();
    return base + std::to_string(variant) + ".png";
}

// Runs 1, 2 and so on up to kSkinVariants, then back to 1; a value above the range also returns to
// 1.
int next_skin_variant(int v) { return v >= CreationScreen::kSkinVariants ? 1 : v + 1; }

// Builds a level 1 character in place from the three choices. The same sheet object is reused for
// every roll, so lists left by the previous one, such as bag, abilities and invokes, must be
// emptied here or they would carry over.
void fill_new_sheet(PlayerSheet& sh, const DataTables& t, const Choice& race, const Choice& cls,
                    const Choice& god, const std::string& name, const std::string& skin) {
    sh.POINTS = 1;
    sh.POINTS_TRAITS = 9;
    sh.xp = 0;
    sh.xp_needed = 5;
    sh.level = 1;
    sh.God = god.raw;
    sh.ELEMENTS.clear();
    sh.score_data = Json::object();
    sh.title_name = name;
    sh.RACE = race.raw;
    sh.sprite_skin = skin;
    double life = 0, speed = 0, str = 0, dex = 0, wil = 0;
    // Each number is the plain sum over culture, class and god: life of 60, 30 and 10 gives 100. A
    // choice may lower a value by holding a negative number.
    for (const Choice* c : {&race, &cls, &god}) {
        life += c->life;
        speed += c->speed;
        str += c->str;
        dex += c->dex;
        wil += c->wil;
    }
    // A new character starts at full life, so both fields take the same sum.
    sh.HP_max = sh.HP = life;
    sh.STR = str;
    sh.DEX = dex;
    sh.WIL = wil;
    sh.SPEED = speed;
    sh.title_race = race.name;
    sh.title_class = cls.name;
    sh.bag.clear();
    sh.abilities.clear();
    // Abilities are kept under their key, so a trait shared by two choices is held once. A key the
    // table does not know is skipped.
    for (const Choice* c : {&race, &god, &cls}) {
        if (c->trait == "none" || c->trait.empty()) continue;
        if (const Trait* tr = t.generic_table.trait_data.find(c->trait)) sh.abilities[c->trait] = *tr;
    }
    sh.invokes.clear();
    for (const std::string* k : {&god.invoke_1, &god.invoke_2, &god.invoke_3}) {
        // Skipped prayers leave no gap: with invoke_2 set to "none", the third prayer becomes the
        // second element of the list.
        if (*k == "none") continue;
        if (const Invoke* v = t.invokes.find(*k)) sh.invokes.push_back(*v);
    }
    // Copies the record into the sheet, so changing the worn item leaves the table untouched. An
    // unknown key, whatever its text, gives an empty slot.
    auto weapon = [&](const std::string& k) -> std::optional<Item> {
        if (const Item* it = t.weapon_table.weapon_data.find(k)) return *it;
        return std::nullopt;
    };
    auto armor = [&](const std::string& k) -> std::optional<Item> {
        if (const Item* it = t.armor_table.armor_data.find(k)) return *it;
        return std::nullopt;
    };
    sh.weapon_main = weapon(cls.weapon_main);
    sh.weapon_off = weapon(cls.weapon_off);
    sh.armor_chest = armor(cls.armor_chest);
    sh.armor_hands = armor(cls.armor_hand);
    sh.armor_head = armor(cls.armor_head);
    sh.armor_legs = armor(cls.armor_leg);
}

// Reads a record that may be incomplete: each field is type-checked or has a default, and the
// sheet's old lists are cleared first, so nothing of the character shown before survives.
void fill_saved_sheet(PlayerSheet& sh, const Json& rec) {
    sh.POINTS = json_real(rec, "POINTS", 0);
    sh.POINTS_TRAITS = json_real(rec, "POINTS_TRAITS", 0);
    sh.xp = json_real(rec, "xp", 0);
    // The default equals a new character's first threshold, so a record without the field does not
    // start from 0.
    sh.xp_needed = json_real(rec, "xp_needed", 5);
    sh.level = json_real(rec, "level", 1);
    sh.God = rec.contains("God") && rec["God"].is_object() ? rec["God"] : Json::object();
    sh.ELEMENTS.clear();
    if (rec.contains("ELEMENTS") && rec["ELEMENTS"].is_array())
        for (const Json& e : rec["ELEMENTS"])
            if (e.is_string()) sh.ELEMENTS.push_back(e.get<std::string>());
    sh.score_data = rec.contains("score_data") && rec["score_data"].is_object() ? rec["score_data"] : Json::object();
    sh.title_name = json_str(rec, "title_name", "");
    sh.RACE = rec.contains("RACE") && rec["RACE"].is_object() ? rec["RACE"] : Json::object();
    sh.sprite_skin = json_str(rec, "sprite_skin", "");
    sh.title_race = json_str(rec, "title_race", "");
    sh.title_class = json_str(rec, "title_class", "");
    sh.HP_max = json_real(rec, "HP_max", 100);
    // HP falls back to HP_max, so the maximum has to be read first. A record with HP_max 80 and no
    // HP loads at 80 of 80.
    sh.HP = json_real(rec, "HP", sh.HP_max);
    sh.STR = json_real(rec, "STR", 5);
    sh.DEX = json_real(rec, "DEX", 5);
    sh.WIL = json_real(rec, "WIL", 5);
    sh.SPEED = json_real(rec, "SPEED", 8);
    sh.bag.clear();
    if (rec.contains("bag") && rec["bag"].is_array())
        for (const Json& it : rec["bag"])
            if (it.is_object()) sh.bag.push_back(Item::from_json(json_str(it, "title", ""), it));
    sh.abilities.clear();
    if (rec.contains("abilities") && rec["abilities"].is_object())
        for (const auto& [k, v] : rec["abilities"].items())
            if (v.is_object()) sh.abilities[k] = Trait::from_json(k, v);
    sh.invokes.clear();
    if (rec.contains("invokes")) {
        const Json& inv = rec["invokes"];
        // Both shapes are accepted: an object keyed by title, or an array whose elements carry
        // their title. Anything else leaves the list empty.
        if (inv.is_object()) {
            for (const auto& [k, v] : inv.items())
                if (v.is_object()) sh.invokes.push_back(Invoke::from_json(k, v));
        } else if (inv.is_array()) {
            for (const Json& v : inv)
                if (v.is_object()) sh.invokes.push_back(Invoke::from_json(json_str(v, "title", ""), v));
        }
    }
    sh.weapon_main = item_or_none(rec, "weapon_main");
    sh.weapon_off = item_or_none(rec, "weapon_off");
    sh.armor_chest = item_or_none(rec, "armor_chest");
    sh.armor_hands = item_or_none(rec, "armor_hands");
    sh.armor_head = item_or_none(rec, "armor_head");
    sh.armor_legs = item_or_none(rec, "armor_legs");
    // Has to come after all the fields above, since it works on the finished sheet and later reads
    // would overwrite its result.
    bound_outside_sheet(sh);
}

// ---------------------------------------------------------------------------------------

CreationScreen::CreationScreen(GameContext& ctx, MenuLinks links)
    : Screen(), ctx_(ctx), links_(std::move(links)), saveload_(ctx.s.console, ctx.s.config.user_dir),
      own_(ctx.s.cosmetic.derive()) {
    name = "Start";
    size = {1024, 600};
    mouse_filter = MouseFilter::Ignore;
    // The layout must exist before start_screen, whose rebuild looks up buttons by name and writes
    // to the labels, markers and figures made here.
    build_layout();
    start_screen();
}

CreationScreen::~CreationScreen() {
    // Clears the shared pointer only while it still names this screen; a newer creation screen may
    // have registered itself before this one is destroyed.
    if (ctx_.s.current && ctx_.s.ui->start_menu == this) ctx_.s.ui->start_menu = nullptr;
}

// Anything but Race and Class reads the gods table. The reference belongs to the shared tables, so
// it stays good while they do.
const Table<Choice>& CreationScreen::table(ChoiceKind k) const {
    const DataTables& t = *ctx_.s.tables;
    return k == ChoiceKind::Race ? t.races : k == ChoiceKind::Class ? t.classes : t.gods;
}

// Yields null when the selected key is not in the table, as with the empty keys load_saved leaves
// behind. Callers test all three records before they use them.
const Choice* CreationScreen::record(ChoiceKind k) const { return table(k).find(selected(k)); }

void CreationScreen::play(const std::string& sound) { ctx_.sound.new_sound(sound); }

void CreationScreen::save_profile() { ctx_.s.settings->save_settings(); }

bool CreationScreen::request(const std::string& label) { return gate_.request(ctx_, links_, label, menu_shown_); }

// Three things must hold: there is a record, it is marked as existing, and it loaded with status
// Ok. A run that exists but is damaged or of another format therefore does not light the Continue
// button.
bool CreationScreen::continuable() const {
    return saved_game_.is_object() && saved_game_.value("EXISTS", Json(false)) == Json(true) &&
           save_status_ == SaveStatus::Ok;
}

// Judges by the locked list alone and keeps table order, which step relies on for its cycling.
// add_new_keys_to_locked must have run first, or a new key would count as available.
std::vector<std::string> CreationScreen::available(ChoiceKind k) const {
    std::vector<std::string> out;
    const Json& locked = ctx_.s.settings->settings_data["locked_keys"];
    for (const std::string& key : table(k).keys())
        if (!list_has(locked, key)) out.push_back(key);
    return out;
}

void CreationScreen::start_screen() {
    Services& s = ctx_.s;
    // A random first variant; update_selected then moves on by one each time it rolls a character.
    skin_variant_ = static_cast<int>(s.rng.randi_range(1, kSkinVariants));
    s.ui->start_menu = this;
    s.menu_popups->paused = false;
    // No pop-up outlives the screen that showed it; one left listed would hold the queue.
    s.menu_popups->open_popups.clear();

    // The merged table: classes, then gods, then cultures (a culture wins a shared key).
    std::vector<Json> parts;
    // The order decides who wins a shared key: a later part overrides an earlier one.
    for (ChoiceKind k : {ChoiceKind::Class, ChoiceKind::God, ChoiceKind::Race}) {
        Json part = Json::object();
        for (const Choice& c : table(k)) part[c.title] = c.raw;
        parts.push_back(part);
    }
    merged_ = clone_and_merge(parts);
    merged_keys_.clear();
    // A plain list of the merged keys, kept so that the lock lists can be brought up to date
    // without walking the records again.
    for (const auto& [k, v] : merged_.items()) merged_keys_.push_back(k);
    // Comes before load_loadout, which asks available() for a replacement and so needs the lock
    // lists to be current.
    add_new_keys_to_locked();

    LoadedRun lr = saveload_.load_for_continue();
    // Status and record are stored together because continuable() and press_start read them long
    // after this call.
    save_status_ = lr.status;
    saved_game_ = lr.record;
    if (lr.status == SaveStatus::InvalidVersion || lr.status == SaveStatus::Corrupt || lr.status == SaveStatus::Damaged)
        s.console.warn("The saved run cannot be continued (" + lr.problem + "); a new character can still start");

    // Fills sel_ even when a saved run follows: load_saved empties it only on success, so a failed
    // load still has a valid choice to show.
    load_loadout();
    ctx_.continent.delete_tiles();
    s.world->type = "none";
    // Must precede rebuild, which reads winning_ to place the victory stars.
    gather_winning_titles();

    if (continuable()) {
        // A failed load has already removed the tiles, so a new home land is needed to have a map
        // at all.
        if (!load_saved()) new_home_land();
    } else {
        new_home_land();
    }
    // Last of all, since the buttons and texts depend on the lock lists, the selection, the saved
    // run and winning_ set above.
    rebuild();
}

void CreationScreen::load_loadout() {
    const SettingsProfile& st = *ctx_.s.settings;
    // Indexed by the numeric value of ChoiceKind, as are sel_ and markers_. Race, Class and God
    // must stay 0, 1 and 2, or a key would be looked up in the wrong table.
    const char* keys[] = {"race", "class", "god"};
    for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
        const size_t i = static_cast<size_t>(k);
        std::string key = st.get_text(keys[i]);
        if (!table(k).has(key)) {
            // A loadout the tables do not hold: the first available record, else the first.
            std::vector<std::string> av = available(k);
            // With no key available, a locked first record is taken, so the screen still has a
            // full character to show. An empty table gives an empty key.
            key = !av.empty() ? av.front() : (table(k).empty() ? "" : table(k).keys().front());
        }
        sel_[i] = key;
    }
}

// Sorts every known key into exactly one list: locked or unlocked. It is safe to repeat, since a
// second run finds nothing to move, and it saves the profile each time.
void CreationScreen::add_new_keys_to_locked() {
    Json& sd = ctx_.s.settings->settings_data;
    if (!sd["locked_keys"].is_array()) sd["locked_keys"] = Json::array();
    if (!sd["unlocked_keys"].is_array()) sd["unlocked_keys"] = Json::array();
    // A locked key the tables no longer hold, one already unlocked, or one listed twice
    // would cost glory and unlock nothing new.
    Json kept = Json::array();
    for (const Json& v : sd["locked_keys"]) {
        if (!v.is_string()) continue;
        const std::string k = v.get<std::string>();
        if (merged_.contains(k) && !list_has(sd["unlocked_keys"], k) && !list_has(kept, k)) kept.push_back(v);
    }
    sd["locked_keys"] = kept;
    // What is in neither list is new to this profile and begins locked. The test reads the
    // filtered list assigned just above, so a key is not added twice.
    for (const std::string& k : merged_keys_)
        if (!list_has(sd["locked_keys"], k) && !list_has(sd["unlocked_keys"], k)) sd["locked_keys"].push_back(k);
    save_profile();
}

// Reads the graveyard for characters that ended in victory and hands the traits of their culture,
// god and class to the feat awarder as tags. winning_ is read back from the settings afterwards,
// so it also holds tags earned earlier.
void CreationScreen::gather_winning_titles() {
    Services& s = ctx_.s;
    Graveyard gy(s.console, s.config.user_dir);
    FeatServices fs;
    fs.settings = &s.settings->settings_data;
    fs.save_settings = [&s] { return s.settings->save_settings(); };
    FeatAwarder giver(s.console, fs);
    if (std::optional<Json> g = gy.loadData()) {
        for (const std::string& key : Graveyard::keys(*g)) {
            const Json& e = (*g)[key];
            // Each level is checked before it is read, so one malformed grave is skipped and the
            // rest still count.
            if (!e.is_object() || !e.contains("score_data") || !e["score_data"].is_object()) continue;
            if (json_str(e["score_data"], "condition", "") != "victory") continue;
            if (!e.contains("abilities") || !e["abilities"].is_object()) continue;
            for (const auto& [title, tr] : e["abilities"].items()) {
                // Abilities that are not marked generic, or belong to another group, earn no star.
                if (!tr.is_object() || !json_bool(tr, "generic", false)) continue;
                const std::string org = json_str(tr, "organize", "");
                if (org == "racial" || org == "god" || org == "class")
                    giver.add_victory_tag(json_str(tr, "title", title));
            }
        }
    }
    winning_ = s.settings->get_list("winning_tags");
}

// Replaces the map and keeps the world's land name in step with the generated one. It draws from
// the run's generator, not from own_.
void CreationScreen::new_home_land() {
    ctx_.continent.delete_tiles();
    ctx_.continent.generate("quelm", ctx_.s.rng);
    ctx_.s.world->land = "quelm";
}

// Puts the saved run into the live world and sheet. On failure the old tiles are already gone, so
// the caller must generate a home land; start_screen and press_continue both do.
bool CreationScreen::load_saved() {
    ctx_.continent.delete_tiles();
    OwnRestorer own(ctx_);
    // The application's own snapshot is preferred; the local one only has to live until this
    // function returns.
    IRunSnapshot& run = links_.run ? *links_.run : static_cast<IRunSnapshot&>(own);
    if (!saveload_.continue_run(run, saved_game_)) {
        // Nothing of it can be shown: it is kept aside before a new run can write over it.
        saveload_.keep_unusable("its world map could not be rebuilt");
        // Together with the status below this makes continuable() false, so the same broken run is
        // not offered again.
        saved_game_ = Json{{"EXISTS", false}};
        save_status_ = SaveStatus::Damaged;
        loaded_ = false;
        return false;
    }
    loaded_ = true;
    // A loaded character is not described by the three choices. The empty keys make record() find
    // nothing, and leave_loaded or randomize must fill them before a new character can be rolled.
    sel_ = {"", "", ""};
    return true;
}

// Goes back from the loaded character to choosing. It leaves the saved record alone, so the run
// can be loaded again. randomize passes false because it picks new keys itself; the others pass
// true and get the loadout back.
void CreationScreen::leave_loaded(bool reset_selection) {
    loaded_ = false;
    ctx_.continent.delete_tiles();
    ctx_.s.world->type = "none";
    new_home_land();
    if (reset_selection) load_loadout();
}

// Keys are refused while leaving, while typing in the search box, and while a pop-up is waiting or
// the queue is paused. Pointer presses do not come through here, so press_start and press_exit
// test gate_ on their own.
bool CreationScreen::accepts_keys() const {
    const MenuPopupQueue& q = *ctx_.s.menu_popups;
    return !gate_.disabled && !typing_ && q.queue.empty() && !q.paused;
}

// ---- layout ---------------------------------------------------------------------------

void CreationScreen::build_layout() {
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{14, 13, 20, 255}, Color{14, 13, 20, 255});
    add<Panel>("LeftPanel", Rect{8, 4, 304, 524}, Color{22, 21, 32, 255}, Color{60, 58, 80, 255});
    add<Panel>("MiddlePanel", Rect{320, 4, 324, 524}, Color{18, 17, 26, 255}, Color{60, 58, 80, 255});

    // Glory bar and the cycle button over it.
    auto& glory_btn = add<GloryButton>("GloryButton", "", Rect{16, 10, 288, 40});
    glory_btn.on_right = [this] { glory_right_click(); };
    glory_btn.normal = {30, 28, 44, 255};
    glory_btn.hover = {48, 44, 70, 255};
    glory_btn.border = {90, 80, 40, 255};
    glory_btn.on_pressed = [this] { cycle_next(); };
    glory_btn.on_enter = [this] {
        // The name reported to hover is a path, not the bare button name; write_description
        // compares against exactly this text.
        glory_hovered_ = true;
        play("Hover");
        hover("glory_progress/GloryButton");
    };
    glory_btn.on_exit = [this] {
        glory_hovered_ = false;
        hover("");
    };
    // The scale ends at 500, the same number refresh_glory_bar multiplies by; both have to change
    // together.
    meter_ = &add<ProgressBar>("meter", Rect{22, 14, 276, 8}, 500);
    meter_->fill = {200, 170, 60, 255};
    glory_label_ = &add<RichLabel>("glory", "", Vec2{276, 20}, Font{13, false});
    glory_label_->position = {22, 26};

    choices_ = &add<Node>("Buttons");
    // Created in the order culture, class, god, to match the index used by update_selected. They
    // ignore the mouse, as each lies over the button it marks.
    for (int i = 0; i < 3; ++i) {
        static const char* kNames[] = {"Select_Race", "Select_Class", "Select_God"};
        auto& m = add<Panel>(kNames[i], Rect{0, 0, 34, 34}, Color{0, 0, 0, 0}, Color{255, 255, 80, 255});
        m.border_width = 2;
        m.mouse_filter = MouseFilter::Ignore;
        markers_[static_cast<size_t>(i)] = &m;
    }

    // Figures.
    name_label_ = &add<RichLabel>("Description2", "", Vec2{308, 22}, Font{16, false});
    name_label_->position = {330, 12};
    body_ = &add<Sprite>("Sprite", "", Vec2{96, 96});
    body_->position = {392, 70};
    // The layers share the body's place and size, so the item pictures line up on the figure.
    // draw_figures finds each one by the slot name stored here.
    for (const char* slot : {"weapon_main", "weapon_off", "armor_chest", "armor_leg", "armor_hand", "armor_head"}) {
        auto& o = add<OptionalSprite>(slot, "", Vec2{96, 96});
        o.position = body_->position;
        overlays_.push_back({slot, &o});
    }
    auto& body_btn = add<Button>("Button_Body_Sprite", "", Rect{392, 70, 96, 96});
    // Fully transparent, so the button only catches the pointer over the figure and the picture
    // stays visible.
    body_btn.normal = body_btn.hover = body_btn.down = {0, 0, 0, 0};
    body_btn.border = {0, 0, 0, 0};
    body_btn.on_enter = [this] {
        // A loaded character has no selected culture to describe, so pointing at the figure does
        // nothing.
        if (loaded_) return;
        play("Hover");
        hover("Sprite/Button_Body_Sprite");
    };
    body_btn.on_exit = [this] { hover(""); };

    god_ = &add<Sprite>("God", "", Vec2{72, 72});
    god_->position = {540, 82};
    auto& god_btn = add<Button>("Button_God_Sprite", "", Rect{540, 82, 72, 72});
    god_btn.normal = god_btn.hover = god_btn.down = {0, 0, 0, 0};
    god_btn.border = {0, 0, 0, 0};
    god_btn.on_enter = [this] {
        if (loaded_) return;
        play("Hover");
        hover("God/Button_God_Sprite");
    };
    god_btn.on_exit = [this] { hover(""); };

    // Slot areas left and right of the body.
    struct SlotPlace {
        const char* area;
        const char* icon;
        Vec2 pos;
    };
    const SlotPlace places[] = {{"head", "Pev_Sprite/UI/slot_head.png", {340, 60}},
                                {"chest", "Pev_Sprite/UI/slot_chest.png", {340, 94}},
                                {"arm", "Pev_Sprite/UI/slot_arm.png", {340, 128}},
                                {"leg", "Pev_Sprite/UI/slot_leg.png", {340, 162}},
                                {"main", "Pev_Sprite/UI/slot_main.png", {500, 78}},
                                {"off", "Pev_Sprite/UI/slot_off.png", {500, 112}},
                                {"arm2", "Pev_Sprite/UI/slot_arm.png", {500, 146}}};
    for (const SlotPlace& p : places) {
        auto& b = add<Button>(p.area, "", Rect{p.pos.x, p.pos.y, 30, 30});
        b.icon = p.icon;
        // A string copy for the lambda to hold, since the loop variable is gone when the handler
        // runs.
        const std::string area = p.area;
        b.on_enter = [this, area] {
            play("Hover");
            hover(area);
        };
        b.on_exit = [this] { hover(""); };
        slot_icons_.push_back({area, nullptr});
    }
    for (int i = 1; i <= 3; ++i) {
        const std::string n = "P" + std::to_string(i);
        // The x is 540, 566 and 592 for the three buttons: 24 wide with a gap of 2.
        auto& b = add<Button>(n, std::to_string(i), Rect{540.0f + (i - 1) * 26.0f, 162, 24, 24}, Font{12, false});
        b.normal = {30, 50, 46, 255};
        b.on_enter = [this, n] {
            play("Hover");
            hover(n);
        };
        b.on_exit = [this] { hover(""); };
    }
    summary_label_ = &add<RichLabel>("Description3", "", Vec2{300, 300}, Font{15, false});
    summary_label_->position = {334, 206};

    // The description panel.
    add<Panel>("DescriptionPanel", Rect{652, 4, 364, 456}, Color{22, 21, 32, 255}, Color{60, 58, 80, 255});
    desc_label_ = &add<RichLabel>("Description", "", Vec2{340, 440}, Font{15, false});
    desc_label_->position = {664, 14};

    // Commands.
    auto button = [this](const std::string& n, const std::string& caption, Rect r, std::function<void()> press,
                         bool describes) -> Button& {
        auto& b = add<Button>(n, caption, r, Font{16, false});
        b.on_pressed = std::move(press);
        // With describes false the button only sounds, and the description stays on what it showed
        // before.
        b.on_enter = [this, n, describes] {
            play("Hover");
            if (describes) hover(n);
        };
        if (describes) b.on_exit = [this] { hover(""); };
        return b;
    };
    button("Continue", "", Rect{652, 468, 176, 44}, [this] { press_continue(); }, true);
    button("Button_Start", "Start", Rect{840, 468, 176, 44}, [this] {
        play("Wave");
        press_start();
    }, true);
    // Seven buttons of 132 with gaps of 10 start at 16, 158, 300 and so on to 868, and the last
    // ends at 1000, inside the 1024 wide screen.
    const float y = 548, w = 132, gap = 10;
    float x = 16;
    button("Randomize", "Randomize", Rect{x, y, w, 40}, [this] { randomize(); }, true);
    x += w + gap;
    button("Powers", "Powers", Rect{x, y, w, 40}, [this] { press_exit("ability_book"); }, true);
    x += w + gap;
    button("Armory", "Armoury", Rect{x, y, w, 40}, [this] { press_exit("armory"); }, true);
    x += w + gap;
    button("Nemesis", "Bestiary", Rect{x, y, w, 40}, [this] { press_exit("bestiary"); }, true);
    x += w + gap;
    auto& clear = button("ClearUnlocks", "[color=#a07070]Clear unlocks[/color]", Rect{x, y, w, 40},
                         [this] { clear_unlocks(); }, false);
    x += w + gap;
    button("Menu", "Menu", Rect{x, y, w, 40}, [this] { show_menu(); }, false);
    x += w + gap;
    button("Quit", "Back", Rect{x, y, w, 40}, [this] { press_exit("first"); }, false);
    // The button is made in every build and keeps its place in the row. Without developer tools it
    // is hidden, disabled and passed over by the mouse, and clear_unlocks tests the same flag
    // again.
    if (!ctx_.s.build_info->developer_tools) {
        clear.visible = false;
        clear.disabled = true;
        clear.mouse_filter = MouseFilter::Ignore;
    }

    search_box_ = &add<TextInput>("Search", Rect{16, 496, 288, 26});
    search_box_->placeholder = "search...";
    search_box_->lowercase = true;
    search_box_->on_focus = [this](bool gained) {
        // Gaining the focus clears the old search at once, and typing_ stops letters such as c, l
        // or r from changing the selection.
        if (gained) {
            search_box_->set_text("");
            typing_ = true;
            set_search("");
        } else {
            typing_ = false;
        }
    };
    search_box_->on_changed = [this](const std::string& t) { set_search(t); };

    const BuildInfo& g = *ctx_.s.build_info;
    auto& version = add<RichLabel>("version", "[color=#505050]" + escape_markup(g.version + "   " + g.export_type +
                                                                               "   " + g.os_type) + "[/color]",
                                   Vec2{308, 16}, Font{11, false});
    version.position = {330, 508};

    // Reads markers and hovered control at draw time. While a run is loaded the choice lines are
    // left out, since the hidden markers no longer stand on a choice.
    add<Lines>([this] {
        std::vector<std::pair<Vec2, Vec2>> out;
        // Half of the 96 pixel figure, so the lines end at its middle.
        const Vec2 body = body_->position + Vec2{48, 48};
        if (!loaded_) {
            Vec2 c[3];
            for (size_t i = 0; i < 3; ++i) c[i] = markers_[i]->position + Vec2{16, 16};
            out.push_back({c[0], c[1]});
            out.push_back({c[1], c[2]});
            for (const Vec2& p : c) out.push_back({p, body});
        }
        if (Button* b = find_button(hovered_)) {
            const std::string& h = hovered_;
            // Prayers lead to the god's figure and slots to the body; other hovered buttons get no
            // line of their own.
            if (h == "P1" || h == "P2" || h == "P3") out.push_back({b->position + Vec2{8, 8}, god_->position + Vec2{36, 36}});
            else if (std::find(std::begin(kSlotAreas), std::end(kSlotAreas), h) != std::end(kSlotAreas))
                out.push_back({b->position + Vec2{15, 15}, body});
        }
        return out;
    });

    // Holds pop-ups and the options menu; the z value lifts both over the rest of the screen.
    overlay_ = &add<Node>("Overlay");
    overlay_->z = 10;
}

Button* CreationScreen::find_button(const std::string& n) const {
    if (n.empty()) return nullptr;
    Node* node = find_descendant(n);
    // A node on its way out counts as absent, so a caller does not change or focus a button about
    // to be freed. Another kind of node with that name also gives null.
    if (!node || node->is_going()) return nullptr;
    return dynamic_cast<Button*>(node);
}

// The order matters: the choice buttons are made first, the pad grid then takes pointers to them,
// and update_selected moves the markers to their places. For an unloaded character it also rolls a
// new name and skin, so it is not a plain redraw.
void CreationScreen::rebuild() {
    if (Button* c = find_button("Continue")) {
        const bool on = continuable();
        c->disabled = !on;
        c->opacity = on ? 1.0f : 0.3f;
        c->mouse_filter = on ? MouseFilter::Stop : MouseFilter::Ignore;
    }
    build_choice_buttons();
    setup_deckbuttons();
    update_selected();
    refresh_glory_bar();
}

void CreationScreen::build_choice_buttons() {
    // The hovered control is kept by name: a rebuilt button under the pointer stays
    // described, a vanished one is dropped (never read after it is freed).
    const std::string keep = hovered_;
    choice_buttons_.clear();
    // Detached at once, so the old buttons are no longer found by name; destroyed on the
    // next frame, since a callback of one of them may still be running.
    while (!choices_->children().empty()) detached_.push_back(choices_->remove_child(choices_->children().back().get()));

    // A reference into the settings; nothing in the loop may change the locked list while it is in
    // use.
    const Json& locked = ctx_.s.settings->settings_data["locked_keys"];
    static const char* kHeads[] = {"[color=#a0a0a0][color=#ffff50]C[/color]ulture[/color]",
                                   "[color=#a0a0a0]C[color=#ffff50]l[/color]ass[/color]",
                                   "[color=#a0a0a0][color=#ffff50]R[/color]eligion[/color]"};
    const float anchor_x = 24;
    float y = 58;
    int head = 0;
    for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
        auto& h = choices_->add<RichLabel>(std::string("Head_") + choice_kind_name(k), kHeads[head++], Vec2{200, 16},
                                           Font{13, false});
        h.position = {anchor_x, y};
        y += 18;
        float x = anchor_x;
        bool row_open = false;
        // Every record gets a button, locked or not, so positions depend on the table alone and an
        // unlock moves nothing.
        for (const Choice& c : table(k)) {
            auto& b = choices_->add<Button>(button_name(k, c.title), "", Rect{x, y, 30, 30});
            b.icon = c.icon;
            b.add_to_group("startmenu");
            // Copies for the handlers, which outlive the loop and must not hold references into
            // it.
            const std::string key = c.title;
            const std::string bn = b.name;
            b.on_pressed = [this, k, key] { press_choice(k, key); };
            b.on_enter = [this, bn] {
                play("Hover");
                hover(bn);
            };
            b.on_exit = [this] { hover(""); };
            if (list_has(locked, c.title)) {
                // Disabled and ignored by the mouse, so a locked choice is neither pressed nor
                // described. press_choice checks the lists once more.
                b.disabled = true;
                b.mouse_filter = MouseFilter::Ignore;
                b.modulate = kLocked;
                choices_->add<LockMark>(Vec2{x, y});
            }
            // The victory mark: a small star in the corner.
            if (ctx_.s.settings->get_bool("victory_markers") &&
                std::find(winning_.begin(), winning_.end(), c.trait) != winning_.end()) {
                auto& v = b.add<RichLabel>("victory", "[color=#ff9020]*[/color]", Vec2{12, 12}, Font{12, false});
                v.position = {20, -2};
            }
            choice_buttons_.push_back(&b);
            row_open = true;
            // The places run 24, 56, 88, 120, 152, 184. 184 is not below 172, so the sixth button
            // ends the row and the next starts at 24, 32 lower.
            if (x < kWrapX) {
                x += kChoiceStep;
            } else {
                x = anchor_x;
                y += kChoiceStep;
                row_open = false;
            }
        }
        // Only a partly filled row still needs its height added. After exactly six buttons y has
        // moved already, and adding it again would leave an empty row.
        if (row_open) y += kChoiceStep;
        y += 8;
    }
    // Set before refresh_hover, so the tree works out the pointer's target against the new
    // buttons.
    hovered_ = find_button(keep) ? keep : "";
    ctx_.tree.refresh_hover();
}

void CreationScreen::setup_deckbuttons() {
    // Fifteen columns: the first starts with the menu, the next five with the glory button, and
    // the last nine with the commands. The choice rows are added underneath.
    grid_.assign(15, {});
    grid_[0].push_back(find_button("Menu"));
    for (int c = 1; c <= 5; ++c) grid_[static_cast<size_t>(c)].push_back(find_button("GloryButton"));
    const char* last[] = {"head", "main", "off", "arm", "chest", "leg", "P1", "P2", "P3"};
    for (int c = 6; c <= 14; ++c) {
        auto& col = grid_[static_cast<size_t>(c)];
        // These nine columns repeat the same six commands, so moving sideways stays on a command;
        // only the seventh place differs, taken from last.
        for (const char* n : {"Button_Start", "Continue", "Powers", "Armory", "Nemesis", "Quit"}) col.push_back(find_button(n));
        col.push_back(find_button(last[c - 6]));
    }
    // Each kind's buttons go to the column of their place in the row; the rest of the
    // columns get an empty place so the rows stay aligned (cells past the last column dropped).
    for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
        int col = 0;
        std::vector<bool> used(grid_.size(), false);
        for (const Choice& c : table(k)) {
            Button* b = find_button(button_name(k, c.title));
            if (static_cast<size_t>(col) < grid_.size()) {
                grid_[static_cast<size_t>(col)].push_back(b);
                used[static_cast<size_t>(col)] = true;
            }
            // Wraps after six, the same row length build_choice_buttons draws, so a column holds
            // the buttons that stand above each other on screen.
            col = col >= 5 ? 0 : col + 1;
        }
        for (size_t c = 0; c < grid_.size(); ++c)
            if (!used[c]) grid_[c].push_back(nullptr);
    }
    // The focus moves only when it is gone or outside this screen. A pop-up's button lies under
    // overlay_ and counts as inside, so a rebuild does not take the focus from it.
    Node* focus = ctx_.tree.pointer().focus.get();
    if (!focus || focus->is_going() || !is_ancestor_of(this, focus))
        if (Button* s = find_button("Button_Start")) ctx_.tree.focus(s);
}

// ---- refresh --------------------------------------------------------------------------

std::string CreationScreen::start_caption() const { return loaded_ ? "Continue" : "Start"; }

std::string CreationScreen::continue_caption() const {
    return loaded_ ? "[color=#a05050]Clear [color=#ffff50]S[/color]ave[/color]"
                   : "[color=#50a050]Load [color=#ffff50]S[/color]ave[/color]";
}

// Brings the screen in line with sel_ and loaded_. Each call for an unloaded character fills the
// sheet anew with a fresh name and the next skin, so call it when the choice changes, not merely
// to redraw. A loaded character's sheet is left as it is.
void CreationScreen::update_selected() {
    for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
        Node* m = markers_[static_cast<size_t>(k)];
        if (loaded_) {
            m->position = {424, 36};  // Pos_Continue: over the body figure
            m->visible = false;
            continue;
        }
        m->visible = true;
        // The frame is 34 wide and the button 30, so a shift of 2 centres it. Without a button for
        // the key the marker stays where it was.
        if (Button* b = find_button(button_name(k, selected(k)))) m->position = b->position - Vec2{2, 2};
    }
    if (Button* c = find_button("Continue")) c->label = continue_caption();
    if (Button* s = find_button("Button_Start")) s->label = start_caption();
    apply_filter();

    if (!loaded_) {
        const Choice* race = record(ChoiceKind::Race);
        const Choice* cls = record(ChoiceKind::Class);
        const Choice* god = record(ChoiceKind::God);
        // With one record missing the sheet keeps its former content; press_start refuses in the
        // same case.
        if (race && cls && god) {
            NameGenerator names(ctx_.s.rng);
            const std::string skin = skin_path(race->sprite, skin_variant_);
            // Stepped on after use, so going through the choices also shows the different skins in
            // turn.
            skin_variant_ = next_skin_variant(skin_variant_);
            fill_new_sheet(*ctx_.s.sheet, *ctx_.s.tables, *race, *cls, *god, names.generate_name(), skin);
        }
    }
    draw_figures();
    write_description();
}

void CreationScreen::apply_filter() {
    const Json& locked = ctx_.s.settings->settings_data["locked_keys"];
    for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
        for (const Choice& c : table(k)) {
            Button* b = find_button(button_name(k, c.title));
            if (!b) continue;
            // A locked choice stays dark even when the search matches it, so a hit never looks
            // like something that can be picked.
            if (list_has(locked, c.title)) {
                b->modulate = kLocked;
                continue;
            }
            b->modulate = ct::search_matches(c, search_, *ctx_.s.tables) ? kWhite : kSearchMiss;
        }
    }
}

Color CreationScreen::choice_tint(const std::string& n) const {
    // A name without a button reads as white, the same as an unfiltered choice.
    Button* b = find_button(n);
    return b ? b->modulate : kWhite;
}

void CreationScreen::draw_figures() {
    const PlayerSheet& sh = *ctx_.s.sheet;
    god_->texture = json_str(sh.God, "sprite", "");
    body_->texture = sh.sprite_skin;
    for (auto& [slot, sprite] : overlays_) {
        // Slot names and sheet fields differ slightly: armor_leg reads armor_legs and armor_hand
        // reads armor_hands. A name not listed would fall through to the head.
        const std::optional<Item>* it = slot == "weapon_main"   ? &sh.weapon_main
                                        : slot == "weapon_off"  ? &sh.weapon_off
                                        : slot == "armor_chest" ? &sh.armor_chest
                                        : slot == "armor_leg"   ? &sh.armor_legs
                                        : slot == "armor_hand"  ? &sh.armor_hands
                                                                : &sh.armor_head;
        // An empty slot clears the picture, and OptionalSprite then draws nothing.
        sprite->texture = *it ? (*it)->sprite : "";
    }
    for (const char* area : kSlotAreas) {
        Button* b = find_button(area);
        const std::optional<Item>* it = ct::slot_item(sh, area);
        if (!b || !it) continue;
        // Grey means empty, magenta an item whose first ability is real, white a plain item. Only
        // the first ability is looked at, so "none" there makes the item plain whatever follows.
        if (!*it) b->modulate = kEmptySlot;
        else if (!(*it)->abilities.empty() && (*it)->abilities[0] != "none") b->modulate = kMagenta;
        else b->modulate = kWhite;
    }
}

// Chooses the text by the name in hovered_ and rewrites the description, name line and summary
// together. Fixed names are compared first and choice prefixes last; a name that fits neither
// gives an empty description.
void CreationScreen::write_description() {
    const DataTables& t = *ctx_.s.tables;
    const PlayerSheet& sh = *ctx_.s.sheet;
    const std::string& h = hovered_;
    std::string d;
    if (h.empty()) {
        d = ct::none_description(gamepad_active_);
    } else if (h == "P1" || h == "P2" || h == "P3") {
        // Turns the digit in the name into a number: "P2" gives 2.
        d = ct::prayer_description(sh, h[1] - '0', t);
    } else if (std::find(std::begin(kSlotAreas), std::end(kSlotAreas), h) != std::end(kSlotAreas)) {
        d = ct::slot_description(sh, h, t, loaded_);
    } else if (h == "Button_Start") {
        d = ct::start_description(saved_game_.value("EXISTS", Json(false)) == Json(true) && !loaded_);
    } else if (h == "Armory") {
        d = ct::armory_description();
    } else if (h == "Nemesis") {
        d = ct::nemesis_description();
    } else if (h == "Powers") {
        d = ct::powers_description();
    } else if (h == "Continue") {
        d = ct::continue_description();
    } else if (h == "Randomize") {
        d = ct::randomize_description();
    } else if (h == "glory_progress/GloryButton") {
        d = ct::glory_help_text(static_cast<double>(ctx_.s.settings->get_int("cycle_current")));
    } else if (h == "God/Button_God_Sprite") {
        const Choice* god = record(ChoiceKind::God);
        d = loaded_ || !god ? "[color=#c0c0c0]" : ct::god_figure_description(*god, t);
    } else if (h == "Sprite/Button_Body_Sprite") {
        const Choice* race = record(ChoiceKind::Race);
        d = loaded_ || !race ? "[color=#c0c0c0]" : ct::culture_figure_description(*race, t);
    } else {
        for (ChoiceKind k : {ChoiceKind::Race, ChoiceKind::Class, ChoiceKind::God}) {
            const std::string prefix = std::string(choice_kind_name(k)) + "_";
            // Matches at the start of the name only. "class_" is cut off and the rest is the table
            // key, so keys may contain underscores themselves.
            if (h.rfind(prefix, 0) != 0) continue;
            if (const Choice* c = table(k).find(h.substr(prefix.size()))) {
                d = ct::choice_description(k, *c, t, winning_);
                break;
            }
        }
    }
    description_ = d;
    name_text_ = ct::name_line(sh, t, loaded_);
    summary_ = ct::summary_text(sh, t, loaded_);
    desc_label_->set_text(description_);
    name_label_->set_text(name_text_);
    summary_label_->set_text(summary_);
}

void CreationScreen::hover(const std::string& control) {
    hovered_ = control;
    write_description();
}

void CreationScreen::set_search(const std::string& text) {
    // Lowered here as well as in the box, because scripts and other callers can pass any text.
    std::string low = text;
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    search_ = low;
    apply_filter();
}

// ---- choosing ---------------------------------------------------------------------------

void CreationScreen::press_choice(ChoiceKind kind, const std::string& key) {
    play("Hover");
    // Comes before the new key is stored: leave_loaded reloads all three keys and would otherwise
    // overwrite the one just pressed.
    if (loaded_) leave_loaded(true);
    // A key that is still locked, or belongs to another kind, changes nothing, though a loaded
    // character has been left by then.
    if (ctx_.s.settings->list_has("unlocked_keys", key) && table(kind).has(key))
        sel_[static_cast<size_t>(kind)] = key;
    update_selected();
}

void CreationScreen::step(ChoiceKind kind) {
    if (loaded_) {
        // With a loaded run the first press only goes back to the loadout; the next press starts
        // stepping.
        leave_loaded(true);
    } else {
        const std::vector<std::string> av = available(kind);
        std::string& cur = sel_[static_cast<size_t>(kind)];
        auto it = std::find(av.begin(), av.end(), cur);
        // After the last available key comes the first: with a, b, c and c selected the result is
        // a. A selected key that is not available, such as a locked fallback, stays.
        if (it != av.end()) cur = (it + 1 == av.end()) ? av.front() : *(it + 1);
    }
    update_selected();
    play("Hover");
}

void CreationScreen::randomize() {
    play("Hover");
    // Keeps sel_ empty instead of reloading it, because the loop below picks the keys.
    if (loaded_) leave_loaded(false);
    for (ChoiceKind k : {ChoiceKind::Class, ChoiceKind::God, ChoiceKind::Race}) {
        const std::vector<std::string> av = available(k);
        if (av.empty()) {
            // Nothing of this kind is available: the loadout's record stays.
            if (selected(k).empty()) load_loadout();
            continue;
        }
        // Drawn from own_, so rolling choices does not advance the generator that builds the land.
        // The same key may come up twice in a row.
        sel_[static_cast<size_t>(k)] = av[own_.index(av.size())];
    }
    update_selected();
}

void CreationScreen::press_continue() {
    if (gate_.disabled) return;
    // The button works as a switch: while a run is loaded it leaves that run, and otherwise it
    // loads it. The saved record is not erased either way.
    if (loaded_) {
        leave_loaded(true);
        update_selected();
        return;
    }
    if (!continuable()) return;
    auto& fx = add<AnimatedSprite>("Dumuzi", "Effects/Dumuzi", Vec2{96, 96}, 12, 30.0);
    fx.position = body_->position;
    // The effect frees itself at its end, so no pointer to it is kept.
    fx.free_on_finish = true;
    play("Invoke");
    // load_saved has removed the tiles and marked the run as unusable. The new land replaces the
    // map, and the full rebuild is what turns the Continue button off.
    if (!load_saved()) {
        new_home_land();
        rebuild();
        return;
    }
    update_selected();
}

void CreationScreen::press_start() {
    if (gate_.disabled || menu_shown_) return;
    Services& s = ctx_.s;
    // Remembered at the top because it decides both the preparation below and the label asked for
    // at the end.
    const bool was_loaded = loaded_;
    if (!was_loaded) {
        const Choice* race = record(ChoiceKind::Race);
        const Choice* cls = record(ChoiceKind::Class);
        const Choice* god = record(ChoiceKind::God);
        if (!race || !cls || !god) {
            s.console.warn("Start refused: a culture, class or god is missing from the tables");
            return;
        }
        // Stored before leaving, so the next visit opens with the choices of this run.
        s.settings->save_loadout(race->title, cls->title, god->title);
    }
    s.world->cycle = s.settings->get_int("cycle_current");
    // Only a new character resets the world; doing so for a loaded one would throw away the run
    // just put back.
    if (!was_loaded) {
        // A run of another format was left as it is; a new character sets it aside first.
        if (save_status_ == SaveStatus::InvalidVersion) saveload_.set_aside_other_format();
        // The start tile is unexplored, so entering it empties the saved run.
        s.world->restart();
        // With a store attached the erasing is left to it; without one the saved file is removed
        // directly.
        if (!s.world->store) saveload_.erase_run();
    }
    play("Wave");
    // A loaded run goes straight to the game, a new character first to the "verse" screen.
    request(was_loaded ? "game" : "verse");
    gate_.disabled = true;  // also when the root could not take the request
}

void CreationScreen::press_exit(const std::string& label) {
    // The compendium buttons keep the loadout even when nothing else happens.
    if (label != "first" && !loaded_) {
        const Choice* race = record(ChoiceKind::Race);
        const Choice* cls = record(ChoiceKind::Class);
        const Choice* god = record(ChoiceKind::God);
        // Skipped for a loaded run, whose empty selection must not replace the stored loadout.
        // This happens before the gate is tested.
        if (race && cls && god) ctx_.s.settings->save_loadout(race->title, cls->title, god->title);
    }
    if (gate_.disabled || menu_shown_) return;
    request(label);
}

void CreationScreen::show_menu() {
    if (menu_shown_ || gate_.disabled) return;
    // MenuLinks may come without this function, as from the one-argument factory; calling an empty
    // std::function would throw.
    if (!links_.open_options_menu) return;  // no options menu in this build
    play("Hover");
    links_.open_options_menu(*overlay_);
    ctx_.s.engine->pause("options_menu");
    // Set here so that a second press in the same frame is refused; from the next update on the
    // value follows options_menu_open.
    menu_shown_ = true;
}

// ---- glory, unlocks, cycles -------------------------------------------------------------

void CreationScreen::glory_frame() {
    SettingsProfile& st = *ctx_.s.settings;
    Json& sd = st.settings_data;
    const double added = st.get_real("glory_added");
    // One point moves per frame, so 12 added points fill the bar over 12 frames. The profile is
    // saved at each step, so leaving midway loses no points.
    if (added > 0) {
        sd["glory"] = st.get_real("glory") + 1;
        sd["glory_added"] = added - 1;
        save_profile();
    }
    const bool any_locked = sd["locked_keys"].is_array() && !sd["locked_keys"].empty();
    double needed = st.get_real("glory_needed");
    // Once the screen is leaving, an unlock would roll the new character's sheet anew
    // under the run that has just begun; the glory waits for the next visit.
    if (any_locked && !gate_.disabled && st.get_real("glory") >= needed) {
        // What is left over counts for the next unlock: 7 glory with 5 needed leaves 2. At most
        // one key is unlocked per frame.
        sd["glory"] = st.get_real("glory") - needed;
        needed += 3;
        // The price climbs by 3 and stops at 10: from 5 it goes to 8, then 10, and stays there.
        if (needed >= 10) needed = 10;
        sd["glory_needed"] = needed;
        save_profile();
        unlock_random_key();
    }
    refresh_glory_bar();
}

void CreationScreen::refresh_glory_bar() {
    const SettingsProfile& st = *ctx_.s.settings;
    const double glory = st.get_real("glory"), needed = st.get_real("glory_needed");
    // 3 of 7 glory gives 214 of the bar's 500. A need of 0 would divide by zero, so it shows a
    // full bar instead, and the clamp below holds back glory beyond the need.
    double len = needed > 0 ? std::trunc(500 * glory / needed) : 500;
    meter_->value = std::clamp(len, 0.0, 500.0);
    glory_label_->set_text("[color=#c0c0c0][center][color=#ffff50]" + whole_text(glory) +
                           "[/color]  [color=#707070]/" + whole_text(needed) + "[/color]    " +
                           int_to_cycle_name(static_cast<double>(st.get_int("cycle_current"))));
}

void CreationScreen::unlock_random_key() {
    Json& sd = ctx_.s.settings->settings_data;
    Json& locked = sd["locked_keys"];
    if (!locked.is_array() || locked.empty()) return;
    const size_t i = own_.index(locked.size());
    // Copied out before the erase, which destroys the element. An entry that is not a string is
    // removed without unlocking anything.
    const std::string key = locked[i].is_string() ? locked[i].get<std::string>() : "";
    locked.erase(i);
    if (!key.empty()) sd["unlocked_keys"].push_back(key);
    save_profile();
    // The lists are changed and saved by now, so the new button appears unlocked. The pop-up is
    // queued afterwards, and from that moment accepts_keys refuses keys.
    rebuild();
    if (merged_.contains(key)) ctx_.s.menu_popups->queue.push_back(PopupRecord{"unlock", merged_[key]});
}

void CreationScreen::cycle_next() {
    if (loaded_) return;
    SettingsProfile& st = *ctx_.s.settings;
    const int64_t cur = st.get_int("cycle_current"), top = st.get_int("cycle_unlocked");
    // Runs from 1 to the highest unlocked cycle and then back to 1: with 3 unlocked, 3 is followed
    // by 1. A stored value above the limit also returns to 1.
    st.set("cycle_current", cur < top ? cur + 1 : 1);
    play("Hover");
    save_profile();
    refresh_glory_bar();
    // The pointer is usually still on the button, whose help text names the current cycle, so the
    // text is written again.
    write_description();
}

void CreationScreen::cycle_prev() {
    if (loaded_) return;
    SettingsProfile& st = *ctx_.s.settings;
    const int64_t cur = st.get_int("cycle_current"), top = st.get_int("cycle_unlocked");
    // The mirror of cycle_next: from 1 it goes to the highest unlocked cycle.
    st.set("cycle_current", cur > 1 ? cur - 1 : top);
    play("Hover");
    save_profile();
    refresh_glory_bar();
    write_description();
}

void CreationScreen::glory_right_click() {
    // One right click can arrive twice, through the button's on_right and through the
    // "mouse_right" action in input. The counter has to climb back to 5, one per frame, before
    // another is taken, so the pair counts once.
    if (!accepts_keys() || loaded_ || right_clicks_ < 5) return;
    right_clicks_ = 0;
    cycle_prev();
}

void CreationScreen::clear_unlocks() {
    if (!ctx_.s.build_info->developer_tools) return;
    // The lock lists must be completed right after the reset and before the loadout is read, since
    // its fallback depends on what is locked.
    ctx_.s.settings->clear_unlocks();
    add_new_keys_to_locked();
    // A loaded character stays shown; leaving it picks up the cleared loadout.
    if (!loaded_) load_loadout();
    save_profile();
    rebuild();
}

// ---- pop-ups ------------------------------------------------------------------------------

void CreationScreen::spawn_popup(const Json& data, const std::string& type) {
    // Other types are ignored without an error and without taking an id.
    if (type != "unlock") return;
    const uint64_t id = next_popup_id_++;
    MenuPopupQueue& q = *ctx_.s.menu_popups;
    // The callback removes the id both from the shared queue and from popups_, which state()
    // counts; missing either would leave a closed pop-up listed as open.
    auto& p = overlay_->add<UnlockPopup>([this, id, &q] {
        q.popup_closed(id);
        std::erase(popups_, id);
    });
    q.popup_opened(id);
    popups_.push_back(id);
    play("Invoke");
    auto& icon = p.add<Sprite>("icon", json_str(data, "icon", ""), Vec2{48, 48});
    icon.position = {176, 16};
    // Missing fields read as empty text, so an incomplete record still gives a pop-up that can be
    // closed.
    const std::string text = json_str(data, "name", "") + " unlocked!" + "\n\n[color=#a070a0]" +
                             json_str(data, "brief", "") + "[/color]";
    auto& label = p.add<RichLabel>("text", "[center]" + text + "[/center]", Vec2{380, 100}, Font{16, false});
    label.position = {10, 72};
    UnlockPopup* pp = &p;
    auto& ok = p.add<Button>("ButtonA", "OK", Rect{150, 172, 100, 36});
    ok.on_enter = [this] { play("Hover"); };
    // The pointer is good for as long as the button can be pressed, because the button is a child
    // of the pop-up.
    ok.on_pressed = [pp] { pp->close(); };
    // Gives the pad and keyboard a target at once; the focus was on the screen behind.
    ctx_.tree.focus(&ok);
}

int CreationScreen::open_popups() const { return static_cast<int>(popups_.size()); }

// ---- frame and input ----------------------------------------------------------------------

void CreationScreen::update(double /*dt*/) {
    // The choice buttons replaced during the last frame are destroyed here, after their callbacks
    // have returned.
    detached_.clear();
    // Counts frames since the last accepted right click and stops at 5, the value
    // glory_right_click waits for.
    if (right_clicks_ < 5) ++right_clicks_;
    menu_shown_ = ctx_.s.ui->options_menu_open;
    // Runs before glory_frame, so an unlock made in this frame is picked up in the next one at the
    // earliest.
    ctx_.s.menu_popups->process_check();
    glory_frame();
    const InputState& in = ctx_.tree.input();
    if (accepts_keys() && in.is_action_pressed("tab") && !in.is_action_pressed("alt") &&
        !in.is_action_pressed("shift")) {
        // Holding Tab rolls a new character every 15 frames, about four times a second at 60
        // frames per second. Letting go, or a state that refuses keys, starts the count again.
        if (++tab_hold_ >= 15) {
            tab_hold_ = 0;
            randomize();
        }
    } else {
        tab_hold_ = 0;
    }
}

void CreationScreen::input(InputEvent& ev) {
    // Noted before the filters below, so releases and events already consumed still show which
    // device is in use. It selects the wording of the idle description.
    if (ev.kind == InputEvent::Kind::Pad) gamepad_active_ = true;
    else if (ev.kind == InputEvent::Kind::MouseMove || ev.kind == InputEvent::Kind::Key) gamepad_active_ = false;
    if (!ev.pressed || ev.echo || ev.action.empty() || ev.consumed) return;
    if (!accepts_keys()) return;
    const std::string& a = ev.action;
    const bool full_pad = ctx_.s.settings->get_text("gamepad_mode") == "full";
    const InputState& in = ctx_.tree.input();
    bool used = true;
    if (a == "mouse_right") {
        Button* g = find_button("GloryButton");
        if (g && g->hovered()) glory_right_click();
        // Leaving the event unconsumed lets the glory button see the same click; glory_right_click
        // drops the second call.
        used = false;  // the pointer event stays free for the widgets
    } else if (a == "enter") {
        press_start();
    } else if (a == "gamepad_y" && full_pad) {
        press_exit("first");
    } else if (a == "tab" && !in.is_action_pressed("alt") && !in.is_action_pressed("shift") && !ev.shift) {
        randomize();
        // The press has rolled once already, so the hold count starts afresh and the first repeat
        // comes a full 15 frames later.
        tab_hold_ = 0;
    } else if (a == "gamepad_b" && full_pad) {
        randomize();
    } else if (a == "c") {
        step(ChoiceKind::Race);
    } else if (a == "l") {
        step(ChoiceKind::Class);
    } else if (a == "r") {
        step(ChoiceKind::God);
    } else if (a == "escape") {
        show_menu();
    } else if (a == "clear_unlocks" && ctx_.s.build_info->developer_tools) {
        clear_unlocks();
    } else if (a == "s" && continuable() && find_button("Continue") && !find_button("Continue")->disabled) {
        press_continue();
    } else {
        // A key without a meaning here is not consumed and stays available to others.
        used = false;
    }
    if (used) ev.consume();
}

void CreationScreen::state(Json& out) const {
    // Nothing may have the focus, so the pointer is tested before its name is read.
    Node* f = ctx_.tree.pointer().focus.get();
    out["selection"] = Json{{"culture", selected(ChoiceKind::Race)},
                            {"class", selected(ChoiceKind::Class)},
                            {"god", selected(ChoiceKind::God)},
                            {"focused", f ? f->name : std::string()},
                            {"loaded", loaded_}};
    const SettingsProfile& st = *ctx_.s.settings;
    out["progress"] = Json{{"glory", st.get_real("glory")},
                           {"glory_needed", st.get_real("glory_needed")},
                           {"glory_added", st.get_real("glory_added")},
                           {"cycle_current", st.get_int("cycle_current")},
                           {"cycle_unlocked", st.get_int("cycle_unlocked")},
                           {"locked", st.get_list("locked_keys").size()},
                           {"unlocked_keys", st.get_list("unlocked_keys")},
                           {"popups_open", popups_.size()},
                           {"popups_waiting", ctx_.s.menu_popups->queue.size()}};
}

// Passes empty links: a saved run is then restored by OwnRestorer, and show_menu does nothing.
std::unique_ptr<Screen> make_creation_screen(GameContext& ctx) { return make_creation_screen(ctx, MenuLinks{}); }

std::unique_ptr<Screen> make_creation_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<CreationScreen>(ctx, std::move(links));
}

}  // namespace quelm
