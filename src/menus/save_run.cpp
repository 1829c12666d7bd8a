/*
 * Saves a run as one JSON record, checks it when it is read back and puts it into the live game
 * again. LiveRun turns the sheet, world and map into JSON parts, and SaveLoad gathers them by the
 * key lists below and writes the file. Continuing goes the other way: load_for_continue reads and
 * judges the file, then continue_run hands the world and the sheet to the run. Texts kept between
 * calls spare saves and erasures repeated work. A file that cannot be used is moved aside before
 * an empty record takes its place.
 */
#include "menus/save_run.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "board/continent.h"
#include "core/current_level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/unit.h"
#include "platform/files.h"
#include "platform/rich_text.h"

namespace quelm {

namespace {

// What a record takes from the sheet. create_record refuses to save when one of these is missing,
// so a key added here must also be given by LiveRun::sheet_fields.
const std::vector<std::string> kSheetKeys = {
    "title_name", "title_race",  "title_class", "score_data", "xp",          "xp_needed",     "level",
    "abilities",  "invokes",     "TRAITS_UNLOCKED", "ELEMENTS", "God",       "RACE",          "sprite_skin",
    "HP",         "HP_max",      "POINTS",      "POINTS_TRAITS", "SPEED",    "STR",           "DEX",
    "WIL",        "bag",         "weapon_main", "weapon_off", "armor_head", "armor_chest",    "armor_hands",
    "armor_legs"};

// The saved sheet keys except TRAITS_UNLOCKED, which is written but not handed back. continue_run
// reads each from a const record, where the key must exist, so an addition here needs its test in
// check_saved_game.
const std::vector<std::string> kRestoredKeys = {
    "POINTS", "POINTS_TRAITS", "xp",  "xp_needed", "level", "God",  "ELEMENTS", "score_data", "title_name",
    "RACE",   "sprite_skin",   "title_race", "title_class", "HP_max", "HP", "STR", "DEX", "WIL", "SPEED",
    "bag",    "abilities",     "invokes", "weapon_main", "weapon_off", "armor_head", "armor_chest",
    "armor_hands", "armor_legs"};

// Used twice: check_saved_game demands a number for each, and continue_run passes each on as a
// real.
const std::vector<std::string> kNumberKeys = {"xp",  "xp_needed", "level", "HP",  "HP_max", "POINTS",
                                              "POINTS_TRAITS", "SPEED", "STR", "DEX", "WIL"};
const std::vector<std::string> kTextKeys = {"title_name", "title_race", "title_class", "sprite_skin"};
const std::vector<std::string> kSlotKeys = {"weapon_main", "weapon_off",  "armor_head",
                                            "armor_chest", "armor_hands", "armor_legs"};
const std::vector<std::string> kWorldKeys = {"day", "type", "tileset", "land"};
const std::vector<std::string> kMapKeys = {"current_tile_id", "selected_tile_id", "world_tiles"};

// Keys whose text is taken as a picture path, at whatever depth of the record they occur.
const std::set<std::string> kPathKeys = {"sprite", "sprite_skin", "icon", "killer_sprite", "place_sprite",
                                         "body",   "main",        "off",  "head",          "hand",
                                         "leg",    "chest",       "world_icon"};

// Accepts both an object, judged by its values, and a list. An empty one of either kind passes;
// callers that need a list or a non-empty one test that themselves.
bool objects_only(const Json& j) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items())
            if (!v.is_object()) return false;
        return true;
    }
    if (j.is_array()) return std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_object(); });
    return false;
}

bool strings_only(const Json& j) {
    return j.is_array() && std::all_of(j.begin(), j.end(), [](const Json& v) { return v.is_string(); });
}

