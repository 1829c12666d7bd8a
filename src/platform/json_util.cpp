#include "platform/json_util.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace quelm {

JsonParse parse_json(const std::string& text, const std::string& origin) {
    JsonParse out;
    try {
        out.value = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into line and column for the message.
        size_t line = 1, col = 1;
        const size_t upto = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < upto; ++i) {
            if (text[i] == '\n') { ++line; col = 1; } else { ++col; }
        }
        std::string what = e.what();
        auto pos = what.find("parse error");
        if (pos != std::string::npos) what = what.substr(pos);
        out.error = origin + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what;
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

namespace {
void wrong_type(Console* con, const std::string& where, const char* key, const char* want) {
    if (con) con->warn(where + ": field '" + key + "' is not " + want + "; using the default");
}
}  // namespace

double json_real(const Json& obj, const char* key, double def, Console* con, const std::string& where) {
    if (!obj.is_object()) return def;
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
    if (!obj.is_object()) return def;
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
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0.0;
    wrong_type(con, where, key, "true or false");
    return def;
}

std::string json_str(const Json& obj, const char* key, const std::string& def, Console* con,
                     const std::string& where) {
    if (!obj.is_object()) return def;
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();  // signed or unsigned, written as stored
    wrong_type(con, where, key, "text");
    return def;
}

}  // namespace quelm
