// molvek: the five-letter word game.
#include "molvek/game.h"

#include "rasterkit/startup.h"

#include <GL/glut.h>

void init() {
    rasterkit::setupView(0.8f, 0.8f, 0.8f, windowWidth, windowHeight);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // No redraw is posted here, so the cleared frame stays until something else triggers display.
    glutSwapBuffers();
}
