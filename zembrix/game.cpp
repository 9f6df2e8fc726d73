// zembrix: the side-scrolling pipes game.
#include "zembrix/game.h"

#include "rasterkit/grid.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

void init() {
    rasterkit::setupView(0.3f, 0.3f, 0.3f, windowWidth, windowHeight);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rasterkit::updatePan();
    // Keeps frames coming: without this request GLUT would call display again only when the window
    // itself needed repainting.
    glutPostRedisplay();
    glutSwapBuffers();
}
