// rasterkit window_hints: what a program's window tells the window manager besides its class.
//
// - Its size as both its least and its greatest (WM_NORMAL_HINTS), so that no resize or
//   maximise is offered and the picture keeps its pixels; GLUT's position and size hints stay.
// - The id of its process (_NET_WM_PID) and the program's icon (_NET_WM_ICON), for a taskbar
//   or window switcher that reads the window.
// - GLUT has no call for these, as for the class (window_class.h): hintWindow sets them through
//   Xlib on the window whose GL context is current, right after glutCreateWindow made it. It
//   makes no GL call and allocates nothing (the icon's values go from the program's table).
// - Where there is no X11 (a build for the browser) it does nothing.
#pragma once

#include <cstddef>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// A window icon in the layout of _NET_WM_ICON: for each picture its width, its height, then
// its width x height pixels as 0xAARRGGBB (not premultiplied), row by row from the top.
struct WindowIcon {
    const unsigned long* values; // the values, one per CARDINAL of the property
    std::size_t count;           // how many there are; 0 for no icon
};

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr WindowIcon noWindowIcon = {nullptr, 0}; // a window without an icon of its own

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Hints the window whose GL context is current: width x height as its least and greatest size,
// the process's id, and icon unless it has no values; does nothing when no context is current.
void hintWindow(int width, int height, const WindowIcon& icon);

} // namespace rasterkit
