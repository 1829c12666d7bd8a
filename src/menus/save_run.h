#pragma once
// The saved run, "game-data.json": at most one run in progress, written only while the
// run stands on the path between map tiles. Writes are atomic and checked; a file of
// another save format, a corrupt one or one with missing or wrongly typed keys is set
// aside (renamed, never deleted), reported, and counts as no saved run.
//
// The live run reaches this file through IRunSnapshot, which the app binds to the
// character sheet, the run state and the world map.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/tile_world.h"
#include "core/world_state.h"
#include "platform/console.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;
class Continent;
class PlayerSheet;

// The map keys of a saved run with "world_tiles" already as text: `keys` holds
// "current_tile_id", "selected_tile_id" and "world_tiles" (an empty list the text takes
// the place of in the written record). `tiles` is the snapshot's own text, good until
// its next map_text.
struct MapText {
    Json keys;
    std::string_view tiles;
    bool finite = true;
};

inline constexpr int kSaveFormat = 3;  // "version_number" of a saved run
inline constexpr const char* kVersionText = "Version 1.4 the Hollow Bell";

// What the saved run and the graveyard read of the live run, and how a continued run is
// put back. Records are JSON in the saved-run layout (items, traits and invocations as
// their to_json records, empty slots null).
class IRunSnapshot {
public:
    virtual ~IRunSnapshot() = default;
    // Calls `update` of the sheet and returns its fields: every key of
    // saved_sheet_keys(). None when there is no live player unit.
    virtual std::optional<Json> sheet_record() = 0;
    // "day", "type", "tileset" (the record) and "land" of the run state.
    virtual Json world_record() const = 0;
    // "current_tile_id", "selected_tile_id" and "world_tiles" of the world map; none
    // without a map that has a current and a selected tile.
    virtual std::optional<Json> map_record() const = 0;
    // The same as text, when the snapshot keeps it; none: the record's own JSON is written.
    virtual std::optional<MapText> map_text() { return std::nullopt; }
    // Continuing: `sheet` holds the keys of restored_sheet_keys(), numbers already reals;
    // `world` holds "day", "type", "tileset", "land" and the three map keys. restore_world
    // rebuilds the world map (load_continent) and says whether it could.
    virtual bool restore_world(const Json& world) = 0;
    virtual void restore_sheet(const Json& sheet) = 0;
};

// The sheet's keys of a saved run, in writing order.
const std::vector<std::string>& saved_sheet_keys();
// The keys a continued run puts back into the sheet ("TRAITS_UNLOCKED" is rebuilt).
const std::vector<std::string>& restored_sheet_keys();

// Outside text for markup: a "[" shows literally and opens no tag.
std::string escape_markup_text(std::string_view text);
// A resource path from a user file that may name a picture of ours: relative, no "..",
// no backslash, no bracket (it would end an [img] tag).
bool is_markup_safe_path(const std::string& path);
// Replaces every picture path of a record (keys "sprite", "sprite_skin", "icon",
// "killer_sprite", "place_sprite", "body", the score's slot sprites, the "preta" list,
// "world_icon") that is not markup-safe by "none"; one console line each. Returns the count.
int scrub_resource_paths(Json& rec, Console& con, const std::string& where);

enum class SaveStatus { None, Ok, InvalidVersion, Corrupt, Damaged };

struct LoadedRun {
    SaveStatus status = SaveStatus::None;
    Json record;            // the SavedGame when Ok, else the empty record
    std::string set_aside;  // where an unusable file was moved; "" when it stayed
    std::string problem;    // what was wrong, for the console and the creation screen
};

class SaveLoad {
public:
    static constexpr const char* kFileName = "game-data.json";

    SaveLoad(Console& con, std::string user_dir);
    std::string path() const;

