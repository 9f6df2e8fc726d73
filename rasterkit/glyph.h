// rasterkit glyph: 7 x 7 bitmap glyphs and one-line text in the toolkit font.
//
// A lit glyph cell (value exactly 1) is drawn as a filled square of tileScale pixels in the
// near-black (1, 1, 1) of the 0 to 255 scale; blank cells are not drawn.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int tileScale; // edge of one glyph cell in pixels, 8 at start

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws the 49-cell glyph with its top-left corner at (x, y), cells of tileScale pixels.
void render8Bit(const int* glyph, int x, int y);

// Draws text on one line from (x, y) in the toolkit font with cells of cellSize pixels.
void renderString(int x, int y, int cellSize, const char* text);

} // namespace rasterkit
