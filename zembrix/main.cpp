// zembrix: the side-scrolling pipes game.
#include "rasterkit/startup.h"
#include "zembrix/game.h"

#include <GL/glut.h>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    srand(static_cast<unsigned int>(time(nullptr)));
    rasterkit::openWindow(&argc, argv, "zembrix", windowWidth, windowHeight);
    init();
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
