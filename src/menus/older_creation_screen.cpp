/*
 * Builds a new character straight in the shared player sheet from a race and a class read out of
 * one JSON table. The constructor loads the choices, reads the last saved body and calls
 * refresh(), which draws a name and a bag, fills the sheet and updates the pictures and text.
 * choose_race() and choose_class() change one title and go through refresh() again, so what the
 * panel shows is what the sheet holds. start() therefore fills in nothing more: it saves the body,
 * makes sure there is a land, and restarts the world with the sheet as it stands.
 */
#include "menus/older_creation_screen.h"

#include <algorithm>

#include "board/continent.h"
#include "board/names.h"
#include "core/data_tables.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/world_state.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {

namespace {

constexpr const char* kTable = "Table_RacesClasses.json";
constexpr Color kChosen{77, 255, 77, 255};  // 0.3, 1, 0.3

// Ties a record's title to its button's node name. The two can differ (Beast sits on
// ButtonRaceWild), so a race's button has to be looked up here and cannot be built from the title.
struct RaceButton {
    const char* title;
    const char* button;
};
constexpr RaceButton kRaceButtons[] = {{"Human", "ButtonRaceHuman"}, {"Elf", "ButtonRaceElf"},
                                       {"Orc", "ButtonRaceOrc"},     {"Undead", "ButtonRaceUndead"},
                                       {"Beast", "ButtonRaceWild"},  {"Jinn", "ButtonRaceJinn"}};

const char* race_button(const std::string& title) {
    for (const RaceButton& r : kRaceButtons)
        if (title == r.title) return r.button;
    return "";
}

// Each field has a fallback, so a record with gaps still loads: the title falls back to the
// record's key, the name to the title, the kind to race and the numbers to 0.
// check_older_choices() is where such gaps are reported.
OlderChoice read_choice(const std::string& key, const Json& j) {
    OlderChoice c;
    c.raw = j;
    c.title = json_str(j, "title", key);
    c.kind = json_str(j, "kind", "race");
    c.name = json_str(j, "name", c.title);
    c.sprite = json_str(j, "sprite", "");
    c.description = json_str(j, "description", "");
    c.hp = json_real(j, "hp", 0);
    c.speed = json_real(j, "speed", 0);
    c.str = json_real(j, "str", 0);
    c.dex = json_real(j, "dex", 0);
    c.wil = json_real(j, "wil", 0);
    c.weapon = json_str(j, "weapon", "none");
    // Clamped while still 64 bits wide, so a huge number cannot wrap when it becomes an int; a bag
    // of -3 turns into 0, which draws nothing.
    c.bag = static_cast<int>(std::clamp<int64_t>(json_int(j, "bag", 0), 0, kMaxSheetBag));
    if (j.contains("random_bag") && j["random_bag"].is_array())
        for (const Json& k : j["random_bag"])
            if (k.is_string()) c.random_bag.push_back(k.get<std::string>());
    return c;
}

// Weapons are searched first, so a key found in both tables gives the weapon. The caller gets a
// copy and may move it into a bag without touching the tables.
std::optional<Item> item_of(const DataTables& t, const std::string& key) {
    if (const Item* w = t.weapon_table.weapon_data.find(key)) return *w;
    if (const Item* a = t.armor_table.armor_data.find(key)) return *a;
    return std::nullopt;
}

std::string figure(const char* label, double v) {
    return "\n[color=#c0c0c0]" + std::string(label) + ": [/color][color=#ffff00]" + whole_text(v) + "[/color]";
}

}  // namespace

// The first match wins. The pointer goes into the vector itself, so it holds only as long as that
// list is neither changed nor destroyed.
const OlderChoice* OlderChoices::race(const std::string& title) const {
    for (const OlderChoice& c : races)
        if (c.title == title) return &c;
    return nullptr;
}

const OlderChoice* OlderChoices::cls(const std::string& title) const {
    for (const OlderChoice& c : classes)
        if (c.title == title) return &c;
    return nullptr;
}

