// A recording double of the GLX and Xlib calls that name a window's class.
//
// Test executables link it beside gl_recorder in place of libGLX and libX11. As with the real
// libraries, a GL context is current (so there is a display and a drawable) only once
// glutCreateWindow has been recorded; every class hint set is appended to x11rec::classHints,
// with the number of GL, GLU and GLUT calls recorded before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace x11rec {

// One XSetClassHint call.
struct ClassHint {
    std::string instance;
    std::string windowClass;
    unsigned long window;
    std::size_t glCallsBefore; // glrec::calls.size() when it was made
};

extern std::vector<ClassHint> classHints; // every class hint since reset()

// The drawable that glXGetCurrentDrawable reports once a window exists.
constexpr unsigned long currentWindow = 0x2a00001;

// Forgets every class hint.
void reset();

} // namespace x11rec
