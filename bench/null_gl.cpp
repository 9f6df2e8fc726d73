// A GL, GLU and GLUT that do nothing: the entry points the programs call, with empty bodies.
//
// Benchmarks link it in place of the real libraries, so that what they time is the programs'
// and the toolkit's own CPU work per frame: the loops, the arithmetic and the calls themselves,
// without any driver behind them. It sits in its own translation unit of a static library, so
// the compiler cannot see through the calls and every one of them is still made.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

extern "C" {

void APIENTRY glBegin(GLenum) {}
void APIENTRY glEnd() {}
void APIENTRY glVertex2i(GLint, GLint) {}
void APIENTRY glColor3f(GLfloat, GLfloat, GLfloat) {}
void APIENTRY glColor3ub(GLubyte, GLubyte, GLubyte) {}
void APIENTRY glPointSize(GLfloat) {}
void APIENTRY glClear(GLbitfield) {}
void APIENTRY glClearColor(GLfloat, GLfloat, GLfloat, GLfloat) {}
void APIENTRY gluOrtho2D(GLdouble, GLdouble, GLdouble, GLdouble) {}

void FGAPIENTRY glutInit(int*, char**) {}
void FGAPIENTRY glutInitDisplayMode(unsigned int) {}
void FGAPIENTRY glutInitWindowSize(int, int) {}
void FGAPIENTRY glutInitWindowPosition(int, int) {}
int FGAPIENTRY glutCreateWindow(const char*) {
    return 1;
}
void FGAPIENTRY glutDisplayFunc(void (*)()) {}
void FGAPIENTRY glutKeyboardFunc(void (*)(unsigned char, int, int)) {}
void FGAPIENTRY glutKeyboardUpFunc(void (*)(unsigned char, int, int)) {}
void FGAPIENTRY glutMainLoop() {}
void FGAPIENTRY glutPostRedisplay() {}
void FGAPIENTRY glutSwapBuffers() {}

} // extern "C"
