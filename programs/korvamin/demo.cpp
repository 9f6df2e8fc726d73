// korvamin demo: the toolkit's demonstration screen, two panels, captions, banner and logo.
#include "programs/korvamin/demo.h"

#include "programs/korvamin/logo.h"
#include "programs/korvamin/window.h"
#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/image.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>

namespace korvamin {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

rasterkit::rectObject buttonBox = {10, 10, 200, 580, 2, 1};
rasterkit::rectObject inputStatusBox = {220, 10, 200, 240, 2, 1};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void init() {
    rasterkit::setupView(clearRed, clearGreen, clearBlue, windowWidth, windowHeight);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The pan keys move the view offset, though nothing here is drawn through the grid.
    rasterkit::updatePan();
    glutPostRedisplay();

    rasterkit::updateRectObject(buttonBox);
    rasterkit::updateRectObject(inputStatusBox);
    rasterkit::renderString(20, 20, 1, "BUTTONS");
    rasterkit::renderString(240, 20, 1, "INPUT VISUAL");
    rasterkit::renderString(550, 540, 3, "KLOVARD GL");
    rasterkit::renderTexture(logo, 620, 440, logoSize, logoSize);

    glutSwapBuffers();
}

} // namespace korvamin
