// zembrix window icon: the program's icon for the window manager, at 16, 32, 48 and 64 pixels,
// generated from the same tables as its installed icons by tools/gen_icon.cpp (window_icon.cpp).
#pragma once

#include "rasterkit/window_hints.h"

namespace zembrix {

extern const rasterkit::WindowIcon zembrixWindowIcon; // what main hands to openWindow

} // namespace zembrix
