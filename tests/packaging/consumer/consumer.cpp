// A program on the installed toolkit: a framed panel with the digit 1 of the toolkit font in
// it, on a red background, in a 200 x 100 window titled "consumer".
#include <rasterkit/rasterkit.h>

#include <GL/glut.h>

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    rasterkit::drawRect(10, 10, 100, 60, 4);
    rasterkit::renderString(20, 20, 4, "1");
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "consumer", 200, 100);
    rasterkit::setupView(0.8f, 0.2f, 0.2f, 200, 100);
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
