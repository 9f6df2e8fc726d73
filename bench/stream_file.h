// The GL call stream of one frame as plain arrays, its file format, and its replay.
//
// capture tools write the calls one program's display makes (through recording_gl, a GL that
// records instead of drawing); floor_program reads them back and submits them per frame through
// the real GL, bench_replay through the null GL. A file is text, one call per line: an op
// number, then three integer and three float arguments, unused ones 0.
#pragma once

#include "rasterkit/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glut.h>
#include <cstdio>

namespace glstream {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int maxCalls = 1 << 17; // room for the largest frame, the demo's (about 49,000)

// Op numbers: an entry point's position in the table of entry points, counted from 0.
enum Op : unsigned char {
#define GLSTREAM_OP(name, library, result, function, parameters, arguments) op##name,
    RASTERKIT_GL_ENTRY_POINTS(GLSTREAM_OP)
#undef GLSTREAM_OP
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

// Whether a frame's display can make a call of op: the drawing calls and the request for the
// next frame; the set-up and window calls are not part of a stream.
constexpr bool inFrame(int op) {
    switch (op) {
    case opBegin:
    case opEnd:
    case opVertex2i:
    case opColor3f:
    case opColor3ub:
    case opPointSize:
    case opClear:
    case opPostRedisplay:
        return true;
    default:
        return false;
    }
}

// Writes one call as a line of the stream file.
inline void writeCall(std::FILE* out, const Call& c) {
    std::fprintf(out, "%d %d %d %d %.9g %.9g %.9g\n", c.op, c.i[0], c.i[1], c.i[2], c.f[0], c.f[1],
                 c.f[2]);
}

// Reads one line of the stream file into c; false at the end of the file or on a bad line (one
// whose op is not a call a frame makes).
inline bool readCall(std::FILE* in, Call& c) {
    int op = 0;
    if (std::fscanf(in, "%d %d %d %d %g %g %g", &op, &c.i[0], &c.i[1], &c.i[2], &c.f[0], &c.f[1],
                    &c.f[2]) != 7 ||
        !inFrame(op)) {
        return false;
    }
    c.op = static_cast<unsigned char>(op);
    return true;
}

// Reads a stream file into calls (room for maxCalls); the number of calls, or -1 when the file
// cannot be read, holds no call or holds more than maxCalls.
inline int loadStream(const char* path, Call* calls) {
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) {
        return -1;
    }
    int count = 0;
    while (count < maxCalls && readCall(in, calls[count])) {
        count++;
    }
    Call extra = {};
    const bool tooLong = count == maxCalls && readCall(in, extra);
    std::fclose(in);
    return count == 0 || tooLong ? -1 : count;
}

// Submits the calls in order, each with its recorded arguments.
inline void replayFrame(const Call* calls, int count) {
    for (int k = 0; k < count; k++) {
        const Call& c = calls[k];
        switch (c.op) {
        case opBegin:
            glBegin(static_cast<GLenum>(c.i[0]));
            break;
        case opEnd:
            glEnd();
            break;
        case opVertex2i:
            glVertex2i(c.i[0], c.i[1]);
            break;
        case opColor3f:
            glColor3f(c.f[0], c.f[1], c.f[2]);
            break;
        case opColor3ub:
            glColor3ub(static_cast<GLubyte>(c.i[0]), static_cast<GLubyte>(c.i[1]),
                       static_cast<GLubyte>(c.i[2]));
            break;
        case opPointSize:
            glPointSize(c.f[0]);
            break;
        case opClear:
            glClear(static_cast<GLbitfield>(c.i[0]));
            break;
        case opPostRedisplay:
            glutPostRedisplay();
            break;
        default:
            break;
        }
    }
}

} // namespace glstream