OlderChoices load_older_choices(const std::string& data_dir, Console& console) {
    OlderChoices out;
    JsonParse p = load_json_file(join_path(data_dir, kTable));
    if (!p.value || !p.value->is_object()) {
        console.warn(std::string(kTable) + ": " + (p.value ? "the top level is not an object" : p.error) +
                     "; the older creation screen has no races");
        return out;
    }
    for (const auto& [key, rec] : p.value->items()) {
        if (!rec.is_object()) continue;
        // Any kind other than class, a misspelt one included, files the record under the races.
        OlderChoice c = read_choice(key, rec);
        (c.kind == "class" ? out.classes : out.races).push_back(std::move(c));
    }
    return out;
}

// Gathers all the problems it finds instead of stopping at the first; just a table that cannot be
// read ends the check early. It looks at the raw JSON and not at load_older_choices(), whose
// fallbacks would hide missing fields.
void check_older_choices(const std::string& dir, std::vector<std::string>& problems) {
    const std::string file = kTable;
    auto fail = [&](const std::string& key, const std::string& field, const std::string& what) {
        problems.push_back(file + ": " + key + ": " + field + ": " + what);
    };
    JsonParse p = load_json_file(join_path(dir, file));
    if (!p.value || !p.value->is_object()) return fail("(file)", "(file)", p.value ? "the top level is not an object" : "missing or does not parse");
    // A missing or broken item table counts as an empty one, so the item keys looked up in it are
    // reported as unknown and the check still runs on.
    auto keys_of = [&](const char* table) {
        JsonParse t = load_json_file(join_path(dir, table));
        return t.value && t.value->is_object() ? *t.value : Json::object();
    };
    const Json weapons = keys_of("Table_Weapons.json"), armour = keys_of("Table_Armor.json");
    const Json& recs = *p.value;
    for (const char* key : {"Human", "Elf", "Orc", "Undead", "Beast", "Jinn", "Survivor"})
        if (!recs.contains(key)) fail(key, "(record)", "missing");
    for (const auto& [key, rec] : recs.items()) {
        if (!rec.is_object()) {
            fail(key, "(record)", "is not an object");
            continue;
        }
        // The screen finds records by title while the required records are looked up by key, so
        // the two must agree.
        if (json_str(rec, "title", "") != key) fail(key, "title", "is not the record's key");
        const std::string kind = json_str(rec, "kind", "");
        if (kind != "race" && kind != "class") fail(key, "kind", "is neither race nor class");
        std::vector<const char*> texts = {"name", "description"};
        if (kind == "race") texts.push_back("sprite");
        // contains() has to come first: the record is const, and indexing a const Json needs the
        // key to be there.
        for (const char* f : texts)
            if (!rec.contains(f) || !rec[f].is_string()) fail(key, f, "missing or not a text");
        for (const char* f : {"hp", "speed", "str", "dex", "wil"})
            if (!rec.contains(f) || !rec[f].is_number()) fail(key, f, "missing or not a number");
        // Weapon and bag belong to the class alone, so a race record is done here.
        if (kind != "class") continue;
        const std::string w = json_str(rec, "weapon", "");
        if (w != "none" && !weapons.contains(w)) fail(key, "weapon", "'" + w + "' is not a key of Table_Weapons.json");
        if (!rec.contains("bag") || !rec["bag"].is_number_integer() || rec["bag"].get<int64_t>() < 0)
            fail(key, "bag", "is not a whole number of items");
        if (!rec.contains("random_bag") || !rec["random_bag"].is_array()) {
            fail(key, "random_bag", "is not a list");
            continue;
        }
        // dump() prints an entry of whatever type, so a number in the list can be shown in the
        // message just like an unknown key.
        for (const Json& k : rec["random_bag"])
            if (!k.is_string() || (!weapons.contains(k.get<std::string>()) && !armour.contains(k.get<std::string>())))
                fail(key, "random_bag", k.dump() + " is not a weapon or armour key");
    }
}

