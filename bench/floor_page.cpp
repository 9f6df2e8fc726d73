// floor_page: the floor of the site bench's first frame, a program of ours at its least. It
// opens the window as the programs do (double-buffered RGB, 400 x 600, the y-down pixel
// projection) and draws one quad per frame through the WebGL layer, with nothing of the toolkit
// or a program: what any page of ours pays for Emscripten's runtime, GLUT and the layer.

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int width = 400;
constexpr int height = 600;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void display() {
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(51, 255, 0);
    glBegin(GL_QUADS);
    glVertex2i(100, 100);
    glVertex2i(100, 500);
    glVertex2i(300, 500);
    glVertex2i(300, 100);
    glEnd();
    glutSwapBuffers();
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(width, height);
    glutCreateWindow("floor");
    glClearColor(0.8f, 0.8f, 0.8f, 0.0f);
    gluOrtho2D(0, width, height, 0);
    glutDisplayFunc(display);
    glutMainLoop();
    return 0;
}
