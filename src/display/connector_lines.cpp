/*
 * Computes and draws guide lines from a snapshot of element positions. On each draw the source
 * supplies a CreationLayout, which read_layout() can fill from the node tree; connector_lines()
 * turns it into line ends in screen coordinates, and draw() shifts those by the node's own
 * position. The calculation itself touches no nodes, so it also works on a layout made by hand.
 */
#include "display/connector_lines.h"

namespace quelm {

// Every name that connector_lines() looks up must stand here: read_layout() collects only these,
// and a line with an absent element is dropped silently.
const std::vector<std::string>& connector_element_names() {
    static const std::vector<std::string> kNames = {
        "Select_Race", "Select_Class", "Select_God", "Sprite",     "God",       "P1",        "P2",       "P3",
        "arm",         "chest",        "leg",        "head",       "main",      "off",       "armsprite", "chestsprite",
        "legsprite",   "headsprite",   "mainsprite", "offsprite"};
    return kNames;
}

std::vector<ConnectorLine> connector_lines(const CreationLayout& l) {
    std::vector<ConnectorLine> out;
    auto at = [&](const std::string& n) -> std::optional<Vec2> {
        auto it = l.pos.find(n);
        if (it == l.pos.end()) return std::nullopt;
        return it->second;
    };
    auto add = [&](std::optional<Vec2> a, Vec2 da, std::optional<Vec2> b, Vec2 db) {
        if (a && b) out.push_back({*a + da, *b + db});
    };
    const Vec2 mid{16, 16}, none{0, 0};
    // With the race selector at (100, 50) and the class selector at (100, 90), the first line runs
    // from (116, 66) to (116, 106).
    if (!l.is_loaded) {
        add(at("Select_Race"), mid, at("Select_Class"), mid);
        add(at("Select_Class"), mid, at("Select_God"), mid);
        for (const char* sel : {"Select_Race", "Select_Class", "Select_God"}) add(at(sel), mid, at("Sprite"), none);
    }
    if (l.hovered.empty()) return out;
    struct Slot {
        const char* button;
        Vec2 to;
    };
    static constexpr Slot kSlots[] = {{"arm", {15, -10}}, {"chest", {0, -10}}, {"leg", {0, 10}},
                                      {"head", {0, -20}}, {"main", {20, 4}},   {"off", {-20, 4}}};
    // Hovering "arm" starts the line at "armsprite", shifted 260 to the right, and ends it at
    // "Sprite" plus (15, -10). Unlike the selector lines, these appear for a loaded run too.
    for (const Slot& s : kSlots)
        if (l.hovered == s.button) add(at(std::string(s.button) + "sprite"), {260, 0}, at("Sprite"), s.to);
    if (l.hovered == "P1" || l.hovered == "P2" || l.hovered == "P3") add(at(l.hovered), {8, 8}, at("God"), none);
    return out;
}

ConnectorLines::ConnectorLines(std::function<CreationLayout()> source)
    : Node("ConnectorLines"), source_(std::move(source)) {}

CreationLayout ConnectorLines::read_layout(const Node& screen, bool is_loaded, const std::string& hovered) {
    CreationLayout l;
    l.is_loaded = is_loaded;
    l.hovered = hovered;
    const Node* body = screen.find_descendant("bodybuttons");
    for (const std::string& n : connector_element_names()) {
        // An element under "bodybuttons" wins over one of the same name elsewhere on the screen.
        const Node* e = body ? body->find_descendant(n) : nullptr;
        if (!e) e = screen.find_descendant(n);
        if (e) l.pos[n] = e->global_position();
    }
    return l;
}

void ConnectorLines::draw(Canvas& canvas) {
    if (!source_) return;
    const Vec2 origin = global_position();  // lines are computed in screen coordinates
    for (const ConnectorLine& ln : connector_lines(source_())) canvas.line(ln.a - origin, ln.b - origin, kColor, kWidth);
}

}  // namespace quelm
