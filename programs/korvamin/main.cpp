// korvamin: the raster toolkit's demonstration screen.
#include "programs/korvamin/demo.h"
#include "programs/korvamin/window_icon.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "KORVAMIN", windowWidth, windowHeight, korvaminWindowIcon);
    init();
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
