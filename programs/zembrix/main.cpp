// zembrix: the side-scrolling pipes game.
#include "programs/zembrix/course.h"
#include "programs/zembrix/frame.h"
#include "programs/zembrix/window.h"
#include "programs/zembrix/window_icon.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    // Seeded first: the course takes the seeded sequence from its start.
    srand(static_cast<unsigned int>(time(nullptr)));
    rasterkit::openWindow(&argc, argv, zembrix::windowTitle, zembrix::windowWidth,
                          zembrix::windowHeight, zembrix::zembrixWindowIcon);
    zembrix::init();
    zembrix::generatePipes();
    rasterkit::registerCallbacks(zembrix::display);
    glutMainLoop();
    return 0;
}