void scrub(Json& j, Console& con, const std::string& where, int& count) {
    auto check = [&](Json& v, const std::string& key) {
        if (!v.is_string()) return;
        const std::string p = v.get<std::string>();
        // An empty path and "none" both mean no picture and are left alone.
        if (p.empty() || p == "none" || is_markup_safe_path(p)) return;
        // The refused path is escaped because it may hold the very brackets it was refused for,
        // which the message would otherwise carry as markup.
        con.warn(where + ": picture path of \"" + key + "\" refused (" + escape_markup_text(p) + ")");
        v = "none";
        ++count;
    };
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (kPathKeys.count(k)) {
                check(v, k);
            } else if (k == "preta" && v.is_array()) {
                // Here the paths are the list's own texts, without keys of their own, so they are
                // checked directly under the list's key.
                for (Json& e : v) check(e, k);
            } else {
                scrub(v, con, where, count);
            }
        }
    } else if (j.is_array()) {
        for (Json& e : j) scrub(e, con, where, count);
    }
}

}  // namespace

const std::vector<std::string>& saved_sheet_keys() { return kSheetKeys; }
const std::vector<std::string>& restored_sheet_keys() { return kRestoredKeys; }

std::string escape_markup_text(std::string_view text) { return escape_markup(text); }

bool is_markup_safe_path(const std::string& path) {
    if (!is_safe_relative_path(path)) return false;
    // Brackets delimit markup tags and line breaks end a line of text, so a path such as
    // "a[b].png" is refused although it is a good relative path.
    return path.find_first_of("[]\n\r") == std::string::npos;
}

int scrub_resource_paths(Json& rec, Console& con, const std::string& where) {
    int count = 0;
    scrub(rec, con, where, count);
    return count;
}

SaveLoad::SaveLoad(Console& con, std::string user_dir) : con_(con), user_dir_(std::move(user_dir)) {}

std::string SaveLoad::path() const { return join_path(user_dir_, kFileName); }

Json SaveLoad::create_empty_file() { return Json{{"EXISTS", false}}; }

std::optional<Json> SaveLoad::create_player_file(IRunSnapshot& run) { return create_record(run, nullptr); }

// Without `tiles` the record is complete. With it, the run may give the tiles as ready text: the
// record then holds an empty "world_tiles" and the text is left in `*tiles` for the caller to put
// in. Any part or key that is missing gives nullopt, so no partial record reaches the file.
std::optional<Json> SaveLoad::create_record(IRunSnapshot& run, std::optional<MapText>* tiles) {
    std::optional<Json> sheet = run.sheet_record();
    if (!sheet || !sheet->is_object()) {
        con_.error("Saved run not written: there is no live player");
        return std::nullopt;
    }
    std::optional<Json> map;
    // Only the keys are moved out; the tile text and its finite flag stay in `*tiles`. A run that
    // offers no text falls back to map_record.
    if (tiles && (*tiles = run.map_text())) map = std::move((*tiles)->keys);
    else map = run.map_record();
    if (!map || !map->is_object()) {
        con_.error("Saved run not written: the world map has no current and selected tile");
        return std::nullopt;
    }
    Json world = run.world_record();
    Json rec = Json::object();
    rec["EXISTS"] = true;
    rec["version"] = kVersionText;
    // The parts are this call's own: each key is moved into the record, not copied.
    auto take = [&](Json& from, const std::string& key) {
        // A part that is no object yields its own end, so its keys are reported as missing instead
        // of being looked up.
        auto at = from.is_object() ? from.find(key) : from.end();
        if (at == from.end()) {
            con_.error("Saved run not written: the run gave no \"" + key + "\"");
            return false;
        }
        rec[key] = std::move(*at);
        return true;
    };
    for (const auto& k : kSheetKeys)
        if (!take(*sheet, k)) return std::nullopt;
    for (const auto& k : kWorldKeys)
        if (!take(world, k)) return std::nullopt;
    for (const auto& k : kMapKeys)
        if (!take(*map, k)) return std::nullopt;
    rec["version_number"] = kSaveFormat;
    return rec;
}

namespace {
// A run of another save format: never loaded; a new character sets it aside.
bool other_format(const Json& rec) {
    // An empty save, with "EXISTS" false or absent, is not a run and so never counts as another
    // format.
    if (!rec.is_object() || !rec.contains("EXISTS") || rec["EXISTS"] != Json(true)) return false;
    const Json* vn = rec.contains("version_number") ? &rec["version_number"] : nullptr;
    // A run whose version number is missing or not a number counts as another format too.
    return !vn || !vn->is_number() || vn->get<double>() != kSaveFormat;
}
}  // namespace

