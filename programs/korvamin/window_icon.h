// korvamin window icon: the program's icon for the window manager, at 16, 32, 48 and 64 pixels,
// generated from the same tables as its installed icons by tools/gen_icon.cpp (window_icon.cpp).
#pragma once

#include "rasterkit/window_hints.h"

namespace korvamin {

extern const rasterkit::WindowIcon korvaminWindowIcon; // what main hands to openWindow

} // namespace korvamin
