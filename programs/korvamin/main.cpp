// korvamin: the raster toolkit's demonstration screen.
#include "programs/korvamin/demo.h"
#include "programs/korvamin/window.h"
#include "programs/korvamin/window_icon.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

// Opens the window, sets its GL state, which needs the context made with it, then hands control to
// GLUT.
int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, korvamin::windowTitle, korvamin::windowWidth,
                          korvamin::windowHeight, korvamin::korvaminWindowIcon);
    korvamin::init();
    rasterkit::registerCallbacks(korvamin::display);
    // Each display call posts the next redisplay, so frames keep coming without input.
    glutMainLoop();
    return 0;
}
