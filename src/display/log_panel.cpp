/*
 * Draws the tail of the message log as stacked rich-text blocks, laid out afresh on each draw.
 */
#include "display/log_panel.h"

#include <algorithm>

#include "core/message_log.h"
#include "core/services.h"

namespace quelm {

LogPanel::LogPanel(Services& s) : Node("Messages"), s_(s) { size = {400, 320}; }

void LogPanel::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {16, 16, 22, 255});
    canvas.rect_outline(rect(), {70, 70, 90, 255});
    const auto& lines = s_.messages->message_array;
    const Font font{12};
    const float lh = canvas.line_height(font);
    // With 20 lines the loop starts at index 2. A log of 18 or fewer starts at 0, so the unsigned
    // subtraction cannot wrap.
    const size_t first = lines.size() > kLines ? lines.size() - kLines : 0;
    float y = 4;
    for (size_t i = first; i < lines.size(); ++i) {
        RichStyle style;
        // Wraps at 392 in the 400-wide panel, leaving 4 pixels on both sides.
        style.max_width = size.x - 8;
        style.line_height = lh;
        RichLayout lay = layout_rich(tokenize_rich(lines[i]), style,
                                     [&](std::string_view t) { return canvas.measure_text(std::string(t), font).x; });
        if (y + lay.height > size.y) break;
        draw_rich(canvas, lay, {4, y}, font, kWhite);
        y += std::max(lh, lay.height);
    }
}

}  // namespace quelm
