// zembrix: the side-scrolling pipes game.
#include "rasterkit/startup.h"
#include "zembrix/course.h"
#include "zembrix/frame.h"
#include "zembrix/settings.h"
#include "zembrix/window_icon.h"

#include <GL/glut.h>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Seeded first: the course takes the seeded sequence from its start.
    srand(static_cast<unsigned int>(time(nullptr)));
    rasterkit::openWindow(&argc, argv, "zembrix", windowWidth, windowHeight, zembrixWindowIcon);
    init();
    generatePipes();
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
