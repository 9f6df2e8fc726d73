// rasterkit icon pictures: RGBA pictures, resampled to an icon's size, as maskable icons for a
// web app manifest, and written as PNG files by libpng.
//
// Shared by the programs' icon maker (tools/gen_icon.cpp), which draws the programs' icons
// from their tables, and the app icon scaler of the page function (rasterkit/page/app_icon.cpp),
// which reads a developer's PNG; both are built for the build machine at build time.
#pragma once

#include <cstdint>
#include <vector>

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// An RGBA picture, row-major, top row first, four bytes per pixel.
struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// A fully transparent picture of width x height.
Picture blankPicture(int width, int height);
// Sets pixel (x, y) to the opaque colour (r, g, b).
void setPixel(Picture& picture, int x, int y, int r, int g, int b);
// The square picture resampled to size x size, each pixel the coverage- and alpha-weighted
// average of the square of the picture it covers.
Picture resampledPicture(const Picture& picture, int size);
// The maskable icon of size x size: an opaque ground of (r, g, b), the picture at half the size
// in its middle.
Picture maskablePicture(const Picture& picture, int size, const int (&ground)[3]);
// Reads the PNG file at path into picture; false, with libpng's message on stderr, when it
// cannot.
bool readPng(const char* path, Picture& picture);
// Writes picture to path as a PNG file; false when the file cannot be written whole.
bool writePng(const char* path, const Picture& picture);
// The colour of RRGGBB in hexadecimal into ground; false unless it is exactly that.
bool parseGround(const char* text, int (&ground)[3]);