std::optional<std::string> read_body_file(const std::string& user_dir, Console& console) {
    const std::string path = join_path(user_dir, kBodyFile);
    UserJson r = read_user_json(path, console);
    // No file is the normal state before the first run is started, so it passes without a console
    // line.
    if (r.status == ReadStatus::Absent) return std::nullopt;
    if (r.status == ReadStatus::Corrupt) {
        console.warn("body.save could not be read; the saved body is the default");
        return std::nullopt;
    }
    // The type test must stay in front, because get<std::string>() throws on any other JSON type.
    // A text that is a plain relative path ending in .png passes; one ending in .jpg does not.
    const bool ours = r.value.is_string() && is_safe_relative_path(r.value.get<std::string>()) &&
                      r.value.get<std::string>().ends_with(".png");
    if (!ours) {
        // Not what this screen writes: kept for whoever made it, and the default shown.
        const auto dest = set_file_aside(path, "foreign", console);
        console.warn("body.save does not hold a body picture" + (dest ? "; kept as " + *dest : std::string()) +
                     "; the saved body is the default");
        return std::nullopt;
    }
    return r.value.get<std::string>();
}

// The path is written as a quoted JSON text, the form read_body_file() accepts. The result tells
// whether the write worked; start() goes on either way, so a body that cannot be saved does not
// hold up the run.
bool write_body_file(const std::string& user_dir, const std::string& sprite, Console& console) {
    ensure_dir(user_dir);
    return atomic_write(join_path(user_dir, kBodyFile), Json(sprite).dump() + "\n", console);
}

std::vector<Item> draw_older_bag(const OlderChoice& cls, const DataTables& tables, Rng& rng) {
    std::vector<Item> bag;
    // Without this an empty list would ask the generator for an index into nothing.
    if (cls.random_bag.empty()) return bag;
    for (int i = 0; i < cls.bag; ++i) {
        // Each turn uses up one draw whether or not the key is known: with a bag of 5 and one draw
        // landing on an unknown key, 4 items come back. A key listed twice has twice the chance.
        const std::string& key = cls.random_bag[rng.index(cls.random_bag.size())];
        if (std::optional<Item> it = item_of(tables, key)) bag.push_back(std::move(*it));
    }
    return bag;
}

// The same sheet is filled again on each choice, so a field left out here would keep its value
// from the choice before.
void fill_older_sheet(PlayerSheet& sh, const DataTables& t, const OlderChoice& race, const OlderChoice& cls,
                      const std::string& name, std::vector<Item> bag) {
    sh.POINTS = 1;
    sh.POINTS_TRAITS = 5;
    sh.xp = 0;
    sh.xp_needed = 5;
    sh.level = 1;
    sh.title_name = name;
    // Keeps the race's whole JSON record as it was read, not just the fields parsed into
    // OlderChoice.
    sh.RACE = race.raw;
    sh.sprite_skin = race.sprite;
    // Race and class figures are added, and life starts full: a race with hp 20 and a class with
    // hp 5 give 25 for both HP_max and HP.
    sh.HP_max = sh.HP = race.hp + cls.hp;
    sh.STR = race.str + cls.str;
    sh.DEX = race.dex + cls.dex;
    sh.WIL = race.wil + cls.wil;
    sh.SPEED = race.speed + cls.speed;
    sh.title_race = race.name;
    sh.title_class = cls.name;
    // Emptied first, so a class with weapon "none", or with a key the table lacks, ends up with no
    // weapon instead of the previous one.
    sh.weapon_main.reset();
    if (cls.weapon != "none")
        if (const Item* w = t.weapon_table.weapon_data.find(cls.weapon)) sh.weapon_main = *w;
    sh.abilities.clear();
    sh.bag = std::move(bag);
    // What a character before this one held must not follow the new one into its run.
    sh.weapon_off.reset();
    sh.armor_head.reset();
    sh.armor_chest.reset();
    sh.armor_hands.reset();
    sh.armor_legs.reset();
    sh.God = Json::object();
    sh.invokes.clear();
    sh.ELEMENTS.clear();
    sh.TRAITS_UNLOCKED.clear();
    sh.score_data = Json::object();
}

