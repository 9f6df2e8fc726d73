// rasterkit startup: openWindow, the first step of the start-up sequence. It has a file of its
// own so that what only sets up the view and the callbacks (the benchmarks' frame drivers) does
// not link the window system's libraries that naming and hinting the window need.
#include "rasterkit/startup.h"

#include "rasterkit/heap.h"
#include "rasterkit/window_class.h"

#include <GL/glut.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void openWindow(int* argc, char** argv, const char* title, int width, int height,
                const WindowIcon& icon) {
    glutInit(argc, argv);
    glutInitDisplayMode(displayMode);
    // Size and position come after glutInit, so they replace any geometry option it took.
    glutInitWindowSize(width, height);
    glutInitWindowPosition(windowX, windowY);
    glutCreateWindow(title);
    // The new window's context is current now: give the window its class for the desktop.
    nameWindowClass(title);
    hintWindow(width, height, icon);
    // Only once the window and its GL context exist: the driver loads and sets up with glibc's
    // default thresholds, which measured the fastest first frame, and from here on the blocks
    // that the rasterizer frees in every frame stay in the heap.
    keepFreedBlocks();
}

} // namespace rasterkit
