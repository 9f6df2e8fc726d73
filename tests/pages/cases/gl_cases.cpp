// gl_cases: one frame of drawing cases for comparing a GL stack with another, pixel by pixel.
//
// Built twice, against the real GL stack and against the browser's WebGL layer, from this one
// source. Each case is a few primitives that a stack may get wrong: the corner orders of a
// quad, quads given right to left, adjacent quads and points that may or may not be joined,
// point sizes, float and byte colours, drawing over earlier drawing and a projection changed
// within the frame. The window is 96 x 64,
// cleared to the dark grey 0.3 (76.5 on the byte scale: a stack may store 76 or 77).
//
// Every other float colour drawn is one whose byte is the same however a stack converts it:
// its product with 255 lies at least 0.05 from a half, where GL leaves the choice between the
// two neighbours to the stack, and Mesa llvmpipe's later frames, some of which store c as
// ceil(256 c) - 1 where its first frame rounds 255 c, give the same byte.

#include "case.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void quad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    glBegin(GL_QUADS);
    glVertex2i(x0, y0);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glVertex2i(x3, y3);
    glEnd();
}

static void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Corner orders: down first, across first, and a rectangle given right to left.
    glColor3ub(10, 20, 30);
    rasterkit::drawQuad(2, 2, 6, 5);
    glColor3ub(40, 50, 60);
    quad(8, 2, 12, 2, 12, 5, 8, 5);
    glColor3ub(70, 80, 90);
    rasterkit::drawQuad(18, 2, 14, 6);

    // Adjacent rectangles: same colour but other rows, then same rows but other colours.
    glColor3ub(200, 0, 0);
    rasterkit::drawQuad(20, 2, 24, 7);
    rasterkit::drawQuad(24, 2, 28, 4);
    rasterkit::drawQuad(28, 3, 32, 5);
    glColor3ub(0, 200, 0);
    rasterkit::drawQuad(34, 2, 38, 4);
    glColor3ub(0, 0, 200);
    rasterkit::drawQuad(38, 2, 42, 4);
    // Same colour and rows, with a gap between, and then overlapping.
    glColor3ub(200, 0, 200);
    rasterkit::drawQuad(44, 2, 48, 4);
    rasterkit::drawQuad(50, 2, 54, 4);
    rasterkit::drawQuad(52, 2, 58, 4);
    // Same colour, touching, with one edge apart: the top, then across rows (the second starts
    // where the first ends, one row lower), then one under the other.
    glColor3ub(0, 150, 250);
    rasterkit::drawQuad(60, 2, 64, 6);
    rasterkit::drawQuad(64, 3, 68, 6);
    rasterkit::drawQuad(70, 2, 74, 4);
    rasterkit::drawQuad(74, 4, 78, 6);
    rasterkit::drawQuad(80, 2, 84, 4);
    rasterkit::drawQuad(80, 4, 84, 6);

    // Later drawing covers earlier drawing.
    glColor3f(1.0f, 1.0f, 1.0f);
    rasterkit::drawQuad(2, 10, 14, 22);
    glColor3f(0.0f, 0.0f, 0.0f);
    rasterkit::drawQuad(5, 13, 9, 17);
    glColor3f(0.2f, 1.0f, 0.55f);
    rasterkit::drawQuad(8, 16, 12, 20);

    // Points of sizes 1 to 4, alone and side by side.
    glColor3ub(255, 255, 0);
    drawPoint(1.0f, 20, 12);
    drawPoint(2.0f, 24, 12);
    drawPoint(3.0f, 30, 12);
    drawPoint(4.0f, 38, 12);
    // Sizes between integers, each rounded to the nearest one and a half down, as the native
    // stack does, and below 1 to 1: 0.4, 0.5, 1.4 and 1.5 draw one pixel, 1.6 and 2.5 two,
    // 2.6, 3.4 and 3.5 three, 4.5 four.
    const float sizes[] = {0.4f, 0.5f, 1.4f, 1.5f, 1.6f, 2.5f, 2.6f, 3.4f, 3.5f, 4.5f};
    for (int i = 0; i < 10; i++) {
        drawPoint(sizes[i], 50 + 6 * (i % 5), 46 + 6 * (i / 5));
    }
    // A row of points as an image draws them: colours change along the row.
    for (int x = 0; x < 24; x++) {
        glColor3ub(static_cast<GLubyte>(x / 3 * 30), 100, static_cast<GLubyte>(x % 2 * 200));
        drawPoint(1.0f, 20 + x, 20);
    }
    // The same colour in two rows, one under the other.
    glColor3ub(0, 255, 255);
    for (int x = 0; x < 6; x++) {
        drawPoint(1.0f, 50 + x, 20);
        drawPoint(1.0f, 50 + x, 21);
    }

    // Float colours, each near a different byte, with its complement in green. Each pair has
    // a component that rounds to another byte than it truncates to: 0.61 is 155.55 on the
    // byte scale, 156 rounded and 155 truncated.
    const float shades[] = {0.04f, 0.17f, 0.28f, 0.61f, 0.85f, 0.96f};
    for (int i = 0; i < 6; i++) {
        glColor3f(shades[i], 1.0f - shades[i], 0.0f);
        rasterkit::drawQuad(2 + 8 * i, 30, 8 + 8 * i, 36);
    }

    // The projection changed between two primitives of a frame: a rectangle under the pixel
    // projection, then one at twice the scale, (13, 21) to (19, 27) landing on (26, 42) to
    // (38, 54) over the first, then the pixel projection back and a third one over the second.
    // The scales are powers of two, exact in every stack's matrices.
    glColor3ub(250, 120, 10);
    rasterkit::drawQuad(20, 40, 30, 46);
    gluOrtho2D(-0.5, 0.5, -0.5, 0.5);
    glColor3ub(10, 120, 250);
    rasterkit::drawQuad(13, 21, 19, 27);
    gluOrtho2D(-2.0, 2.0, -2.0, 2.0);
    glColor3ub(120, 250, 10);
    rasterkit::drawQuad(34, 50, 44, 56);

    // Drawing that reaches past the window's edges.
    glColor3ub(255, 0, 255);
    rasterkit::drawQuad(-4, 50, 6, 70);
    rasterkit::drawQuad(90, -3, 100, 4);
    drawPoint(3.0f, 95, 40);

    glutSwapBuffers();
}

int main(int argc, char** argv) {
    runCase(&argc, argv, "gl_cases", 0.3f, display);
    return 0;
}