// What was remembered of the last write is dropped first. If the folder or the write fails,
// nothing is remembered and erase_run has to read the file itself. Only an object is remembered,
// since erase_run takes the remembered text as proof of a readable record.
bool SaveLoad::write_text(const std::string& text, bool record) {
    written_.clear();
    written_is_text_ = false;
    if (!ensure_dir(user_dir_)) {
        con_.error("Could not make the user folder " + user_dir_);
        return false;
    }
    if (!atomic_write(path(), text, con_)) return false;
    // The saved run's own text stays where it was put together until the next save.
    if (record && &text == &text_) written_is_text_ = true;
    else if (record) written_ = text;
    return true;
}

// Writes without reading back, unlike saveload; the callers here use it for the empty record.
bool SaveLoad::saveData(const Json& record) { return write_text(dump_json(record), record.is_object()); }

bool SaveLoad::saveload(const Json& record) {
    return saveload_text(dump_json(record), !has_non_finite(record), record.is_object());
}

// Writes, then compares the file with the text byte for byte. That comparison is the only way to
// true: with `finite` false it is skipped, and the call returns false although the file has been
// written. The reading after it only chooses the message, for a file that does not parse to an
// object or for one that holds something else.
bool SaveLoad::saveload_text(const std::string& text, bool finite, bool record) {
    if (!write_text(text, record)) return false;
    // The read-back is the check that what is on disk is what was meant: the very text
    // written, whose numbers all read back as themselves.
    if (finite && file_holds(path(), text)) return true;
    auto back = read_text_file(path());
    JsonParse p;
    if (back) p = parse_json(*back, path());
    if (!p.value || !p.value->is_object()) {
        con_.line("Corrupted data!");
        return false;
    }
    con_.error(path() + " does not hold what was written");
    return false;
}

Json SaveLoad::loadData() {
    UserJson u = read_user_json(path(), con_);
    if (u.status == ReadStatus::Absent) {
        Json empty = create_empty_file();
        saveData(empty);
        con_.line("empty save created");
        return empty;
    }
    if (u.status == ReadStatus::Corrupt) {
        con_.line("Corrupted data!");
        return create_empty_file();
    }
    // Valid JSON of the wrong kind, such as a bare number or a list. It is moved aside here, since
    // the reader had no reason to object to it.
    if (!u.value.is_object()) {
        con_.line("Corrupted data!");
        if (auto dest = set_file_aside(path(), "corrupt", con_))
            con_.warn(path() + " is not a saved run; kept as " + *dest);
        return create_empty_file();
    }
    return u.value;
}

namespace {

// The same JSON to the byte once dumped: the same kinds (an integer is not its real), reals
// of the same bits (0 and -0 differ), members in the same order.
bool same_json(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Json::value_t::object: {
            // Equal sizes are tested first, so the two iterators can run in step and reach their
            // ends together.
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (i.key() != j.key() || !same_json(*i, *j)) return false;
            return true;
        }
        case Json::value_t::array: {
            if (a.size() != b.size()) return false;
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
                if (!same_json(*i, *j)) return false;
            return true;
        }
        case Json::value_t::number_float:
            // Comparing bits also makes a NaN equal to itself, so an unchanged part that holds one
            // still keeps its text.
            return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
        default:
            return a == b;
    }
}

}  // namespace

