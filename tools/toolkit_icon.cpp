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
    Picture picture = tilePicture(toolkitIconSize, tileBlue[0], tileBlue[1], tileBlue[2]);
    const int* const letters[2] = {rasterkit::uR, rasterkit::uK};
    for (int letter = 0; letter < 2; letter++) {
        drawGlyph(picture, letters[letter], letterLefts[letter], lettersTop, letterCell,
                  letterWhite[0], letterWhite[1], letterWhite[2]);
    }
    return picture;
}
