// rasterkit gl_entry_points: every GL, GLU and GLUT entry point the toolkit and its programs call.
//
// - One X-macro table in a fixed order, from which the GL doubles (the tests' recording double,
//   the benchmarks' null GL and recording GL) and any other stand-in for the real libraries
//   are written.
// - A row's position, counted from 0, is its op number in recorded call streams: new rows go at
//   the end, so that the op numbers of the others stay.
// - A row is X(op, library, result, name, parameters, arguments): op the call's name in
//   recorded streams, library GL, GLU or GLUT, parameters the declaration's parenthesised
//   parameter list, arguments the same names as a call's argument list.
// - Include the GL, GLU and GLUT headers before expanding it.
#pragma once

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// The table, one row per entry point; expand it with a macro X of six parameters.
#define RASTERKIT_GL_ENTRY_POINTS(X)                                                               \
    X(Begin, GL, void, glBegin, (GLenum mode), (mode))                                             \
    X(End, GL, void, glEnd, (), ())                                                                \
    X(Vertex2i, GL, void, glVertex2i, (GLint x, GLint y), (x, y))                                  \
    X(Color3f, GL, void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue),                    \
      (red, green, blue))                                                                          \
    X(Color3ub, GL, void, glColor3ub, (GLubyte red, GLubyte green, GLubyte blue),                  \
      (red, green, blue))                                                                          \
    X(PointSize, GL, void, glPointSize, (GLfloat size), (size))                                    \
    X(Clear, GL, void, glClear, (GLbitfield mask), (mask))                                         \
    X(ClearColor, GL, void, glClearColor,                                                          \
      (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))        \
    X(Ortho2D, GLU, void, gluOrtho2D,                                                              \
      (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top), (left, right, bottom, top))  \
    X(GlutInit, GLUT, void, glutInit, (int* argc, char** argv), (argc, argv))                      \
    X(InitDisplayMode, GLUT, void, glutInitDisplayMode, (unsigned int mode), (mode))               \
    X(InitWindowSize, GLUT, void, glutInitWindowSize, (int width, int height), (width, height))    \
    X(InitWindowPosition, GLUT, void, glutInitWindowPosition, (int x, int y), (x, y))              \
    X(CreateWindow, GLUT, int, glutCreateWindow, (const char* title), (title))                     \
    X(DisplayFunc, GLUT, void, glutDisplayFunc, (void (*callback)()), (callback))                  \
    X(KeyboardFunc, GLUT, void, glutKeyboardFunc, (void (*callback)(unsigned char, int, int)),     \
      (callback))                                                                                  \
    X(KeyboardUpFunc, GLUT, void, glutKeyboardUpFunc, (void (*callback)(unsigned char, int, int)), \
      (callback))                                                                                  \
    X(MainLoop, GLUT, void, glutMainLoop, (), ())                                                  \
    X(PostRedisplay, GLUT, void, glutPostRedisplay, (), ())                                        \
    X(SwapBuffers, GLUT, void, glutSwapBuffers, (), ())
