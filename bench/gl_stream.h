// The GL call stream of one frame as plain arrays, and its file format.
//
// capture tools write the calls one program's display makes (through stream_gl, a GL that
// records instead of drawing); glut_min reads them back and submits them per frame through
// the real GL. A file is text, one call per line: an op number, then three integer and three
// float arguments, unused ones 0.
#pragma once

#include <cstdio>

namespace glstream {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// The calls a frame can make, in the order of their op numbers.
enum Op : unsigned char {
    opBegin,
    opEnd,
    opVertex2i,
    opColor3f,
    opColor3ub,
    opPointSize,
    opClear,
    opPostRedisplay,
    opCount,
};

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// One recorded call with its arguments.
struct Call {
    unsigned char op;
    int i[3];
    float f[3];
};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Writes one call as a line of the stream file.
inline void writeCall(std::FILE* out, const Call& c) {
    std::fprintf(out, "%d %d %d %d %.9g %.9g %.9g\n", c.op, c.i[0], c.i[1], c.i[2], c.f[0], c.f[1],
                 c.f[2]);
}

// Reads one line of the stream file into c; false at the end of the file or on a bad line.
inline bool readCall(std::FILE* in, Call& c) {
    int op = 0;
    if (std::fscanf(in, "%d %d %d %d %g %g %g", &op, &c.i[0], &c.i[1], &c.i[2], &c.f[0], &c.f[1],
                    &c.f[2]) != 7 ||
        op < 0 || op >= opCount) {
        return false;
    }
    c.op = static_cast<unsigned char>(op);
    return true;
}

} // namespace glstream
