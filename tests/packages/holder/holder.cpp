// A program of the page buttons' tests, built against the installed toolkit: in a 160 x 80
// window, a yellow bar that moves one pixel to the right in every frame while d is held. It
// draws continuously and prints one line a frame: the frame's number, whether d is held and
// the bar's place.
#include <rasterkit/rasterkit.h>

#include <GL/glut.h>

#include <cstdio>

int frames = 0;
int barX = 0;

void display() {
    const int held = rasterkit::Keys[rasterkit::keyD];
    if (held == 1) {
        barX++;
    }
    frames++;
    std::printf("frame %d d %d x %d\n", frames, held, barX);
    std::fflush(stdout);

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 0.0f);
    rasterkit::drawQuad(barX % 150, 30, barX % 150 + 10, 50);
    glutSwapBuffers();
    glutPostRedisplay();
}

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "holder", 160, 80);
    rasterkit::setupView(0.2f, 0.2f, 0.2f, 160, 80);
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
