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
    Picture picture = blankPicture(tileIconSize, tileIconSize);
    for (int y = 1; y < tileIconSize - 1; y++) {
        for (int x = 1; x < tileIconSize - 1; x++) {
            setPixel(picture, x, y, placedGreen[0], placedGreen[1], placedGreen[2]);
        }
    }
    int origin = (tileIconSize - glyphCells * glyphCell) / 2;
    for (int row = 0; row < glyphCells; row++) {
        for (int column = 0; column < glyphCells; column++) {
            if (molvek::letterFont::m[row * glyphCells + column] != 1) {
                continue;
            }
            for (int dy = 0; dy < glyphCell; dy++) {
                for (int dx = 0; dx < glyphCell; dx++) {
                    setPixel(picture, origin + column * glyphCell + dx,
                             origin + row * glyphCell + dy, glyphInk[0], glyphInk[1], glyphInk[2]);
                }
            }
        }
    }
    return picture;
}
