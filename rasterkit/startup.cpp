// rasterkit startup: the steps of the start-up sequence that every program shares, apart from
// openWindow (startup_window.cpp).
#include "rasterkit/startup.h"

#include "rasterkit/keys.h"

#include <GL/glu.h>
#include <GL/glut.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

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
