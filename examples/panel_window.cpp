// A window on the rasterkit toolkit: a framed panel with a caption and a value bar, above a
// tile grid that the pan keys move (hold w, a, s or d; r puts it back). The bar shows how far
// the grid is panned to the right, from -100 to 100 pixels; further out it shows empty.
#include <rasterkit/rasterkit.h>

#include <GL/glut.h>

namespace {

constexpr int width = 400;
constexpr int height = 300;

// Two rows of four cells: 1 is a white cell, anything else a black one.
const int tiles[8] = {1, 0, 1, 0, 0, 1, 0, 1};

rasterkit::rectObject panel = {20, 20, 360, 110, 2, 1};

void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    rasterkit::updatePan();

    rasterkit::updateRectObject(panel);
    rasterkit::renderString(40, 40, 3, "RASTERKIT");
    rasterkit::drawStatusBar(40, 90, 320, 20, rasterkit::truncToInt(rasterkit::panX), -100, 100,
                             'h');
    rasterkit::drawMap(tiles, 40, 120, 160, 4, 2, 2, nullptr);

    glutSwapBuffers();
    glutPostRedisplay();
}

} // namespace

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, "rasterkit example", width, height);
    rasterkit::setupView(0.2f, 0.4f, 0.8f, width, height);
    rasterkit::registerCallbacks(display);
    glutMainLoop();
    return 0;
}
