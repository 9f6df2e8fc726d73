// The icon of a program whose row names no icon sources: a plain mid-grey tile, inset by one
// transparent pixel, in place of a picture of its own.
#include "tools/gen_icon.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int defaultIconSize = 64; // the tile's edge, one of the sizes icons are installed at
constexpr int defaultGrey = 128;    // its colour's red, green and blue

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The plain tile.
Picture programIcon() {
    return tilePicture(defaultIconSize, defaultGrey, defaultGrey, defaultGrey);
}
