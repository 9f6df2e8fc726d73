// A program of a builder's own on the packaged toolkit, in a 100 x 100 window titled "presses"
// on a red background: a square that each press of t turns from blue to yellow or back,
// however long t is held and whatever other keys go down or up meanwhile. It draws a frame
// when a key goes down or up and prints one line for each: the frame's number, the presses of
// t it has seen, and whether t is held.
#include <rasterkit/rasterkit.h>

#include <GL/glut.h>

#include <cstdio>

int frames = 0;
int pressesOfT = 0;
int yellow = 0;

void display() {
    rasterkit::takeKeyPresses();
    const int presses = rasterkit::keyPressed(rasterkit::keyT);
    if (presses % 2 == 1) {
        yellow = 1 - yellow;
    }
    pressesOfT += presses;
    frames++;
    std::printf("frame %d presses %d held %d\n", frames, pressesOfT,
                rasterkit::Keys[rasterkit::keyT]);
    std::fflush(stdout);

    glClear(GL_COLOR_BUFFER_BIT);
    if (yellow == 1) {
        glColor3f(1.0f, 1.0f, 0.0f);
    } else {
        glColor3f(0.0f, 0.0f, 1.0f);
    }
    rasterkit::drawQuad(20, 20, 80, 80);
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "presses", 100, 100);
    rasterkit::setupView(0.8f, 0.2f, 0.2f, 100, 100);
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
