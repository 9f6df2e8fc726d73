// What the drawing cases (gl_cases, gl_limits, gl_frames, gl_errors) share: their 96 x 64
// window, opened and shown as a program's is, the point they draw, and the end of each frame of
// a case of two frames. Their rectangles are the toolkit's own quads (rasterkit/quad.h).
#pragma once

#include "rasterkit/startup.h"

#include <GL/gl.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int caseWidth = 96;  // the window's width, as case.html.in's canvas has it
constexpr int caseHeight = 64; // the window's height

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Opens the case's window titled name, cleared to grey, shows it with display and hands the
// process to GLUT for good.
inline void runCase(int* argc, char** argv, const char* name, float grey, void (*display)()) {
    rasterkit::openWindow(argc, argv, name, caseWidth, caseHeight);
    rasterkit::setupView(grey, grey, grey, caseWidth, caseHeight);
    glutDisplayFunc(display);
    glutMainLoop();
}

// One point of size pixels at vertex (x, y), its size set just before its begin/end pair, as
// the toolkit's image blit draws its pixels.
inline void drawPoint(float size, int x, int y) {
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}

// Swaps the frame just drawn and asks for another after the first: frames counts them.
inline void endFrameOfTwo(int& frames) {
    glutSwapBuffers();
    if (++frames < 2) {
        glutPostRedisplay();
    }
}
