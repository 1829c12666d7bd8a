#pragma once
// What a player can read on screen: every visible text run with its box, drawn once to a
// recording canvas, and the runs that leave the screen, sit under a later picture or
// box, or run into another visible text.
#include <string>
#include <vector>

#include "platform/geom.h"
#include "platform/json_util.h"

namespace quelm {

class Canvas;
class SceneTree;

struct LayoutText {
    std::string text;
    Rect box;
    std::string node;  // the drawing node's path of names, for the report
};

struct LayoutReport {
    std::vector<LayoutText> texts;          // visible, in draw order
    std::vector<std::string> offscreen;     // "text" at [x y w h]
    std::vector<std::string> overlaps;      // two texts over each other
    std::vector<std::string> covered;       // a text partly under a later picture or icon-sized box
    bool clean() const { return offscreen.empty() && overlaps.empty() && covered.empty(); }
    Json to_json() const;
};

// `measurer` measures text as the screen draws it; without one the null canvas's widths.
LayoutReport check_layout(SceneTree& tree, Canvas* measurer = nullptr);

}  // namespace quelm
