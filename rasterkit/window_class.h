// rasterkit window_class: the X11 class of a program's window, which desktops match with the
// program's menu entry (StartupWMClass) to give a running window its name and icon.
//
// - The names come from the title: the instance is the title in lower case, the class the same
//   with a capital first letter ("MOLVEK" gives molvek and Molvek).
// - GLUT has no call for it: nameWindowClass sets it through Xlib on the window whose GL
//   context is current, right after glutCreateWindow made it, and makes no GL call.
// - Where there is no X11 (a build for the browser) it does nothing.
#pragma once

#include <cstddef>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr std::size_t windowClassSize = 64; // bytes of a class name, its ending NUL included

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Writes the instance and class names of a window titled title, each cut to
// windowClassSize - 1 characters and ended by a NUL.
void windowClassNames(const char* title, char (&instance)[windowClassSize],
                      char (&windowClass)[windowClassSize]);

// Sets the class of the window whose GL context is current to the names of title; does
// nothing when no context is current.
void nameWindowClass(const char* title);

} // namespace rasterkit
