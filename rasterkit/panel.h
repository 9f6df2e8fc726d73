// rasterkit panel: framed rectangles, panel records and the horizontal value bar.
//
// Colours are black (0, 0, 0) and white (1, 1, 1) as floats. A positive border draws a white
// rectangle in a black frame of that thickness; a border of 0 or less draws it solid black.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// A panel: a rectangle in window pixels, its frame thickness, and whether it is shown.
struct rectObject {
    int x;       // left edge
    int y;       // top edge
    int width;   // width in pixels
    int height;  // height in pixels
    int border;  // frame thickness; 0 or less draws the rectangle solid black
    int visible; // drawn only when exactly 1
};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws a white rectangle in a black frame border pixels thick, or solid black for border <= 0.
void drawRect(int x, int y, int width, int height, int border);

// Draws the panel with drawRect when its visible field is exactly 1.
void updateRectObject(const rectObject& panel);

// Draws a bar filled to the fraction of value in minValue..maxValue; only orientation 'h'.
void drawStatusBar(int x, int y, int width, int height, int value, int minValue, int maxValue,
                   char orientation);

} // namespace rasterkit
