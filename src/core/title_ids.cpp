/*
 * Hands out title numbers from one process-wide table: of() adds a title it has not met, known()
 * only looks.
 */
#include "core/title_ids.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace quelm {

namespace {

struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Numbers {
    // Growing a deque at its end leaves its strings where they are; a vector would move them and
    // leave the map's views dangling.
    std::deque<std::string> titles;  // stable storage for the keys' views
    std::unordered_map<std::string_view, uint32_t, Hash, std::equal_to<>> by_title;
};

Numbers& numbers() {
    static Numbers n;
    return n;
}

}  // namespace

TitleId TitleId::of(std::string_view title) {
    Numbers& n = numbers();
    if (auto it = n.by_title.find(title); it != n.by_title.end()) return TitleId(it->second);
    n.titles.emplace_back(title);
    // The first title gets 1, the second 2.
    const auto id = static_cast<uint32_t>(n.titles.size());  // 0 stays "none"
    n.by_title.emplace(n.titles.back(), id);
    return TitleId(id);
}

TitleId TitleId::known(std::string_view title) {
    const Numbers& n = numbers();
    auto it = n.by_title.find(title);
    return it == n.by_title.end() ? TitleId() : TitleId(it->second);
}

}  // namespace quelm
