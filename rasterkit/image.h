// rasterkit image: draws an RGB image of integers as one point per pixel.
//
// An image is width x height x 3 integers (red, green, blue), row-major, top row first, with
// no header. Only the low 8 bits of each channel reach GL. Nothing is cached between calls.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws the width x height image with its top-left pixel at (x, y), every pixel a 1-pixel point.
void renderTexture(const int* image, int x, int y, int width, int height);

} // namespace rasterkit
