// rasterkit grid: tile maps drawn as square white and black cells, shifted by the view pan.
#include "rasterkit/grid.h"

#include "rasterkit/arith.h"
#include "rasterkit/image.h"
#include "rasterkit/keys.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <cstddef>

namespace rasterkit {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

float panX = 0.0f;
float panY = 0.0f;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void drawMap(const int* map, int cellSize, int originX, int originY, int columns, int rows,
             int inset, const int* image) {
    for (int c = 0; c < columns; c++) {
        for (int r = 0; r < rows; r++) {
            // The index is row-major though the loops go down each column; widening r first keeps
            // the product from overflowing int.
            const int v = map[static_cast<std::ptrdiff_t>(r) * columns + c];
            if (v == 1) {
                glColor3f(1.0f, 1.0f, 1.0f);
            } else {
                glColor3f(0.0f, 0.0f, 0.0f);
            }
            const int cellX = wrapAdd(originX, wrapMul(c, cellSize));
            const int cellY = wrapAdd(originY, wrapMul(r, cellSize));
            // The pan is added before truncation: column 3 of 64-pixel cells from originX 100
            // starts at 292, or at 290 with panX at -2.
            const int left = truncToInt(static_cast<float>(cellX) + panX);
            const int top = truncToInt(static_cast<float>(cellY) + panY);
            const int near = inset;
            // A cellSize of 64 and an inset of 2 give edges at 2 and 62, leaving 4 pixels between
            // neighbouring quads.
            const int far = wrapSub(cellSize, inset);
            drawQuad(wrapAdd(left, near), wrapAdd(top, near), wrapAdd(left, far),
                     wrapAdd(top, far));
            // Drawn after the quad so that it lies on top, from the corner without the inset and
            // at a size independent of cellSize.
            if (v == 3 && image != nullptr) {
                renderTexture(image, left, top, stampSize, stampSize);
            }
        }
    }
}

void updatePan() {
    // The tests are independent, so w with d moves diagonally and opposite keys cancel out.
    if (Keys[keyW] == 1) {
        panY -= panStep;
    }
    if (Keys[keyA] == 1) {
        panX -= panStep;
    }
    if (Keys[keyS] == 1) {
        panY += panStep;
    }
    if (Keys[keyD] == 1) {
        panX += panStep;
    }
    // Tested last, so r overrides any pan key held in the same call.
    if (Keys[keyR] == 1) {
        panX = 0.0f;
        panY = 0.0f;
    }
}

} // namespace rasterkit
