#pragma once
// The user's data folder and safe file writes. Every file the game writes is written
// atomically (temp file in the same folder, flush, rename), so a kill at any moment
// leaves either the old file or the new one, never half of one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/json_util.h"

namespace quelm {

// --user-dir, else $QUELM_USER_DIR, else $XDG_DATA_HOME/quelm, else ~/.local/share/quelm.
std::string resolve_user_dir(const std::string& from_args);
bool ensure_dir(const std::string& dir);

// A new empty folder under the system's temporary folder, removed with all it holds when
// this goes; path() is empty when none could be made.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes the whole text atomically; false (and a console line) when it could not.
bool atomic_write(const std::string& path, const std::string& text, Console& con);

enum class ReadStatus { Ok, Absent, Corrupt };

struct UserJson {
    ReadStatus status = ReadStatus::Absent;
    Json value;              // valid only when Ok
    std::string set_aside;   // where a corrupt file was moved
};

// Reads a JSON user file. Missing: Absent. Unreadable or not JSON: the file is renamed
// to "<name>.corrupt-<n>" (never deleted), a console line says so, and Corrupt returns.
UserJson read_user_json(const std::string& path, Console& con);

// No user file of the game grows past this; a larger one is treated as corrupt.
inline constexpr uintmax_t kMaxUserFileBytes = 64ull << 20;

// Copies a file under "<name>.<tag>-<n>" (the first free n), leaving it in place.
std::optional<std::string> copy_file_aside(const std::string& path, const std::string& tag, Console& con);

// Removes the "<name>.tmp-<pid>" files of writes that never finished (their game is gone);
// returns how many.
int sweep_stale_temp_files(const std::string& dir, Console& con);

// Moves a file aside under "<name>.<tag>-<n>" (the first free n); returns the new path.
std::optional<std::string> set_file_aside(const std::string& path, const std::string& tag, Console& con);

std::optional<std::string> read_text_file(const std::string& path);
// Whether the file holds exactly `text`, read in pieces and compared on the way (no copy of
// the whole file); false when it cannot be read.
bool file_holds(const std::string& path, std::string_view text);
bool file_exists(const std::string& path);
std::string join_path(const std::string& a, const std::string& b);

// True when `relative` is a plain relative path with no ".." parts, no absolute root and
// no backslashes: what outside text must be before it names a file of ours.
bool is_safe_relative_path(const std::string& relative);

}  // namespace quelm
