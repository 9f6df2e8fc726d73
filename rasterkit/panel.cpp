// rasterkit panel: framed rectangles, panel records and the horizontal value bar.
#include "rasterkit/panel.h"

#include "rasterkit/arith.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <cstdint>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void drawRect(int x, int y, int width, int height, int border) {
    const int right = wrapAdd(x, width);
    const int bottom = wrapAdd(y, height);
    if (border > 0) {
        glColor3f(0.0f, 0.0f, 0.0f);
        drawQuad(x, y, right, bottom);
        glColor3f(1.0f, 1.0f, 1.0f);
    } else {
        glColor3f(0.0f, 0.0f, 0.0f);
    }
    drawQuad(wrapAdd(x, border), wrapAdd(y, border), wrapSub(right, border),
             wrapSub(bottom, border));
}

void updateRectObject(const rectObject& panel) {
    if (panel.visible == 1) {
        drawRect(panel.x, panel.y, panel.width, panel.height, panel.border);
    }
}

void drawStatusBar(int x, int y, int width, int height, int value, int minValue, int maxValue,
                   char orientation) {
    if (value < minValue || value > maxValue) {
        value = minValue;
    }
    if (orientation != 'h') {
        return;
    }
    drawRect(x, y, width, height, 0);

    // The differences are exact (64-bit), so a range wider than an int cannot overflow. An
    // empty range (maxValue == minValue) has no fraction to show and fills nothing.
    const std::int64_t span = static_cast<std::int64_t>(maxValue) - minValue;
    const std::int64_t offset = static_cast<std::int64_t>(value) - minValue;
    int filled = 0;
    if (span != 0) {
        const double product = static_cast<double>(offset) / static_cast<double>(span) * width;
        // Rounding to single precision first keeps 14.999999999999998 as 15, not 14.
        filled = truncToInt(static_cast<float>(product));
    }
    drawRect(x, y, filled, height, 1);
}

} // namespace rasterkit
