// molvek: the five-letter word game.
#include "molvek/game.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

// Opens the window first because init's GL state needs a current context, then GLUT's loop calls
// display.
int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "MOLVEK", windowWidth, windowHeight);
    init();
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
