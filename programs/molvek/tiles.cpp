// molvek tiles: the tile code with its colour bands, and the letter-tile renderer drawMap.
#include "programs/molvek/tiles.h"

#include "programs/molvek/letter_font.h"
#include "rasterkit/arith.h"
#include "rasterkit/glyph.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>

using rasterkit::wrapAdd;
using rasterkit::wrapMul;
using rasterkit::wrapSub;

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int mapScale = 64;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

int tileOffset(int code) {
    if (code <= plainTop) {
        return 0;
    }
    if (code <= presentOffset + plainTop) {
        return presentOffset;
    }
    if (code <= placedOffset + plainTop) {
        return placedOffset;
    }
    return foundOffset;
}

// Sets the tile colour of the band of code.
static void setTileColour(int code) {
    switch (tileOffset(code)) {
    case presentOffset:
        glColor3f(1.0f, 1.0f, 0.0f); // yellow
        break;
    case placedOffset:
        glColor3f(0.2f, 1.0f, 0.0f); // green, with a little red
        break;
    case foundOffset:
        glColor3f(1.0f, 0.5f, 0.0f); // orange
        break;
    default:
        glColor3f(1.0f, 1.0f, 1.0f); // white
        break;
    }
}

void drawMap(const int* map, int columns, int rows, int top) {
    const int scale = mapScale;
    for (int c = 0; c < columns; c++) {
        for (int r = 0; r < rows; r++) {
            const int code = map[r * columns + c];
            const int x0 = wrapMul(c, scale);
            const int y0 = wrapAdd(top, wrapMul(r, scale));
            const int x1 = wrapSub(wrapAdd(x0, scale), 1);
            const int y1 = wrapSub(wrapAdd(y0, scale), 1);
            setTileColour(code);
            // Inset by a pixel on every side, so the background shows between tiles.
            rasterkit::drawQuad(wrapAdd(x0, 1), wrapAdd(y0, 1), x1, y1);
            const int letter = code - tileOffset(code);
            if (letter >= 1 && letter <= letterFont::letterGlyphCount) {
                // The glyph sits at the tile's own corner, not at the inset one.
                rasterkit::render8Bit(letterFont::letterGlyphs[letter - 1], x0, y0);
            }
        }
    }
}

} // namespace molvek