// What dump_json(rec) writes, "world_tiles" (an empty list in `rec`) given as `tiles`: each
// top-level value is dumped alone and set one place further in, and a value the last save
// held as well keeps its text. `rec`'s values move into the memory of the parts.
void SaveLoad::compose_record(Json& rec, std::string_view tiles, bool& finite) {
    // Parts are matched to members by position. When the number of members changes, the whole
    // memory is dropped and every value is dumped anew.
    if (parts_.size() != rec.size()) parts_.assign(rec.size(), Part{});
    // The 4 are the opening brace with its line break and the closing one with its own. Each part
    // below adds 2 for a comma and line break; with three parts that counts 6 where 4 are needed,
    // so the reserved room is enough.
    size_t size = tiles.size() + 4;
    size_t i = 0;
    for (auto it = rec.begin(); it != rec.end(); ++it, ++i) {
        Part& p = parts_[i];
        const bool map_list = it.key() == "world_tiles";
        // Another key at this place makes the remembered value worthless. The fresh Part is not
        // `known`, so its value is dumped below.
        if (p.key != it.key()) {
            p = Part{};
            p.key = it.key();
            p.key_text = " " + dump_json(Json(it.key())) + ": ";
        } else if (!map_list && p.known && same_json(p.value, *it)) {
            size += p.key_text.size() + p.text.size() + 2;
            continue;
        }
        if (!map_list) {
            // A line break inside a JSON string is written as an escape, so every real one in
            // `alone` is layout and may take a blank after it. An object of one member dumps as
            // three lines: the member goes from one blank to two and the closing brace from none
            // to one. The first line stays, as it follows the key.
            const std::string alone = dump_json(*it);
            p.text.clear();
            for (size_t from = 0;;) {
                const size_t nl = alone.find('\n', from);
                p.text.append(alone, from, nl == std::string::npos ? std::string::npos : nl + 1 - from);
                if (nl == std::string::npos) break;
                p.text += ' ';
                from = nl + 1;
            }
            // Has to be asked before the next line moves the value away.
            p.finite = !has_non_finite(*it);
            p.value = std::move(*it);
            p.known = true;
        }
        size += p.key_text.size() + p.text.size() + 2;
    }
    text_.clear();
    text_.reserve(size);
    text_ += "{\n";
    for (size_t k = 0; k < parts_.size(); ++k) {
        const Part& p = parts_[k];
        if (k) text_ += ",\n";
        text_ += p.key_text;
        // The tiles' own part of `finite` came in with the argument; the other parts are added to
        // it, those with kept text through their stored flag.
        if (p.key == "world_tiles") {
            text_ += tiles;
        } else {
            text_ += p.text;
            finite = finite && p.finite;
        }
    }
    text_ += "\n}";
}

// Saves the live run, by splicing the tile text in when the run offers one. A run that cannot give
// a record leaves the file untouched.
bool SaveLoad::save_run(IRunSnapshot& run) {
    std::optional<MapText> tiles;
    std::optional<Json> rec = create_record(run, &tiles);
    if (!rec) return false;
    bool saved = false;
    if (tiles) {
        const Json* list = rec->contains("world_tiles") ? &(*rec)["world_tiles"] : nullptr;
        // The splice replaces the whole "world_tiles" value, so it is used only where that value
        // is an empty list. Otherwise the ready text is given up and the record is built again
        // with the tiles inside.
        if (list && list->is_array() && list->empty()) {
            written_is_text_ = false;  // text_ is about to change
            bool finite = tiles->finite;
            compose_record(*rec, tiles->tiles, finite);
            saved = saveload_text(text_, finite);
        } else if (std::optional<Json> whole = create_player_file(run)) {
            saved = saveload(*whole);
        }
    } else {
        saved = saveload(*rec);
    }
    if (!saved) {
        con_.error("Character NOT saved");
        return false;
    }
    con_.line("Character saved");
    return true;
}

// False means either that no run of another format is there or that it could not be moved; only
// the second logs an error. A file that cannot be read or parsed is not judged here.
bool SaveLoad::set_aside_other_format() {
    const std::optional<std::string> old = read_text_file(path());
    const JsonParse parsed = old ? parse_json(*old, path()) : JsonParse{};
    if (!parsed.value || !other_format(*parsed.value)) return false;
    if (auto dest = set_file_aside(path(), "old-version", con_)) {
        con_.warn("The saved run of another format was set aside as " + *dest);
        return true;
    }
    con_.error("The saved run of another format could not be set aside; it stays as it is");
    return false;
}

LoadedRun SaveLoad::keep_unusable(const std::string& problem) {
    return set_aside(SaveStatus::Damaged, "damaged", problem);
}

