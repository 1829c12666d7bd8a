#pragma once
// Thin grey lines on the character-creation screen: between the culture, class and god
// selectors and the figure, and from the control under the pointer to what it concerns.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"

namespace quelm {

struct ConnectorLine {
    Vec2 a, b;
};

// What the lines are computed from: the screen's state and its elements' positions, by
// element name ("Select_Race", "Sprite", "God", "P1", "arm", "armsprite", ...).
struct CreationLayout {
    bool is_loaded = false;    // a saved run is shown instead of a new character
    std::string hovered;       // the control under the pointer, "" for none
    std::map<std::string, Vec2> pos;
};

// The lines of one frame; a line whose element is missing is left out.
std::vector<ConnectorLine> connector_lines(const CreationLayout& layout);

// The element names the lines read.
const std::vector<std::string>& connector_element_names();

// Placed on the creation screen; redraws every frame from `source`, holds no state.
class ConnectorLines : public Node {
public:
    static constexpr Color kColor{51, 51, 51, 128};  // 0.2 grey at 0.5
    static constexpr float kWidth = 2;

    explicit ConnectorLines(std::function<CreationLayout()> source);
    // Reads the positions of the named elements under `screen` (global positions).
    static CreationLayout read_layout(const Node& screen, bool is_loaded, const std::string& hovered);
    void draw(Canvas& canvas) override;

private:
    std::function<CreationLayout()> source_;
};

}  // namespace quelm
