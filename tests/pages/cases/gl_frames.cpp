// gl_frames: clears within a frame and frames after frames, for comparing a GL stack with
// another where a toolkit program may go that the three programs do not.
//
// Built twice, as gl_cases is. The first frame fills the 96 x 64 window with magenta, which no
// later frame draws: none of it may show in the second. The second frame draws, clears the
// colour buffer to another colour, draws again, clears the depth buffer only (which leaves the
// colours), changes the clear colour without clearing, and draws a third time. Only what was
// drawn after the colour clear shows, on the new clear colour.
#include "case.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static int frames = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frames == 0) {
        glColor3ub(255, 0, 255);
        rasterkit::drawQuad(0, 0, caseWidth, caseHeight);
        drawPoint(4.0f, 48, 32);
    } else {
        // Drawn, then cleared away: a red rectangle and a green point.
        glColor3ub(200, 0, 0);
        rasterkit::drawQuad(2, 2, 30, 30);
        glColor3ub(0, 200, 0);
        drawPoint(3.0f, 40, 10);
        glClearColor(0.0f, 0.0f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Kept: the depth clear leaves the colours as they are.
        glColor3ub(255, 255, 255);
        rasterkit::drawQuad(4, 4, 20, 20);
        drawPoint(2.0f, 60, 10);
        glClear(GL_DEPTH_BUFFER_BIT);
        // A clear colour set and never cleared with changes nothing drawn.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glColor3ub(0, 200, 200);
        rasterkit::drawQuad(30, 30, 50, 50);
        drawPoint(1.0f, 70, 40);
    }
    endFrameOfTwo(frames);
}

int main(int argc, char** argv) {
    runCase(&argc, argv, "gl_frames", 0.3f, display);
    return 0;
}