// Replaces the saved run with the empty record, but first moves a file that does not hold a JSON
// object aside. If that move fails, the file is left as it is and false is returned. A missing
// file is simply created.
bool SaveLoad::erase_run() {
    if (file_exists(path())) {
        // The text of a record this object wrote last: no need to read it whole nor parse it.
        const std::string& written = written_is_text_ ? text_ : written_;
        // An empty text means nothing is remembered. Otherwise the file must still hold exactly
        // that text, so a file changed since then is read and parsed after all.
        const bool known = !written.empty() && file_holds(path(), written);
        std::optional<std::string> text;
        if (!known) text = read_text_file(path());
        JsonParse p;
        if (text) p = parse_json(*text, path());
        if (!known && (!p.value || !p.value->is_object())) {
            auto dest = set_file_aside(path(), "corrupt", con_);
            if (!dest) {
                con_.error("Character NOT erased: the saved run cannot be read nor set aside");
                return false;
            }
            con_.warn("The saved run could not be read; kept as " + *dest);
        }
    }
    if (!saveload(create_empty_file())) {
        con_.error("Character NOT erased");
        return false;
    }
    con_.line("Character erased");
    return true;
}

// Returns the first problem found, or "" for a record that continue_run can use. Each test asks
// contains before it looks a key up, because the record is const and a missing key may not be
// read.
std::string SaveLoad::check_saved_game(const Json& rec) {
    if (!rec.is_object()) return "not an object";
    for (const auto& k : kNumberKeys)
        if (!rec.contains(k) || !rec[k].is_number()) return "\"" + k + "\" is not a number";
    for (const auto& k : kTextKeys)
        if (!rec.contains(k) || !rec[k].is_string()) return "\"" + k + "\" is not a text";
    for (const char* k : {"score_data", "God", "RACE", "tileset"})
        if (!rec.contains(k) || !rec[k].is_object()) return "\"" + std::string(k) + "\" is not an object";
    for (const char* k : {"abilities", "invokes"})
        if (!rec.contains(k) || !objects_only(rec[k])) return "\"" + std::string(k) + "\" is not a set of records";
    // The list is asked for separately, since objects_only would also accept an object here.
    if (!rec.contains("bag") || !rec["bag"].is_array() || !objects_only(rec["bag"]))
        return "\"bag\" is not a list of records";
    if (!rec.contains("ELEMENTS") || !strings_only(rec["ELEMENTS"])) return "\"ELEMENTS\" is not a list of texts";
    // Null is an empty slot, as sheet_fields writes it; the key itself must still be there.
    for (const auto& k : kSlotKeys)
        if (!rec.contains(k) || !(rec[k].is_null() || rec[k].is_object())) return "\"" + k + "\" is not a slot";
    if (!rec.contains("day") || !rec["day"].is_number()) return "\"day\" is not a number";
    if (json_str(rec, "type", "") != "path") return "\"type\" is not \"path\"";
    const std::string land = json_str(rec, "land", "");
    // A record whose land is "dust" is therefore refused.
    if (land != "quelm" && land != "void") return "\"land\" is neither \"quelm\" nor \"void\"";
    if (!rec.contains("world_tiles") || !rec["world_tiles"].is_array() || rec["world_tiles"].empty() ||
        !objects_only(rec["world_tiles"]))
        return "\"world_tiles\" is not a list of tiles";
    for (const char* k : {"current_tile_id", "selected_tile_id"}) {
        if (!rec.contains(k) || !rec[k].is_number()) return "\"" + std::string(k) + "\" is not a number";
        // The ids are compared as reals, so a tile with id 7 is found by 7.0 as well. This makes
        // sure that both tile ids point into the list before the map is rebuilt.
        const double id = rec[k].get<double>();
        bool found = false;
        for (const Json& t : rec["world_tiles"])
            if (t.contains("id") && t["id"].is_number() && t["id"].get<double>() == id) found = true;
        if (!found) return "\"" + std::string(k) + "\" names no tile";
    }
    return "";
}

