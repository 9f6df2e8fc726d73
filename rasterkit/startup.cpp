// rasterkit startup: the steps of the start-up sequence that every program shares.
#include "rasterkit/startup.h"

#include "rasterkit/heap.h"
#include "rasterkit/keys.h"

#include <GL/glu.h>
#include <GL/glut.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void openWindow(int* argc, char** argv, const char* title, int width, int height) {
    glutInit(argc, argv);
    glutInitDisplayMode(displayMode);
    // Size and position come after glutInit, so they replace any geometry option it took.
    glutInitWindowSize(width, height);
    glutInitWindowPosition(windowX, windowY);
    glutCreateWindow(title);
    // Only once the window and its GL context exist: the driver loads and sets up with glibc's
    // default thresholds, which measured the fastest first frame, and from here on the blocks
    // that the rasterizer frees in every frame stay in the heap.
    keepFreedBlocks();
}

void setupView(float red, float green, float blue, int width, int height) {
    glClearColor(red, green, blue, 0.0f);
    gluOrtho2D(0.0, static_cast<double>(width), static_cast<double>(height), 0.0);
}

void registerCallbacks(void (*display)()) {
    glutDisplayFunc(display);
    glutKeyboardFunc(ButtonsDown);
    glutKeyboardUpFunc(ButtonsUp);
}

} // namespace rasterkit