// The name is escaped so that brackets in it show as text. The two descriptions go in as they are,
// which lets the data carry markup of its own.
std::string older_creation_text(const PlayerSheet& sh, const OlderChoice& race, const OlderChoice& cls) {
    std::string out = "[color=#c0c0c0]You are [/color][color=#ffffff]" + escape_markup(sh.title_name) + " [/color]" +
                      "[color=#c0c0c0]the[/color] " + sh.title_race + "\n\n" + race.description + "\n\n" +
                      cls.description + "\n";
    out += figure("Life", sh.HP);
    out += figure("Strength", sh.STR);
    out += figure("Dexterity", sh.DEX);
    out += figure("Willpower", sh.WIL);
    out += figure("Speed", sh.SPEED);
    return out;
}

// ---- the screen ------------------------------------------------------------------------

OlderCreationScreen::OlderCreationScreen(GameContext& ctx)
    : ctx_(ctx), choices_(load_older_choices(ctx.s.config.data_dir, ctx.s.console)), own_(ctx.s.rng.derive()) {
    name = "StartMenu";
    size = {1024, 600};
    mouse_filter = MouseFilter::Ignore;
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{14, 13, 20, 255}, Color{14, 13, 20, 255});
    add<Panel>("LeftPanel", Rect{8, 4, 304, 592}, Color{22, 21, 32, 255}, Color{60, 58, 80, 255});
    add<Panel>("MiddlePanel", Rect{320, 4, 696, 592}, Color{18, 17, 26, 255}, Color{60, 58, 80, 255});

    add<RichLabel>("RaceTitle", "[color=#c0c0c0]Race[/color]", Vec2{280, 20}, Font{14, false}).position = {20, 14};
    // Six buttons, 40 apart from y = 40, leave y at 280; the class title then lands at 290 and its
    // button at 316. Another race would push both down towards the start button at 540.
    float y = 40;
    for (const RaceButton& r : kRaceButtons) {
        // A race missing from the table still gets its button, under the fixed title;
        // choose_race() then ignores the press.
        const OlderChoice* c = choices_.race(r.title);
        auto& b = add<Button>(r.button, c ? c->name : std::string(r.title), Rect{20, y, 280, 34}, Font{14, false});
        b.mouse_filter = MouseFilter::Stop;
        b.add_to_group("buttons_race");
        const std::string title = r.title;
        b.on_pressed = [this, title] { choose_race(title); };
        y += 40;
    }
    add<RichLabel>("ClassTitle", "[color=#c0c0c0]Class[/color]", Vec2{280, 20}, Font{14, false}).position = {20, y + 10};
    const OlderChoice* survivor = choices_.cls("Survivor");
    auto& cb = add<Button>("ButtonClassSurvivor", survivor ? survivor->name : std::string("Survivor"),
                           Rect{20, y + 36, 280, 34}, Font{14, false});
    cb.mouse_filter = MouseFilter::Stop;
    cb.add_to_group("buttons_class");
    cb.on_pressed = [this] { choose_class("Survivor"); };

    auto& start_b = add<Button>("ButtonStartGame", "[color=#ffff50]Start[/color]", Rect{20, 540, 280, 44}, Font{16, false});
    start_b.mouse_filter = MouseFilter::Stop;
    start_b.on_pressed = [this] { start(); };

    add<RichLabel>("SavedTitle", "[color=#707070]Last body[/color]", Vec2{100, 16}, Font{12, false}).position = {900, 14};
    saved_pic_ = &add<Sprite>("SavedBody", kDefaultBody, Vec2{64, 64});
    saved_pic_->position = {910, 34};
    body_pic_ = &add<Sprite>("Body", "", Vec2{96, 96});
    body_pic_->position = {340, 20};
    weapon_pic_ = &add<Sprite>("Weapon", "", Vec2{48, 48});
    weapon_pic_->position = {450, 68};
    text_ = &add<RichLabel>("Description", "", Vec2{660, 440}, Font{14, false});
    text_->position = {340, 140};

    // Both titles must be set before refresh() below, which looks them up.
    race_ = "Human";
    class_ = "Survivor";
    // When there is no usable file, saved_body_ and the picture keep kDefaultBody. start() does
    // not update them, so the screen goes on showing the body of the run before.
    if (std::optional<std::string> body = read_body_file(ctx_.s.config.user_dir, ctx_.s.console)) {
        saved_body_ = *body;
        saved_pic_->texture = *body;
    }
    refresh();
    ctx_.s.messages->clear();
}

