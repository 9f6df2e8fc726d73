// rasterkit glyph: 7 x 7 bitmap glyphs and one-line text in the toolkit font.
#include "rasterkit/glyph.h"

#include "rasterkit/arith.h"
#include "rasterkit/font.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <cstring>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int glyphSize = 7;    // cells per glyph row and column
constexpr int glyphAdvance = 8; // cells from one character to the next: the glyph and a gap

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int tileScale = 8;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

const int* fontGlyph(unsigned char c) {
    // The two font tables run in parallel: the index where fontCodes matches c picks the glyph,
    // and the first match wins.
    for (int i = 0; i < fontGlyphCount; i++) {
        if (fontCodes[i] == c) {
            return fontGlyphs[i];
        }
    }
    // A character without a glyph gives null, which renderString tests because render8Bit reads
    // the cells unchecked.
    return nullptr;
}

void render8Bit(const int* glyph, int x, int y) {
    for (int r = 0; r < glyphSize; r++) {
        for (int c = 0; c < glyphSize; c++) {
            if (glyph[r * glyphSize + c] != 1) {
                continue;
            }
            const int s = tileScale;
            // Neighbouring cells share an edge, so lit cells join without a gap: with x = 10 and s
            // = 8, column 2 spans 26 to 34.
            const int left = wrapAdd(x, wrapMul(c, s));
            const int top = wrapAdd(y, wrapMul(r, s));
            const int right = wrapAdd(left, s);
            const int bottom = wrapAdd(top, s);
            glColor3ub(1, 1, 1);
            drawQuad(left, top, right, bottom);
        }
    }
}

void renderString(int x, int y, int cellSize, const char* text) {
    const int savedScale = tileScale;
    // render8Bit takes its cell size from the global tileScale, so cellSize is put there for the
    // loop and the earlier value restored after it.
    tileScale = cellSize;
    const size_t length = std::strlen(text);
    int penX = x;
    for (size_t i = 0; i < length; i++) {
        const int* glyph = fontGlyph(static_cast<unsigned char>(text[i]));
        if (glyph != nullptr) {
            render8Bit(glyph, penX, y);
        }
        // The pen moves on even when no glyph was found, so such a character leaves a full-width
        // blank, 64 pixels at a cellSize of 8.
        penX = wrapAdd(penX, wrapMul(glyphAdvance, cellSize));
    }
    tileScale = savedScale;
}

} // namespace rasterkit
