// rasterkit webgl: the GL and GLU entry points of the toolkit's table, on WebGL in the browser.
//
// The browser build links this layer in place of the real GL stack; Emscripten's GLUT still
// provides the window, the keys and the frame loop. Each entry point keeps immediate mode's
// meaning: quads and points are appended to one vertex buffer in call order, as two triangles
// each, and the buffer is drawn at glutSwapBuffers (or earlier when it is full, or when the
// projection changes), so that later drawing still covers earlier drawing. The buffer is an
// array of primitives, and a primitive is appended only below its capacity, after a flush
// when it is full: no count of calls writes past it. A quad fills the
// pixels x0..x1-1, y0..y1-1; a point of size s is an s x s square placed where the native
// stack puts it (a size-1 point at vertex (x, y) on pixel (x, y - 1)). Float colours go to the
// nearest byte, byte colours are kept exactly. The layer's shaders are compiled and linked
// from its first call with a context (the toolkit's start-up makes one), so that the driver
// works on them while the program starts; their outcome is asked just after the first draw
// call, so that nothing waits for the driver before it.
//
// Implemented: glBegin and glEnd of GL_QUADS and GL_POINTS, glVertex2i between them (a quad
// whose corners go round an upright rectangle is that rectangle, any other quad its two
// triangles; an incomplete quad at glEnd is dropped, as GL drops it), glColor3f, glColor3ub,
// glPointSize, glClear, glClearColor and gluOrtho2D: the rows of rasterkit/gl_entry_points.h.
// Not implemented, each reported once in the browser's console as an error and otherwise
// ignored: glBegin of any other mode (its vertices are dropped), glVertex2i outside glBegin and
// glEnd, glBegin inside glBegin, glEnd without glBegin and gluOrtho2D between them. A shader
// that does not compile or a program that does not link is reported with the driver's message,
// and nothing is drawn then. Other GL 1.x entry points are not provided: a program calling one
// (glVertex2f, glColor4f, ...) fails to link, and glMatrixMode, glLoadIdentity and
// glVertexPointer reach Emscripten's stubs, which throw. The OpenGL ES 2 functions of
// Emscripten's WebGL library (glEnable, glLineWidth, ...) reach WebGL directly, at once, not
// in the buffer's order.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// Quads and points (six vertices each) the buffer holds before a flush: (1 << 18) / 6.
constexpr int webPrimitiveCapacity = 43690;
constexpr int webVertexCapacity = 6 * webPrimitiveCapacity; // the buffer's vertices, 262140

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int webFrames;          // frames swapped since the start
extern int webDrawCalls;       // WebGL draw calls issued since the start
extern double webFrameMsTotal; // milliseconds from each frame's first call to its swap, summed

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws the primitives appended since the last flush and empties the buffer.
void webFlush();

// Compiles the two shaders and begins linking them into a program, with the attributes
// position, colour and projection0 to projection3 (the projection's columns) at the layer's
// locations, and returns it without waiting for the driver.
unsigned int webStartProgram(const char* vertexSource, const char* fragmentSource);

// Whether a program of webStartProgram linked (waiting for the driver); when it did not, it
// reports the driver's message in the console (each shader's that does not compile, else the
// link's) and deletes the program.
bool webProgramLinked(unsigned int program);

// webStartProgram then webProgramLinked: the program, or 0 when it does not build.
unsigned int webBuildProgram(const char* vertexSource, const char* fragmentSource);

} // namespace rasterkit
