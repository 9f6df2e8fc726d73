// gen_icon's side of a program's icon: the icon maker (tools/gen_icon.cpp) is built once per
// program, with the program's icon.cpp (its row's icon sources) or, for a program without
// one, with the plain default of tools/default_icon.cpp; either defines programIcon.
#pragma once

#include "rasterkit/page/icon_picture.h"

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The program's icon at the edge its own tables draw it, before any resampling.
Picture programIcon();
// An opaque picture of the integer RGB image (width x height x 3 values, 0 to 255).
Picture pictureOfImage(const int* image, int width, int height);
// A square tile of edge pixels in (r, g, b), inset by one transparent pixel all round.
Picture tilePicture(int edge, int r, int g, int b);
// Draws the lit cells (exactly 1) of the 7 x 7 glyph as cell x cell squares of (r, g, b), its
// top-left corner at (left, top).
void drawGlyph(Picture& picture, const int* glyph, int left, int top, int cell, int r, int g,
               int b);
