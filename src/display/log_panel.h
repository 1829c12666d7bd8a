#pragma once
// A plain message-log panel beside the board: the newest lines of the log, markup drawn.
// The in-game display layer replaces it with its own message area.
#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;

class LogPanel : public Node {
public:
    static constexpr int kLines = 18;
    explicit LogPanel(Services& s);
    void draw(Canvas& canvas) override;

private:
    Services& s_;
};

}  // namespace quelm
