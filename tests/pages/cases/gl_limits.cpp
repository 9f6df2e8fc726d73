// gl_limits: frames that fill the browser's vertex buffer, for comparing a GL stack with
// another at the buffer's limit.
//
// Built twice, as gl_cases is. Its first frame draws exactly as many primitives as the WebGL
// layer's buffer holds, 43690, and every later frame one more: 1-pixel quads down the columns
// of the 96 x 64 window, seven times over and a part, each in a colour of its own and none
// beside the one before on its row, so that none is joined to another; the last one, white at
// (50, 30), covers a quad of the first 43690. In the browser the first frame is one draw call
// and the second two.
#include "case.h"
#include "rasterkit/quad.h"

#include <GL/gl.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int fullFrame = 43690; // the primitives of a full buffer

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static int frames = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < fullFrame; i++) {
        glColor3ub(static_cast<GLubyte>(i % 256), static_cast<GLubyte>(i / 256),
                   static_cast<GLubyte>(i % 7 * 30));
        const int x = i / caseHeight % caseWidth;
        const int y = i % caseHeight;
        rasterkit::drawQuad(x, y, x + 1, y + 1);
    }
    if (frames > 0) {
        glColor3ub(255, 255, 255);
        rasterkit::drawQuad(50, 30, 51, 31);
    }
    endFrameOfTwo(frames);
}

int main(int argc, char** argv) {
    runCase(&argc, argv, "gl_limits", 0.3f, display);
    return 0;
}
