// The toolkit's own icon, the site's app icon (all the programs together), as the icon maker
// (tools/gen_icon.cpp) draws it: R and K of the toolkit font on a blue tile.
#include "rasterkit/font.h"
#include "tools/gen_icon.h"

#include <cstdint>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int toolkitIconSize = 64;     // edge of the icon
constexpr int letterCell = 4;           // edge of one glyph cell
constexpr int glyphCells = 7;           // cells across and down a glyph
constexpr int lettersTop = 18;          // top of both letters: 28 pixels high, centred
constexpr int letterLefts[2] = {6, 32}; // left of the R's glyph and of the K's

// The tile's blue and the letters' white.
constexpr std::uint8_t tileBlue[3] = {51, 102, 204};
constexpr std::uint8_t letterWhite[3] = {255, 255, 255};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// A blue tile inset by one transparent pixel, with R and K of the toolkit font on it in
// 4-pixel cells.
Picture programIcon() {
    Picture picture = blankPicture(toolkitIconSize, toolkitIconSize);
    for (int y = 1; y < toolkitIconSize - 1; y++) {
        for (int x = 1; x < toolkitIconSize - 1; x++) {
            setPixel(picture, x, y, tileBlue[0], tileBlue[1], tileBlue[2]);
        }
    }
    const int* const letters[2] = {rasterkit::uR, rasterkit::uK};
    for (int letter = 0; letter < 2; letter++) {
        for (int cell = 0; cell < glyphCells * glyphCells; cell++) {
            if (letters[letter][cell] != 1) {
                continue;
            }
            int left = letterLefts[letter] + cell % glyphCells * letterCell;
            int top = lettersTop + cell / glyphCells * letterCell;
            for (int dy = 0; dy < letterCell; dy++) {
                for (int dx = 0; dx < letterCell; dx++) {
                    setPixel(picture, left + dx, top + dy, letterWhite[0], letterWhite[1],
                             letterWhite[2]);
                }
            }
        }
    }
    return picture;
}
