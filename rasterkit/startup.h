// rasterkit startup: the steps of the start-up sequence that every program shares.
//
// A program's main calls them in this order, with its own preparation between them:
// openWindow, then its init (which calls setupView), then registerCallbacks, then
// glutMainLoop.
#pragma once

#include "rasterkit/window_hints.h"

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr unsigned displayMode = 2; // GLUT_DOUBLE | GLUT_RGB: double-buffered RGBA, no depth
constexpr int windowX = 200;        // screen position of every window
constexpr int windowY = 200;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Starts GLUT with the command line, creates the program's window at (200, 200), names its
// class after the title (see window_class.h), hints its size as fixed with the process's id and
// icon, if one is given (see window_hints.h), then keeps the heap blocks that the driver frees
// (keepFreedBlocks).
void openWindow(int* argc, char** argv, const char* title, int width, int height,
                const WindowIcon& icon = noWindowIcon);

// Sets the clear colour (alpha 0) and the y-down pixel projection of a width x height window.
void setupView(float red, float green, float blue, int width, int height);

// Registers display and the two key callbacks of the key table, in that order.
void registerCallbacks(void (*display)());

} // namespace rasterkit
