// Where the HUD puts its parts around the board and the level's status bars: nothing covers
// anything else, and the bars' hover zones sit on their bars.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "display/status_bars.h"
#include "display/hud.h"
#include "display/invoke_bar.h"
#include "display_fixture.h"

namespace quelm {
namespace {

class HudLayout : public DisplayTest {};

bool overlap(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.w > 0 && i.h > 0;
}

TEST_F(HudLayout, TheMessageAreaTheBarsTheBoardAndTheButtonsLieApart) {
    SceneTree tree;
    InGameDisplay shared(services());
    auto& hud = tree.root().add<Hud>(shared);
    hud.initiate();
    const Rect screen{0, 0, 1024, 600};
    const Rect board{float(kBoardOffsetX), float(kBoardOffsetY), kLevelWidth * 32.f,
                     kLevelHeight * 32.f};
    std::vector<std::pair<std::string, Rect>> parts{{"board", board}, {"GameBars", kStatusBarsRect}};
    // The invocation bar holds up to three buttons from its corner.
    parts.emplace_back("Invokes", Rect{kInvokeBarPos.x, kInvokeBarPos.y, 2 * InvokeBar::kSpacing + InvokeButton::kWidth,
                                       InvokeButton::kHeight});
    for (const char* n : {"Messages", "Hide_Messages", "Button_StartMenu", "Button_Log", "Button_Magi",
                          "Button_Inventory2", "Button_God", "Button_SWAP", "Floor", "PowerPoints"}) {
        const Node* node = hud.find_as<Node>(n);
        ASSERT_NE(node, nullptr) << n;
        parts.emplace_back(n, node->global_rect());
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Rect& r = parts[i].second;
        EXPECT_EQ(r.intersect(screen), r) << parts[i].first << " leaves the screen";
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(overlap(r, parts[j].second)) << parts[i].first << " covers " << parts[j].first;
    }
    // The press zone is the message area itself.
    EXPECT_EQ(hud.find_as<Node>("MessageButton")->global_rect(), hud.find_as<Node>("Messages")->global_rect());

    // Each bar's hover zone covers its own bar and no other.
    struct Bar {
        const char* zone;
        float y;
    };
    for (const Bar& b : {Bar{"ButtonGloryBar", kGloryBarY}, Bar{"ButtonLifeBar", kLifeBarY}}) {
        const Rect zone = hud.find_as<Node>(b.zone)->global_rect();
        for (float row : {kGloryBarY, kSpeedBarY, kLifeBarY}) {
            const Rect bar{kStatusBarsRect.x, kStatusBarsRect.y + row, kStatusBarsRect.w, kBigBarHeight};
            EXPECT_EQ(bar.intersect(zone) == bar, row == b.y) << b.zone << " and the bar at " << row;
            if (row != b.y) {
                EXPECT_FALSE(overlap(bar, zone)) << b.zone << " reaches the bar at " << row;
            }
        }
    }
    tree.root().remove_child(&hud);
}

}  // namespace
}  // namespace quelm
