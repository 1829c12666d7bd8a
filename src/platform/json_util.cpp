#include "platform/json_util.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace quelm {

namespace {
// "FILE:LINE:COL: " for the character at `offset` (0-based) of `text`.
std::string where_in(const std::string& text, size_t offset, const std::string& origin) {
    size_t line = 1, col = 1;
    const size_t upto = std::min(offset, text.size());
    for (size_t i = 0; i < upto; ++i) {
        if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
    }
    return origin + ":" + std::to_string(line) + ":" + std::to_string(col) + ": ";
}

std::string short_what(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        auto close = what.find("] ");
        if (close != std::string::npos) what = what.substr(close + 2);
    }
    return what;
}
}  // namespace

size_t nesting_past(std::string_view text, int limit) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

JsonParse parse_json(const std::string& text, const std::string& origin) {
    JsonParse out;
    // The parser and every copy of its value recurse once a level: a deeper file would
    // overflow the stack, so it is refused before anything is built.
    if (const size_t at = nesting_past(text, kMaxJsonDepth); at != std::string_view::npos) {
        out.error = where_in(text, at, origin) + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return out;
    }
    try {
        out.value = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The byte count is 1-based and points at the offending character.
        out.error = where_in(text, e.byte > 0 ? e.byte - 1 : 0, origin) + short_what(e);
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is reported without a position;
        // the message quotes the number, so point at its first occurrence.
        std::string what = short_what(e);
        size_t at = 0;
        auto q1 = what.find('\'');
        auto q2 = q1 == std::string::npos ? q1 : what.find('\'', q1 + 1);
        if (q2 != std::string::npos && q2 > q1 + 1) {
            auto found = text.find(what.substr(q1 + 1, q2 - q1 - 1));
            if (found != std::string::npos) at = found;
        }
        out.value.reset();
        out.error = where_in(text, at, origin) + what;
    }
    return out;
}

JsonParse load_json_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ": missing"};
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_json(ss.str(), path);
}

std::string dump_json(const Json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool has_non_finite(const Json& j) {
    if (j.is_number_float()) return !std::isfinite(j.get<double>());
    if (j.is_structured())
        for (const Json& v : j)
            if (has_non_finite(v)) return true;
    return false;
}

namespace {
void wrong_type(Console* con, const std::string& where, const char* key, const char* want) {
    if (con) con->warn(where + ": field '" + key + "' is not " + want + "; using the default");
}

// A record that is not an object at all (an array, a number) is a wrong type too;
// null stands for "no record" and stays quiet.
bool is_record(const Json& obj, Console* con, const std::string& where, const char* key) {
    if (obj.is_object()) return true;
    if (!obj.is_null() && con) con->warn(where + ": not a record; field '" + key + "' uses the default");
    return false;
}
}  // namespace

double json_real(const Json& obj, const char* key, double def, Console* con, const std::string& where) {
    if (!is_record(obj, con, where, key)) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (it->is_number()) {
        double v = it->get<double>();
        return std::isfinite(v) ? v : def;
    }
    if (it->is_boolean()) return it->get<bool>() ? 1.0 : 0.0;
    wrong_type(con, where, key, "a number");
    return def;
}

int64_t saturate_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int saturate_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t json_int(const Json& obj, const char* key, int64_t def, Console* con, const std::string& where) {
    if (!is_record(obj, con, where, key)) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    // Unsigned first: is_number_integer() is true for unsigned values too, and a large
    // one read as int64_t would wrap to a negative number.
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) return saturate_i64(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    wrong_type(con, where, key, "a whole number");
    return def;
}

bool json_bool(const Json& obj, const char* key, bool def, Console* con, const std::string& where) {
    if (!is_record(obj, con, where, key)) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    wrong_type(con, where, key, "true or false");
    return def;
}

std::string json_str(const Json& obj, const char* key, const std::string& def, Console* con,
                     const std::string& where) {
    if (!is_record(obj, con, where, key)) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();  // signed or unsigned, written as stored
    wrong_type(con, where, key, "text");
    return def;
}

}  // namespace quelm
