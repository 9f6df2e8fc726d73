// rasterkit image: draws an RGB image of integers as one point per pixel.
#include "rasterkit/image.h"

#include "rasterkit/arith.h"

#include <GL/gl.h>
#include <cstddef>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void renderTexture(const int* image, int x, int y, int width, int height) {
    for (int r = 0; r < height; r++) {
        for (int c = 0; c < width; c++) {
            const int* pixel = image + (static_cast<std::ptrdiff_t>(r) * width + c) * 3;
            glPointSize(1.0f);
            // The conversion to GLubyte keeps the low 8 bits: 256 draws as 0, -1 as 255.
            glColor3ub(static_cast<GLubyte>(pixel[0]), static_cast<GLubyte>(pixel[1]),
                       static_cast<GLubyte>(pixel[2]));
            glBegin(GL_POINTS);
            glVertex2i(wrapAdd(x, c), wrapAdd(y, r));
            glEnd();
        }
    }
}

} // namespace rasterkit
