/*
 * Times two pieces of the platform layer with no game behind them: turning marked-up text into a
 * layout, and drawing a scene tree. Each benchmark builds its input before the loop, so only the
 * layout or the draw is measured. They share no state; each makes its own null canvas, which
 * measures text for the first and receives the draw calls of the second.
 */
#include <benchmark/benchmark.h>

#include "platform/headless/null_canvas.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

std::string fifty_line_log() {
    std::string log;
    for (int i = 0; i < 50; ++i) {
        // The damage runs from 0 to 147, so the number is one to three digits long and the lines
        // differ in width.
        log += "[color=#ff5050]The Ghoul[/color] hits you for [color=#ffff50]" + std::to_string(i * 3) +
               "[/color] damage [img]Pev_Sprite/TraitIcons/aoe.png[/img] and the blow rings on.[color=#707070] <- "
               "Initial[/color]\n";
    }
    return log;
}

// One iteration: a 50-line message log tokenized and laid out to the log's width.
void BM_RichTextLayout(benchmark::State& state) {
    std::string log = fifty_line_log();
    NullCanvas canvas;
    Font font{14, false};
    RichStyle style{420, canvas.line_height(font), canvas.line_height(font)};
    MeasureFn measure = [&](std::string_view s) { return canvas.measure_text(std::string(s), font).x; };
    for (auto _ : state) {
        RichLayout lay = layout_rich(tokenize_rich(log), style, measure);
        benchmark::DoNotOptimize(lay.height);
    }
}
BENCHMARK(BM_RichTextLayout);

// One iteration: a frame of 300 nodes (tiles, units, labels, buttons) drawn to the null canvas.
void BM_DrawNodes(benchmark::State& state) {
    SceneTree tree;
    Node& board = tree.root().add<Node>("board");
    board.position = {88, 102};
    for (int i = 0; i < 160; ++i) {
        auto& tile = board.add<Sprite>("tile", "Pev_Sprite/Environment/ground.png", Vec2{32, 32});
        // Integer division picks the row: tile 17 lands at column 1, row 1, which is (32, 32)
        // within the board.
        tile.position = {float(i % 16) * 32, float(i / 16) * 32};
        tile.add_to_group("tile");
    }
    for (int i = 0; i < 60; ++i) {
        auto& unit = board.add<Sprite>("unit", "Pev_Sprite/Units/ghoul.png", Vec2{32, 32});
        unit.position = {float(i % 16) * 32, float(i / 16) * 32};
        unit.z = 1;
    }
    for (int i = 0; i < 40; ++i) {
        auto& label = tree.root().add<RichLabel>("line", "[color=#ffff50]Line[/color] " + std::to_string(i), Vec2{300, 18});
        label.position = {620, float(i) * 14};
    }
    // With 160 tiles, 60 units, 40 labels and the board node itself, 39 buttons bring the count to
    // 300.
    for (int i = 0; i < 39; ++i) tree.root().add<Button>("b", "Button", Rect{float(i % 13) * 70, 560, 64, 32});
    NullCanvas canvas;
    canvas.record = false;
    for (auto _ : state) {
        tree.draw(canvas);
        benchmark::DoNotOptimize(canvas.total_calls);
    }
    state.counters["calls_per_frame"] = double(canvas.total_calls) / double(state.iterations());
}
BENCHMARK(BM_DrawNodes);

}  // namespace
}  // namespace quelm
