// korvamin: the raster toolkit's demonstration screen.
#include "korvamin/demo.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "KORVAMIN", windowWidth, windowHeight);
    init();
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
