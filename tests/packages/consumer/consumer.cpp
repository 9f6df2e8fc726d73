// A program on the installed toolkit, in a 200 x 100 window titled "consumer" on a red
// background: a framed panel with the digit 1 of the toolkit font, a tile map of a white and a
// black cell that the pan keys move, a green 4 x 4 image, and a blue square that is green
// while z is held; each press of c turns the square from blue to yellow or back. It draws a
// frame when a key goes down or up, and prints one line for each: the frame's number, whether
// c is held, and how many presses of c it has seen.
#include <rasterkit/rasterkit.h>

#include <GL/glut.h>

#include <cstdio>

const int cells[2] = {1, 0};
const int green[4 * 4 * 3] = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0,
                              0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0,
                              0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};

int frames = 0;
int pressesOfC = 0;

void display() {
    rasterkit::takeKeyPresses();
    pressesOfC += rasterkit::keyPressed(rasterkit::keyC);
    frames++;
    std::printf("frame %d c %d presses %d\n", frames, rasterkit::Keys[rasterkit::keyC], pressesOfC);
    std::fflush(stdout);

    glClear(GL_COLOR_BUFFER_BIT);
    rasterkit::updatePan();
    rasterkit::drawRect(10, 10, 100, 60, 4);
    rasterkit::renderString(20, 20, 4, "1");
    rasterkit::drawMap(cells, 20, 130, 10, 2, 1, 0, nullptr);
    rasterkit::renderTexture(green, 130, 50, 4, 4);
    if (rasterkit::Keys[rasterkit::keyZ] == 1) {
        glColor3f(0.0f, 1.0f, 0.0f);
    } else if (pressesOfC % 2 == 1) {
        glColor3f(1.0f, 1.0f, 0.0f);
    } else {
        glColor3f(0.0f, 0.0f, 1.0f);
    }
    rasterkit::drawQuad(170, 60, rasterkit::wrapAdd(170, 20), 90);
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "consumer", 200, 100);
    rasterkit::setupView(0.8f, 0.2f, 0.2f, 200, 100);
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
