// gl_errors: calls the browser's WebGL layer does not implement, and shaders it cannot build,
// for the test that reads what the layer reports in the browser's console.
//
// Built for the browser only. Each of its two frames makes every call outside the layer twice,
// so that a report is seen to come once whatever repeats it; its first frame asks the layer to
// build a program from a fragment shader with a syntax error and from a pair whose varyings do
// not match. Between the faults it draws a green rectangle at (10, 10) to (30, 30), which must
// still show: the faults are ignored, not fatal.
#include "case.h"
#include "rasterkit/quad.h"
#include "rasterkit/web/webgl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const char* const vertexSource = "attribute vec2 position;\n"
                                 "void main() {\n"
                                 "    gl_Position = vec4(position, 0.0, 1.0);\n"
                                 "}\n";

// The statement lacks its semicolon.
const char* const brokenFragmentSource = "precision mediump float;\n"
                                         "void main() {\n"
                                         "    gl_FragColor = vec4(1.0)\n"
                                         "}\n";

// Reads a varying that the vertex shader does not write: each compiles, the pair does not link.
const char* const unmatchedFragmentSource = "precision mediump float;\n"
                                            "varying vec4 unwritten;\n"
                                            "void main() {\n"
                                            "    gl_FragColor = unwritten;\n"
                                            "}\n";

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static int frames = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void unimplementedCalls() {
    glBegin(GL_TRIANGLES);
    glVertex2i(0, 0);
    glVertex2i(40, 0);
    glVertex2i(0, 40);
    glEnd();
    glVertex2i(50, 50);
    glEnd();
    glBegin(GL_POINTS);
    glBegin(GL_QUADS);
    gluOrtho2D(0, 1, 1, 0);
    glEnd();
}

static void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    if (frames == 0) {
        rasterkit::webBuildProgram(vertexSource, brokenFragmentSource);
        rasterkit::webBuildProgram(vertexSource, unmatchedFragmentSource);
    }
    for (int i = 0; i < 2; i++) {
        unimplementedCalls();
    }
    glColor3ub(0, 255, 0);
    rasterkit::drawQuad(10, 10, 30, 30);
    endFrameOfTwo(frames);
}

int main(int argc, char** argv) {
    runCase(&argc, argv, "gl_errors", 0.0f, display);
    return 0;
}
