// A GL, GLU and GLUT that write the frame's call stream to a file instead of drawing.
//
// Capture tools link it in place of the real libraries, run a program's init and frames, and
// switch recording on for the one frame they want: only the calls made while streamOut is set
// are written. The set-up and window calls are accepted and dropped.
#include "bench/stream_gl.h"

#include "bench/gl_stream.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

std::FILE* streamOut = nullptr;
long streamCalls = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Writes a call of op with its arguments when recording is on.
static void emit(unsigned char op, int a = 0, int b = 0, int c = 0, float x = 0, float y = 0,
                 float z = 0) {
    if (streamOut == nullptr) {
        return;
    }
    glstream::Call call = {op, {a, b, c}, {x, y, z}};
    glstream::writeCall(streamOut, call);
    streamCalls++;
}

extern "C" {

void APIENTRY glBegin(GLenum mode) {
    emit(glstream::opBegin, static_cast<int>(mode));
}
void APIENTRY glEnd() {
    emit(glstream::opEnd);
}
void APIENTRY glVertex2i(GLint x, GLint y) {
    emit(glstream::opVertex2i, x, y);
}
void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    emit(glstream::opColor3f, 0, 0, 0, r, g, b);
}
void APIENTRY glColor3ub(GLubyte r, GLubyte g, GLubyte b) {
    emit(glstream::opColor3ub, r, g, b);
}
void APIENTRY glPointSize(GLfloat size) {
    emit(glstream::opPointSize, 0, 0, 0, size);
}
void APIENTRY glClear(GLbitfield mask) {
    emit(glstream::opClear, static_cast<int>(mask));
}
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
void FGAPIENTRY glutPostRedisplay() {
    emit(glstream::opPostRedisplay);
}
void FGAPIENTRY glutSwapBuffers() {}

} // extern "C"
