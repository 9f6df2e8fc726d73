// molvek's icon: one board tile, as the icon maker (tools/gen_icon.cpp) draws it.
#include "programs/molvek/letter_font.h"
#include "tools/gen_icon.h"

#include <cstdint>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int tileIconSize = 64; // edge of the icon, one board tile
constexpr int glyphCell = 8;     // edge of one letter-font cell on the board
constexpr int glyphCells = 7;    // cells across and down a glyph

// The board colours: the placed green (0.2, 1.0, 0.0) and the near-black of a lit glyph cell.
constexpr std::uint8_t placedGreen[3] = {51, 255, 0};
constexpr std::uint8_t glyphInk[3] = {1, 1, 1};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// A placed-green tile inset by one transparent pixel, as on the board, with the letter M of
// the letter font centred on it in 8-pixel cells.
Picture programIcon() {
    Picture picture = tilePicture(tileIconSize, placedGreen[0], placedGreen[1], placedGreen[2]);
    int origin = (tileIconSize - glyphCells * glyphCell) / 2;
    drawGlyph(picture, molvek::letterFont::m, origin, origin, glyphCell, glyphInk[0], glyphInk[1],
              glyphInk[2]);
    return picture;
}