LoadedRun SaveLoad::set_aside(SaveStatus status, const std::string& tag, const std::string& problem) {
    LoadedRun out;
    out.status = status;
    out.record = create_empty_file();
    out.problem = problem;
    // The empty record is written only once the old file has been moved. Written regardless, it
    // would destroy the only copy of a run that could not be set aside.
    if (auto dest = set_file_aside(path(), tag, con_)) {
        out.set_aside = *dest;
        con_.warn("The saved run was set aside as " + *dest + " (" + problem + ")");
        saveData(out.record);
    } else {
        con_.error("The saved run could not be set aside (" + problem + "); it stays as it is");
    }
    return out;
}

// Judges the file in a fixed order: readable, an object, a run at all, the right format, then its
// contents. The format comes before the contents because check_saved_game knows only this format's
// keys. In every case but Ok the returned record is the empty one.
LoadedRun SaveLoad::load_for_continue() {
    LoadedRun out;
    out.record = create_empty_file();
    UserJson u = read_user_json(path(), con_);
    if (u.status == ReadStatus::Absent) {
        saveData(out.record);
        con_.line("empty save created");
        return out;
    }
    if (u.status == ReadStatus::Corrupt) {
        con_.line("Corrupted data!");
        out.status = SaveStatus::Corrupt;
        out.set_aside = u.set_aside;
        out.problem = "not JSON";
        // An empty name means the unreadable file is still in place, and then it is not
        // overwritten.
        if (!u.set_aside.empty()) saveData(out.record);
        return out;
    }
    const Json& rec = u.value;
    if (!rec.is_object()) {
        con_.line("Corrupted data!");
        return set_aside(SaveStatus::Corrupt, "corrupt", "not an object");
    }
    // No run to continue is an ordinary outcome and not a problem; the file stays untouched.
    if (!rec.contains("EXISTS") || rec["EXISTS"] == Json(false)) return out;
    // The number 1 is not the JSON value true, so a record with "EXISTS": 1 is set aside as
    // damaged.
    if (rec["EXISTS"] != Json(true)) return set_aside(SaveStatus::Damaged, "damaged", "\"EXISTS\" is not true or false");
    const Json* vn = rec.contains("version_number") ? &rec["version_number"] : nullptr;
    if (!vn || !vn->is_number() || vn->get<double>() != kSaveFormat) {
        con_.line("SAVE FROM INVALID VERSION");
        // Not loadable, and left as it is: only a new run written in its place sets it aside.
        out.status = SaveStatus::InvalidVersion;
        out.problem = "another save format";
        return out;
    }
    const std::string problem = check_saved_game(rec);
    if (!problem.empty()) return set_aside(SaveStatus::Damaged, "damaged", problem);
    out.status = SaveStatus::Ok;
    out.record = rec;
    // Works on the returned copy, so the file keeps what it held. A refused picture becomes "none"
    // and does not stop the run from loading.
    scrub_resource_paths(out.record, con_, "saved run");
    return out;
}

// Checks the record again, because it comes from the caller and every key below is read without a
// test. The world goes first: if its map cannot be rebuilt, the sheet has not been touched yet.
bool SaveLoad::continue_run(IRunSnapshot& run, const Json& record) {
    const std::string problem = check_saved_game(record);
    if (!problem.empty()) {
        con_.error("Saved run not continued: " + problem);
        return false;
    }
    Json world = Json::object();
    for (const auto& k : kWorldKeys) world[k] = record[k];
    // Replaces the value just copied with a real, whatever kind of number the file held;
    // restore_world turns it into an integer again.
    world["day"] = record["day"].get<double>();
    for (const auto& k : kMapKeys) world[k] = record[k];
    if (!run.restore_world(world)) {
        con_.error("Saved run not continued: its world map could not be rebuilt");
        return false;
    }
    Json sheet = Json::object();
    for (const auto& k : kRestoredKeys) sheet[k] = record[k];
    // Overwrites the number keys copied by the loop before, so a 12 in the file reaches the sheet
    // as 12.0.
    for (const auto& k : kNumberKeys) sheet[k] = record[k].get<double>();
    run.restore_sheet(sheet);
    return true;
}

// ---- the live run ----

