#pragma once
// The graveyard, "graveyard.json": the characters of finished runs, at most 100, keyed by
// a unique entry key in the file's order. Every operation reads the whole file, changes it
// in memory and writes it back atomically. A file that cannot be read as a graveyard is
// set aside and never overwritten; a failed write is reported and leaves the old file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menus/save_run.h"
#include "platform/console.h"
#include "platform/json_util.h"

namespace quelm {

enum class GraveAddResult { Added, Replaced, NotHighEnough, Failed };

struct GraveAdd {
    GraveAddResult result = GraveAddResult::Failed;
    std::string key;      // the entry's key in the graveyard (title_name, made unique)
    std::string dropped;  // the key of the entry a full graveyard gave up
};

class Graveyard {
public:
    static constexpr const char* kFileName = "graveyard.json";
    static constexpr size_t kMaxEntries = 100;

    Graveyard(Console& con, std::string user_dir);
    std::string path() const;

    // The empty graveyard; "empty graveyard created".
    Json create_empty_file();
    // A GraveyardEntry from a sheet record (the keys of saved_sheet_keys(), the score
    // completed) and the run's day. The bag is never kept.
    static Json make_entry(const Json& sheet, double day);
    // The entry of the live run; "Character prepared for graveyard". None without a player.
    std::optional<Json> create_player_file(IRunSnapshot& run);

    // Adds the live character and writes the file.
    GraveAdd set_graveyard_add_player(IRunSnapshot& run);
    // Adds a prepared entry: a name already in the graveyard gets a key of its own
    // ("Name (2)"), so nobody is replaced silently; a full graveyard gives up its lowest
    // glory level (first in file order on a tie) only for a strictly higher newcomer.
    GraveAdd add_entry(const Json& entry);

    // Each does nothing (false, a console line) for a key the graveyard lacks, and false
    // when the file could not be read or written.
    bool erase_key(const std::string& key);
    bool view_key(const std::string& key);
    // Keeps the deepest floor of the entry's Path of Dust runs.
    bool dust_key(const std::string& key, int64_t floor);

    // The graveyard in the file; a missing file is created empty. None when the file
    // is not a graveyard (it is then set aside) or could not be read.
    std::optional<Json> loadData();
    bool saveData(const Json& graveyard);

    // The entry keys in file order.
    static std::vector<std::string> keys(const Json& graveyard);

private:
    // More entries than the graveyard holds: the file is copied aside and the entries of
    // the highest Glory are kept.
    std::optional<Json> keep_best_entries(const Json& graveyard);

    Console& con_;
    std::string user_dir_;
};

}  // namespace quelm
