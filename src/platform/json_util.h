#pragma once
// JSON helpers: every JSON file of the game goes through these, ordered so files keep
// their key order. Reads never throw through the game: a wrong type gives the default
// and a console line.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace quelm {

using Json = nlohmann::ordered_json;

struct JsonParse {
    std::optional<Json> value;
    std::string error;  // "FILE:LINE:COL: message" when value is empty
};

// No file of the game nests objects and arrays deeper than this; a deeper text is refused.
inline constexpr int kMaxJsonDepth = 64;
// Where `text` first opens its (limit+1)th nested object or array, or npos.
size_t nesting_past(std::string_view text, int limit);

// Parses text; `origin` names it in the error (a file path).
JsonParse parse_json(const std::string& text, const std::string& origin);
// Reads and parses a file; a missing file is an error "FILE: missing".
JsonParse load_json_file(const std::string& path);
std::string dump_json(const Json& j, int indent = 1);
// Whether `j` holds a number JSON text cannot hold (written as null, never read back as itself).
bool has_non_finite(const Json& j);

// Typed reads with a default. `where` names the record for the console line.
double json_real(const Json& obj, const char* key, double def, Console* con = nullptr, const std::string& where = "");
int64_t json_int(const Json& obj, const char* key, int64_t def, Console* con = nullptr, const std::string& where = "");
bool json_bool(const Json& obj, const char* key, bool def, Console* con = nullptr, const std::string& where = "");
std::string json_str(const Json& obj, const char* key, const std::string& def, Console* con = nullptr,
                     const std::string& where = "");

// Saturating conversion of a real to a whole number (NaN gives 0).
int64_t saturate_i64(double v);
int saturate_int(double v);

}  // namespace quelm