Json LiveRun::sheet_fields(const PlayerSheet& sh) {
    Json r = Json::object();
    r["title_name"] = sh.title_name;
    r["title_race"] = sh.title_race;
    r["title_class"] = sh.title_class;
    r["score_data"] = sh.score_data;
    r["xp"] = sh.xp;
    r["xp_needed"] = sh.xp_needed;
    r["level"] = sh.level;
    Json ab = Json::object();
    for (const auto& [title, t] : sh.abilities) ab[title] = t.to_json();
    r["abilities"] = std::move(ab);
    Json inv = Json::object();
    // Keyed by title: of two invokes with the same title the later one is kept.
    for (const Invoke& v : sh.invokes) inv[v.title] = v.to_json();
    r["invokes"] = std::move(inv);
    r["TRAITS_UNLOCKED"] = sh.TRAITS_UNLOCKED;
    r["ELEMENTS"] = sh.ELEMENTS;
    // Anything but an object is saved as an empty one, since check_saved_game would refuse the
    // whole run for a null here.
    r["God"] = sh.God.is_object() ? sh.God : Json::object();
    r["RACE"] = sh.RACE.is_object() ? sh.RACE : Json::object();
    r["sprite_skin"] = sh.sprite_skin;
    r["HP"] = sh.HP;
    r["HP_max"] = sh.HP_max;
    r["POINTS"] = sh.POINTS;
    r["POINTS_TRAITS"] = sh.POINTS_TRAITS;
    r["SPEED"] = sh.SPEED;
    r["STR"] = sh.STR;
    r["DEX"] = sh.DEX;
    r["WIL"] = sh.WIL;
    Json bag = Json::array();
    for (const Item& it : sh.bag) bag.push_back(it.to_json());
    r["bag"] = std::move(bag);
    const std::pair<const char*, const std::optional<Item>*> slots[] = {
        {"weapon_main", &sh.weapon_main}, {"weapon_off", &sh.weapon_off},   {"armor_head", &sh.armor_head},
        {"armor_chest", &sh.armor_chest}, {"armor_hands", &sh.armor_hands}, {"armor_legs", &sh.armor_legs}};
    for (const auto& [key, slot] : slots) r[key] = *slot ? (*slot)->to_json() : Json();
    return r;
}

// Puts a record's fields into the sheet. A number or text that is missing keeps the sheet's
// present value, while the lists, the slots and score_data are emptied first, so nothing of an
// earlier character stays in them. Entries of the wrong kind are skipped.
void LiveRun::put_sheet_fields(PlayerSheet& sh, const Json& r) {
    auto num = [&](const char* k, double def) { return json_real(r, k, def); };
    auto text = [&](const char* k, const std::string& def) { return json_str(r, k, def); };
    sh.POINTS = num("POINTS", sh.POINTS);
    sh.POINTS_TRAITS = num("POINTS_TRAITS", sh.POINTS_TRAITS);
    sh.xp = num("xp", sh.xp);
    sh.xp_needed = num("xp_needed", sh.xp_needed);
    sh.level = num("level", sh.level);
    if (r.contains("God") && r["God"].is_object()) sh.God = r["God"];
    if (r.contains("RACE") && r["RACE"].is_object()) sh.RACE = r["RACE"];
    sh.ELEMENTS.clear();
    if (r.contains("ELEMENTS") && r["ELEMENTS"].is_array())
        for (const Json& e : r["ELEMENTS"])
            if (e.is_string()) sh.ELEMENTS.push_back(e.get<std::string>());
    sh.score_data = r.contains("score_data") && r["score_data"].is_object() ? r["score_data"] : Json::object();
    sh.title_name = text("title_name", sh.title_name);
    sh.sprite_skin = text("sprite_skin", sh.sprite_skin);
    sh.title_race = text("title_race", sh.title_race);
    sh.title_class = text("title_class", sh.title_class);
    sh.HP_max = num("HP_max", sh.HP_max);
    sh.HP = num("HP", sh.HP);
    sh.STR = num("STR", sh.STR);
    sh.DEX = num("DEX", sh.DEX);
    sh.WIL = num("WIL", sh.WIL);
    sh.SPEED = num("SPEED", sh.SPEED);
    sh.bag.clear();
    if (r.contains("bag") && r["bag"].is_array())
        for (const Json& it : r["bag"])
            if (it.is_object()) sh.bag.push_back(Item::from_json(json_str(it, "title", ""), it));
    sh.abilities.clear();
    if (r.contains("abilities") && r["abilities"].is_object())
        for (const auto& [title, t] : r["abilities"].items())
            if (t.is_object()) sh.abilities[title] = Trait::from_json(title, t);
    sh.invokes.clear();
    if (r.contains("invokes") && r["invokes"].is_object())
        for (const auto& [title, v] : r["invokes"].items())
            if (v.is_object()) sh.invokes.push_back(Invoke::from_json(title, v));
    const std::pair<const char*, std::optional<Item>*> slots[] = {
        {"weapon_main", &sh.weapon_main}, {"weapon_off", &sh.weapon_off},   {"armor_head", &sh.armor_head},
        {"armor_chest", &sh.armor_chest}, {"armor_hands", &sh.armor_hands}, {"armor_legs", &sh.armor_legs}};
    for (const auto& [key, slot] : slots) {
        // Reset before the test, so a null or missing slot ends up empty and does not keep the
        // item worn before.
        slot->reset();
        if (r.contains(key) && r[key].is_object()) *slot = Item::from_json(json_str(r[key], "title", ""), r[key]);
    }
    // Comes last, when every field from the record is in place for it to work on.
    bound_outside_sheet(sh);
}

