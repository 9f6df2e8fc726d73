// The point of the drawing cases (gl_cases, gl_frames): a square point of a given size, its
// size set just before its begin/end pair, as the toolkit's image blit draws its pixels. Their
// rectangles are the toolkit's own quads (rasterkit/quad.h).
#pragma once

#include <GL/gl.h>

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// One point of size pixels at vertex (x, y).
inline void drawPoint(float size, int x, int y) {
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}