Button* OlderCreationScreen::button(const std::string& n) const { return find_as<Button>(n); }

void OlderCreationScreen::choose_race(const std::string& title) {
    if (!choices_.race(title)) return;
    race_ = title;
    // Runs even when the title is the one already chosen, so pressing the same button again draws
    // a new name and bag.
    refresh();
}

void OlderCreationScreen::choose_class(const std::string& title) {
    if (!choices_.cls(title)) return;
    class_ = title;
    refresh();
}

void OlderCreationScreen::refresh() {
    const OlderChoice* race = choices_.race(race_);
    const OlderChoice* cls = choices_.cls(class_);
    // With either record missing the sheet is left untouched and the message takes the place of
    // the description.
    if (!race || !cls) {
        description_ = "[color=#ff5050]The races of this screen are missing from the data.[/color]";
        text_->set_text(description_);
        return;
    }
    PlayerSheet& sh = *ctx_.s.sheet;
    // Names and bags come from own_, so however often the choice changes, these draws do not
    // advance the run's generator.
    NameGenerator names(own_);
    const std::string name = names.generate_name();
    fill_older_sheet(sh, *ctx_.s.tables, *race, *cls, name, draw_older_bag(*cls, *ctx_.s.tables, own_));
    body_pic_->texture = race->sprite;
    weapon_pic_->texture = sh.weapon_main ? sh.weapon_main->sprite : "";
    // Hidden when the class gives no weapon, rather than left as an empty picture.
    weapon_pic_->visible = sh.weapon_main.has_value();
    description_ = older_creation_text(sh, *race, *cls);
    text_->set_text(description_);
    // Both groups go back to white before the current pair is tinted; otherwise the previous
    // choice would stay green as well.
    for (const char* group : {"buttons_race", "buttons_class"})
        for (const auto& c : children())
            if (auto* b = dynamic_cast<Button*>(c.get()); b && b->is_in_group(group)) b->modulate = kWhite;
    if (Button* b = button(race_button(race_))) b->modulate = kChosen;
    // The class button's name is built from the title: Survivor gives ButtonClassSurvivor. A class
    // without such a button is simply not tinted.
    if (Button* b = button("ButtonClass" + class_)) b->modulate = kChosen;
}

void OlderCreationScreen::start() {
    if (disabled_) return;
    const OlderChoice* race = choices_.race(race_);
    // Checked before disabled_ is set, so a press that fails here does not use up the one start.
    if (!race || !choices_.cls(class_)) {
        ctx_.s.console.warn("older creation: no race or class to start with");
        return;
    }
    disabled_ = true;
    write_body_file(ctx_.s.config.user_dir, race->sprite, ctx_.s.console);
    // A run needs a world map to stand on; this screen is the only way in when none was made.
    if (!ctx_.continent.current_tile()) {
        ctx_.continent.delete_tiles();
        ctx_.continent.generate("quelm", ctx_.s.rng);
        // Has to be the name the continent was just generated under, so that world and map speak
        // of the same land.
        ctx_.s.world->land = "quelm";
    }
    ctx_.s.world->restart();
    // Without a screen stack the run is still set up; just the change of screen is skipped.
    if (ctx_.s.screens) ctx_.s.screens->new_screen("game");
}

void OlderCreationScreen::state(Json& out) const {
    Json j = Json::object();
    j["race"] = race_;
    j["class"] = class_;
    j["saved_body"] = saved_body_;
    j["description"] = strip_bbcode(description_);
    // Bag and weapon are read from the shared sheet and not from a copy, so the output follows
    // whatever the sheet holds at that moment.
    const PlayerSheet& sh = *ctx_.s.sheet;
    Json bag = Json::array();
    for (const Item& it : sh.bag) bag.push_back(it.title);
    j["bag"] = bag;
    j["weapon"] = sh.weapon_main ? sh.weapon_main->title : "";
    out["older_creation"] = j;
}

std::unique_ptr<Screen> make_older_creation_screen(GameContext& ctx) { return std::make_unique<OlderCreationScreen>(ctx); }

}  // namespace quelm