    // The empty record; "Character erased".
    Json create_empty_file();
    // A new SavedGame from the live run; none (and a console line) without a live player
    // or a map with a current and a selected tile.
    std::optional<Json> create_player_file(IRunSnapshot& run);
    // Writes the record atomically; false when it could not be written.
    bool saveData(const Json& record);
    // A run of another format in the file is moved aside under a new name (a new
    // character starts over it); false when there is none or it cannot be moved.
    bool set_aside_other_format();
    // saveData, then reads the file back; true only when it holds the record written.
    bool saveload(const Json& record);
    // The same for a record's text; `finite`: every number of the record is; `record`:
    // the text is a JSON object's.
    bool saveload_text(const std::string& text, bool finite, bool record = true);
    // The record in the file. Missing: the empty record is written ("empty save created").
    // Not JSON or not an object: "Corrupted data!", the file is set aside, the empty record.
    Json loadData();

    // The store the run state calls: the current run ("Character saved" only once it is
    // really on disk), and the empty record. Both report failure.
    bool save_run(IRunSnapshot& run);
    // Never over a file that could not be read: that one is set aside first, and when it
    // cannot be, nothing is written.
    bool erase_run();

    // The creation screen's read: the validity test and a check of every key a continue
    // reads. An unusable file is set aside and replaced by the empty record, so the
    // player can still start a new run.
    LoadedRun load_for_continue();
    // Puts a record from load_for_continue back into the live run. False (nothing of the
    // sheet changed) when the world map could not be rebuilt.
    bool continue_run(IRunSnapshot& run, const Json& record);
    // A run that passed the read but could not be continued: the file is set aside as
    // damaged before anything can write over it, and the empty record takes its place.
    LoadedRun keep_unusable(const std::string& problem);

    // The type check of a SavedGame's keys; "" when sound, else the first problem.
    static std::string check_saved_game(const Json& rec);

private:
    // create_player_file; with `tiles`, the map's list comes as text when the run keeps it.
    std::optional<Json> create_record(IRunSnapshot& run, std::optional<MapText>* tiles);
    LoadedRun set_aside(SaveStatus status, const std::string& tag, const std::string& problem);
    // `record`: the text is a JSON object's (what erase_run may leave unparsed).
    bool write_text(const std::string& text, bool record);
    // The saved run's text into text_; `finite` ends false when a number of it is not.
    void compose_record(Json& rec, std::string_view tiles, bool& finite);

    // One top-level key of the last saved run: its value and that value's text as written.
    struct Part {
        std::string key, key_text;  // key_text: ` "key": `
        Json value;
        std::string text;
        bool finite = true, known = false;
    };
    std::vector<Part> parts_;

    Console& con_;
    std::string user_dir_;
    std::string written_;  // the last record written, as its text, while it is the file's
    bool written_is_text_ = false;  // that text is text_ itself (the last saved run), not written_
    std::string text_;     // the saved run's text being put together, its room kept between saves
};

// The live run: the character sheet (updated from the player unit, which must be an
// ISheetSource), the run state and the world map.
class LiveRun : public IRunSnapshot {
public:
    LiveRun(Services& s, Continent& map) : s_(s), map_(map) {}

    std::optional<Json> sheet_record() override;
    Json world_record() const override;
    std::optional<Json> map_record() const override;
    std::optional<MapText> map_text() override;
    bool restore_world(const Json& world) override;
    void restore_sheet(const Json& sheet) override;
    bool player_alive() const;
    const TileTextCache& tile_texts() const { return tile_texts_; }

    // The sheet's fields in the saved-run layout, and back.
    static Json sheet_fields(const PlayerSheet& sheet);
    static void put_sheet_fields(PlayerSheet& sheet, const Json& rec);

private:
    Services& s_;
    Continent& map_;
    TileTextCache tile_texts_;
    std::string tiles_text_;  // the last map_text's tiles
};

// The store the run state writes through (WorldState::store).
class SaveRunStore : public ISaveStore {
public:
    SaveRunStore(SaveLoad& file, LiveRun& run) : file_(file), run_(run) {}
    void save_run() override { last_ok_ = file_.save_run(run_); }
    void erase_run() override { last_ok_ = file_.erase_run(); }
    bool player_alive() const override { return run_.player_alive(); }
    bool last_ok() const { return last_ok_; }  // whether the last write reached the disk

private:
    SaveLoad& file_;
    LiveRun& run_;
    bool last_ok_ = true;
};

}  // namespace quelm