std::optional<Json> LiveRun::sheet_record() {
    // The cast gives null for a missing player as well as for a unit that is no sheet source;
    // create_record then reports that there is no live player.
    const auto* source = dynamic_cast<const ISheetSource*>(s_.current->player());
    if (!source) return std::nullopt;
    // Not a mere reading: the shared sheet is brought up to date with the unit first, and the
    // record is then made from the sheet.
    s_.sheet->update(source);
    return sheet_fields(*s_.sheet);
}

bool LiveRun::player_alive() const {
    const Unit* p = s_.current->player();
    return p && !p->is_dead();
}

Json LiveRun::world_record() const {
    const WorldState& w = *s_.world;
    return Json{{"day", w.day}, {"type", w.type}, {"tileset", w.tileset.to_json()}, {"land", w.land}};
}

std::optional<Json> LiveRun::map_record() const {
    // Both ids are required because check_saved_game refuses a record in which either one names no
    // tile.
    if (!map_.current_tile() || !map_.selected_tile()) return std::nullopt;
    return map_.save_tiles();
}

std::optional<MapText> LiveRun::map_text() {
    if (!map_.current_tile() || !map_.selected_tile()) return std::nullopt;
    MapText out;
    out.keys = Json::object();
    out.keys["current_tile_id"] = map_.current_tile()->id;
    out.keys["selected_tile_id"] = map_.selected_tile()->id;
    // Left empty on purpose: save_run takes the empty list as the sign that the tile text may be
    // put in its place.
    out.keys["world_tiles"] = Json::array();
    // The texts are members and so outlive the call, which lets the map work with what the last
    // save left in them.
    map_.world_tiles_text(tile_texts_, tiles_text_, out.finite);
    out.tiles = tiles_text_;
    return out;
}

bool LiveRun::restore_world(const Json& w) {
    // First, because it can fail: the world state below is changed only once the map has been
    // rebuilt.
    if (!map_.load_continent(w, s_.rng)) return false;
    WorldState& world = *s_.world;
    // The day arrives as a real; one beyond the 64-bit range is held at its limit, where a plain
    // conversion would be undefined.
    world.day = saturate_i64(json_real(w, "day", 0));
    world.type = json_str(w, "type", "path");
    world.land = json_str(w, "land", "quelm");
    const Json ts = w.contains("tileset") && w["tileset"].is_object() ? w["tileset"] : Json::object();
    world.tileset = Tileset::from_json(json_str(ts, "title", ""), ts);
    return true;
}

void LiveRun::restore_sheet(const Json& sheet) { put_sheet_fields(*s_.sheet, sheet); }

}  // namespace quelm
