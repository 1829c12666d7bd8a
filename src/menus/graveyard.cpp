/*
 * Keeps the characters of finished runs in one JSON object on disk, where the flag "EXISTS" sits
 * beside the entry records. The operations that change an entry share one path: loadData reads and
 * checks the file, the method edits the returned copy, and saveData writes the whole of it back.
 * An empty optional from loadData stops them before the write, so a file that could not be dealt
 * with stays as it is. Nothing is cached between calls. A new character goes from the run snapshot
 * through make_entry to add_entry, which picks its key and decides whether another entry has to
 * leave.
 */
#include "menus/graveyard.h"

#include <algorithm>

#include "platform/files.h"

namespace quelm {

namespace {

// Copied into the entry under the same names. A key the sheet lacks is stored as null, so a new
// entry has them all.
const char* kEntrySheetKeys[] = {"title_name", "title_race", "title_class", "score_data", "xp", "xp_needed",
                                 "level", "abilities", "invokes", "TRAITS_UNLOCKED", "ELEMENTS", "God", "RACE",
                                 "sprite_skin", "HP", "HP_max", "POINTS", "POINTS_TRAITS", "SPEED", "STR", "DEX",
                                 "WIL"};
const char* kSlots[] = {"weapon_main", "weapon_off", "armor_head", "armor_chest", "armor_hands", "armor_legs"};

// A graveyard as this game writes it: an object whose "EXISTS" is a truth value and whose
// other keys hold entry records.
std::string graveyard_problem(const Json& g) {
    // An empty result means the shape is right; other text is the reason that loadData puts into
    // its messages.
    if (!g.is_object()) return "not an object";
    if (g.contains("EXISTS") && !g["EXISTS"].is_boolean()) return "\"EXISTS\" is not true or false";
    for (const auto& [k, v] : g.items())
        if (k != "EXISTS" && !v.is_object()) return "the entry \"" + k + "\" is not a record";
    return "";
}

// Counts up from 2 until a key is free: with "Ana" and "Ana (2)" taken, "Ana" becomes "Ana (3)".
// The flag counts as taken when present, so a character named "EXISTS" gets "EXISTS (2)".
std::string unique_key(const Json& g, const std::string& name) {
    if (!g.contains(name)) return name;
    for (int n = 2;; ++n) {
        std::string k = name + " (" + std::to_string(n) + ")";
        if (!g.contains(k)) return k;
    }
}

}  // namespace

Graveyard::Graveyard(Console& con, std::string user_dir) : con_(con), user_dir_(std::move(user_dir)) {}

std::string Graveyard::path() const { return join_path(user_dir_, kFileName); }

// Only builds the value and reports it; nothing is written to disk here.
Json Graveyard::create_empty_file() {
    con_.line("empty graveyard created");
    return Json{{"EXISTS", false}};
}

std::vector<std::string> Graveyard::keys(const Json& graveyard) {
    std::vector<std::string> out;
    if (!graveyard.is_object()) return out;
    for (const auto& [k, v] : graveyard.items())
        if (k != "EXISTS") out.push_back(k);
    return out;
}

Json Graveyard::make_entry(const Json& sheet, double day) {
    Json e = Json::object();
    e["EXISTS"] = true;
    const Json score = sheet.is_object() && sheet.contains("score_data") ? sheet["score_data"] : Json::object();
    // A sheet without a cycle counts as cycle 1.
    e["cycle"] = saturate_i64(json_real(score, "cycle", 1));
    e["version"] = kVersionText;
    for (const char* k : kEntrySheetKeys) e[k] = sheet.is_object() && sheet.contains(k) ? sheet[k] : Json();
    e["bag"] = Json::array();
    for (const char* k : kSlots) e[k] = sheet.is_object() && sheet.contains(k) ? sheet[k] : Json();
    e["day"] = day;
    e["version_number"] = kSaveFormat;
    e["viewed"] = false;
    // The graveyard screen lets an entry walk the Path of Dust only if this key is present and not
    // false.
    e["loadable"] = true;
    return e;
}

std::optional<Json> Graveyard::create_player_file(IRunSnapshot& run) {
    std::optional<Json> sheet = run.sheet_record();
    if (!sheet || !sheet->is_object()) {
        con_.error("Graveyard entry not made: there is no live player");
        return std::nullopt;
    }
    const Json world = run.world_record();
    con_.line("Character prepared for graveyard");
    return make_entry(*sheet, json_real(world, "day", 0));
}

// Only an absent file is created here. A corrupt or misshapen one gives an empty graveyard in
// memory after it has been moved away, and the next load or save makes the new file.
std::optional<Json> Graveyard::loadData() {
    UserJson u = read_user_json(path(), con_);
    if (u.status == ReadStatus::Absent) {
        Json empty = Json{{"EXISTS", false}};
        if (!saveData(empty)) return std::nullopt;
        con_.line("empty save created");
        return empty;
    }
    if (u.status == ReadStatus::Corrupt) {
        con_.line("Corrupted data!");
        // An empty set_aside means the bad file is still in place. Returning an empty graveyard
        // now would let the next save write over it.
        if (u.set_aside.empty()) {
            con_.error("The graveyard could not be set aside; it is left untouched");
            return std::nullopt;
        }
        return Json{{"EXISTS", false}};
    }
    // The text parsed, but its shape may still be wrong; in that case this method has to move the
    // file itself.
    const std::string problem = graveyard_problem(u.value);
    if (!problem.empty()) {
        con_.line("Corrupted data!");
        auto dest = set_file_aside(path(), "unreadable", con_);
        if (!dest) {
            con_.error("The graveyard (" + problem + ") could not be set aside; it is left untouched");
            return std::nullopt;
        }
        con_.warn("The graveyard (" + problem + ") was set aside as " + *dest);
        return Json{{"EXISTS", false}};
    }
    // Exactly 100 entries pass unchanged; the 101st brings on the trimming.
    if (keys(u.value).size() > kMaxEntries) return keep_best_entries(u.value);
    return u.value;
}

// Needs more than kMaxEntries entries, since the resize below would otherwise pad the list with
// empty names.
std::optional<Json> Graveyard::keep_best_entries(const Json& g) {
    // The whole file stays for the player; the game goes on with the entries it allows.
    auto dest = copy_file_aside(path(), "oversized", con_);
    if (!dest) {
        con_.error("The graveyard holds more than " + std::to_string(kMaxEntries) +
                   " entries and could not be copied aside; it is left untouched");
        return std::nullopt;
    }
    std::vector<std::string> present = keys(g);
    // The stable sort keeps file order among equal levels. With 102 entries, three of them sharing
    // the lowest level, the first of the three stays and the later two go.
    std::stable_sort(present.begin(), present.end(), [&](const std::string& a, const std::string& b) {
        return json_real(g[a], "level", 0) > json_real(g[b], "level", 0);
    });
    present.resize(kMaxEntries);
    Json kept = Json::object();
    kept["EXISTS"] = true;
    // Walks the old object, not the sorted names, so the survivors keep their file order.
    for (const auto& [k, v] : g.items())
        if (std::find(present.begin(), present.end(), k) != present.end()) kept[k] = v;
    con_.warn("The graveyard held " + std::to_string(keys(g).size()) + " entries; the " + std::to_string(kMaxEntries) +
              " of the highest Glory are kept, the whole file as " + *dest);
    if (!saveData(kept)) return std::nullopt;
    return kept;
}

bool Graveyard::saveData(const Json& graveyard) {
    if (!ensure_dir(user_dir_)) {
        con_.error("Could not make the user folder " + user_dir_);
        return false;
    }
    if (!atomic_write(path(), dump_json(graveyard), con_)) {
        con_.error("The graveyard was NOT written");
        return false;
    }
    return true;
}

GraveAdd Graveyard::set_graveyard_add_player(IRunSnapshot& run) {
    std::optional<Json> entry = create_player_file(run);
    // A default GraveAdd already says Failed, with no key.
    if (!entry) return {};
    return add_entry(*entry);
}

GraveAdd Graveyard::add_entry(const Json& entry) {
    GraveAdd out;
    std::optional<Json> g = loadData();
    if (!g) return out;
    const std::string name = json_str(entry, "title_name", "nameless");
    // The key is chosen while the old entries are all still there. If an "Ana" is then dropped for
    // a new "Ana", the newcomer is still stored as "Ana (2)".
    const std::string key = unique_key(*g, name);
    const std::vector<std::string> present = keys(*g);
    if (present.empty()) {
        (*g)[key] = entry;
        con_.line("character added to empty graveyard");
        out.result = GraveAddResult::Added;
    } else if (present.size() < kMaxEntries) {
        (*g)[key] = entry;
        con_.line("Character added to incomplete graveyard");
        out.result = GraveAddResult::Added;
    } else {
        std::string lowest;
        double lowest_level = 0;
        for (const auto& k : present) {
            const double lv = json_real((*g)[k], "level", 0);
            // The strict comparison keeps the first of equal levels: among 7, 4, 4 the second
            // entry is picked. A newcomer of level 4 is then refused, and one of level 5 takes its
            // place.
            if (lowest.empty() || lv < lowest_level) {
                lowest = k;
                lowest_level = lv;
            }
        }
        if (json_real(entry, "level", 0) > lowest_level) {
            con_.line("New character beats " + lowest);
            g->erase(lowest);
            con_.line(lowest + " erased from graveyard");
            (*g)[key] = entry;
            con_.line("New character added to graveyard because old was erased");
            out.result = GraveAddResult::Replaced;
            out.dropped = lowest;
        } else {
            con_.line("Score not high enough");
            con_.line("Not added to graveyard");
            out.result = GraveAddResult::NotHighEnough;
        }
    }
    (*g)["EXISTS"] = !keys(*g).empty();
    std::string list = "gravyard contains: ";
    for (const auto& k : keys(*g)) list += k + " ";
    con_.line(list);
    // The file is written even when the newcomer was refused, so a failed write also turns
    // NotHighEnough into Failed.
    if (!saveData(*g)) {
        out.result = GraveAddResult::Failed;
        return out;
    }
    if (out.result != GraveAddResult::NotHighEnough) out.key = key;
    return out;
}

bool Graveyard::erase_key(const std::string& key) {
    std::optional<Json> g = loadData();
    if (!g) return false;
    // "EXISTS" is the flag, not a character, so it is refused like an unknown key.
    if (key == "EXISTS" || !g->contains(key)) {
        con_.warn("No graveyard entry " + key + " to erase");
        return false;
    }
    g->erase(key);
    con_.line(key + " erased from graveyard");
    (*g)["EXISTS"] = !keys(*g).empty();
    return saveData(*g);
}

bool Graveyard::view_key(const std::string& key) {
    std::optional<Json> g = loadData();
    if (!g) return false;
    if (key == "EXISTS" || !g->contains(key)) {
        con_.warn("No graveyard entry " + key + " to view");
        return false;
    }
    Json& e = (*g)[key];
    // An entry without the field does not gain one; the file is still written and the result is
    // that of the write.
    if (e.contains("viewed")) {
        e["viewed"] = true;
        con_.line(key + " viewed");
    }
    return saveData(*g);
}

bool Graveyard::dust_key(const std::string& key, int64_t floor) {
    std::optional<Json> g = loadData();
    if (!g) return false;
    if (key == "EXISTS" || !g->contains(key)) {
        con_.warn("No graveyard entry " + key + " for the Path of Dust depth");
        return false;
    }
    Json& e = (*g)[key];
    // Keeps the maximum: a stored 12 survives a floor of 9 and gives way to 15. A missing or
    // non-numeric depth is replaced by any floor.
    if (!e.contains("dust") || !e["dust"].is_number() || static_cast<double>(floor) > e["dust"].get<double>())
        e["dust"] = floor;
    // Reports the floor passed in, which may be less than the depth kept.
    con_.line(key + " dust " + std::to_string(floor));
    return saveData(*g);
}

}  // namespace quelm
