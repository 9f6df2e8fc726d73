// A recording double of the GL, GLU and GLUT calls the programs make.
//
// Test executables link gl_recorder in place of libGL, libGLU and libglut. Every call is
// appended to glrec::calls; primitives() folds the begin/end pairs into primitives that carry
// the colour and point size in effect, so tests can compare a whole drawing with a table.
#pragma once

#include "rasterkit/gl_entry_points.h"

#include <GL/gl.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace glrec {

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// The entry points, one op per row of the table in its order.
enum class Op {
#define GLREC_OP(op, library, result, name, parameters, arguments) op,
    RASTERKIT_GL_ENTRY_POINTS(GLREC_OP)
#undef GLREC_OP
};

// One recorded call and its arguments (unused slots are 0).
struct Call {
    Op op;
    std::array<int, 4> i;
    std::array<float, 4> f;
    std::array<double, 4> d;
    std::vector<std::string> text; // glutInit's argv, glutCreateWindow's title
};

// A colour as the code set it: through glColor3f or glColor3ub, with its values.
struct Colour {
    enum Kind { None, Float, Byte } kind = None;
    std::array<float, 3> value = {0, 0, 0}; // floats as given, or the bytes as integers
};

// One begin/end pair with the state it was drawn in.
struct Primitive {
    GLenum mode = 0;
    Colour colour;          // the current colour at glBegin
    float pointSize = 1.0f; // the current point size at glBegin
    int colourCalls = 0;    // colour calls since the previous glEnd (or the start)
    int pointSizeCalls = 0; // point size calls since the previous glEnd (or the start)
    std::vector<std::array<int, 2>> vertices;
};

using Vertices = std::vector<std::array<int, 2>>;

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern std::vector<Call> calls;         // every call since reset()
extern std::vector<std::string> errors; // misuse seen: a vertex outside begin/end, nesting, ...

// Callbacks registered through GLUT, so tests can drive a program as GLUT would.
extern void (*displayCallback)();
extern void (*keyboardCallback)(unsigned char, int, int);
extern void (*keyboardUpCallback)(unsigned char, int, int);

// Called with the op of every call as it is recorded, when set: lets a test look at the
// program's state at the moment of a particular call; it must make no GL call itself.
extern void (*onCall)(Op op);

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Forgets every call, error and callback (and onCall).
void reset();

// The begin/end pairs recorded since reset(), in order.
std::vector<Primitive> primitives();

// How many calls of op were recorded since reset().
int count(Op op);

// The ops recorded since reset(), in order, leaving out those inside begin/end pairs.
std::vector<Op> outerOps();

// A colour set with glColor3f.
Colour rgb(float r, float g, float b);

// A colour set with glColor3ub.
Colour ub(int r, int g, int b);

// A quad of the given colour through four corners, in order.
Primitive quad(Colour colour, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);

// The quad of an axis-aligned rectangle in drawing order: top-left, bottom-left, bottom-right,
// top-right.
Primitive rectQuad(Colour colour, int left, int top, int right, int bottom);

// A point of the given colour and size 1.
Primitive point(Colour colour, int x, int y);

// Compares mode, colour, point size and vertices (not the call counts).
bool operator==(const Colour& a, const Colour& b);
bool operator==(const Primitive& a, const Primitive& b);
std::ostream& operator<<(std::ostream& os, const Colour& c);
std::ostream& operator<<(std::ostream& os, const Primitive& p);
std::ostream& operator<<(std::ostream& os, Op op);

} // namespace glrec
