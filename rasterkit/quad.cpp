// rasterkit quad: the one filled rectangle primitive every drawing operation is made of.
#include "rasterkit/quad.h"

#include <GL/gl.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The corners go top-left, bottom-left, bottom-right, top-right on the y-down screen; each
// quad is its own begin/end pair.
void drawQuad(int left, int top, int right, int bottom) {
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(left, bottom);
    glVertex2i(right, bottom);
    glVertex2i(right, top);
    glEnd();
}

} // namespace rasterkit
