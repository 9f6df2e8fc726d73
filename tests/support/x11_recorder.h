// A recording double of the GLX and Xlib calls that name and hint a window.
//
// Test executables link it beside gl_recorder in place of libGLX and libX11. As with the real
// libraries, a GL context is current (so there is a display and a drawable) only once
// glutCreateWindow has been recorded. Every class hint, size hint and property set is appended
// to its list, with the number of GL, GLU and GLUT calls recorded before it. The size hints that
// XGetWMNormalHints reads back stand for the ones GLUT set when it made the window.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace x11rec {

// One XSetClassHint call.
struct ClassHint {
    std::string instance;
    std::string windowClass;
    unsigned long window;
    std::size_t glCallsBefore; // glrec::calls.size() when it was made
};

// The fields of XSizeHints that a window's normal hints hold, as set or read back.
struct SizeHints {
    long flags;
    int x, y, width, height;
    int minWidth, minHeight, maxWidth, maxHeight;
};

// One XSetWMNormalHints call.
struct NormalHints {
    SizeHints hints;
    unsigned long window;
    std::size_t glCallsBefore;
};

// One XChangeProperty call, its values copied (format 32: one long each).
struct Property {
    std::string name; // the property's atom's name
    std::string type; // its type's atom's name
    int format;
    int mode;
    std::vector<unsigned long> values;
    unsigned long window;
    std::size_t glCallsBefore;
};

extern std::vector<ClassHint> classHints;    // every class hint since reset()
extern std::vector<NormalHints> normalHints; // every XSetWMNormalHints since reset()
extern std::vector<Property> properties;     // every XChangeProperty since reset()

// What XGetWMNormalHints reads back, and whether it finds hints at all (true after reset()).
extern SizeHints windowHints;
extern bool windowHasHints;

// The drawable that glXGetCurrentDrawable reports once a window exists.
constexpr unsigned long currentWindow = 0x2a00001;

// The hints GLUT sets on a window it made at (200, 200), 400 x 600: its position and size as
// the program asked for them (USPosition | USSize).
constexpr SizeHints glutWindowHints = {1 | 2, 200, 200, 400, 600, 0, 0, 0, 0};

// Forgets every call and gives the window glutWindowHints.
void reset();

// The last property named name that was set, or nullptr.
const Property* property(const std::string& name);

// The width and height of each picture of a _NET_WM_ICON value, in its order; a last entry of
// {-1, -1} when the values end inside a picture.
std::vector<std::pair<long, long>> iconSizes(const std::vector<unsigned long>& values);

} // namespace x11rec
