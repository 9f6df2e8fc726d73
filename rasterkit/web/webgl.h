// rasterkit webgl: the GL and GLU entry points of the toolkit's table, on WebGL in the browser.
//
// The browser build links this layer in place of the real GL stack; Emscripten's GLUT still
// gives the window, the keys and the frame loop.
//
// Implemented (the rows of rasterkit/gl_entry_points.h):
// - glBegin and glEnd of GL_QUADS and GL_POINTS, and glVertex2i between them; an incomplete
//   quad at glEnd is dropped, as GL drops it
// - glColor3f (to the nearest byte, a half up, clamped to 0..1) and glColor3ub (kept exactly)
// - glPointSize (rounded to the nearest whole size, a half down as Mesa does, at least 1)
// - glClear, glClearColor and gluOrtho2D
// - the native stack's pixels: a quad fills x0..x1-1, y0..y1-1; a point of size s is the s x s
//   square centred on its vertex, half a pixel right and up for an odd s (a size-1 point at
//   (x, y) fills pixel (x, y - 1))
//
// Not implemented:
// - glBegin of any other mode (its vertices are dropped), glVertex2i outside glBegin and glEnd,
//   glBegin inside glBegin, glEnd without glBegin, gluOrtho2D between them: each is ignored
//   and reported once in the browser's console as an error
// - the other GL 1.x entry points: a program that calls one (glVertex2f, glColor4f, ...) fails
//   to link, and glMatrixMode, glLoadIdentity and glVertexPointer reach Emscripten's stubs,
//   which throw
//
// How it differs from desktop GL:
// - Nothing is drawn at the call. Quads and points go into one vertex buffer in call order, six
//   vertices each, and the buffer is drawn in one WebGL draw call at glutSwapBuffers, or
//   earlier when it holds webPrimitiveCapacity primitives or before gluOrtho2D changes the
//   projection; so later drawing still covers earlier drawing. glClear drops what it holds.
// - A rectangle (a point, or a quad whose corners go round an upright rectangle) that comes
//   right after a rectangle of the same colour and rows ending where it starts widens that
//   one: an image's row of points becomes a few quads. Any other quad is its two triangles.
// - The OpenGL ES 2 functions of Emscripten's WebGL library (glEnable, glLineWidth, ...) reach
//   WebGL at once, not in the buffer's order.
// - The shaders are compiled and linked from the first call with a context (the toolkit's
//   start-up makes one), and their outcome is asked just after the first draw call, so that
//   nothing waits for the driver before it. A shader that does not compile or a program that
//   does not link is reported with the driver's message, and nothing is drawn.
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
