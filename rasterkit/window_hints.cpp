// rasterkit window_hints: the size, process and icon that a window tells the window manager.
#include "rasterkit/window_hints.h"

#if !defined(__EMSCRIPTEN__)
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>
#endif

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void hintWindow(int width, int height, const WindowIcon& icon) {
#if defined(__EMSCRIPTEN__)
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(icon);
#else
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return;
    }
    // GLUT's own hints (where the window goes and its size) are read back and kept; the least
    // and the greatest size join them.
    XSizeHints hints = {};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) == 0) {
        hints = XSizeHints{};
    }
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = width;
    hints.max_width = width;
    hints.min_height = height;
    hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);

    // A property of format 32 is passed as longs, whatever their width.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    if (icon.count > 0) {
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL,
                        32, PropModeReplace, reinterpret_cast<const unsigned char*>(icon.values),
                        static_cast<int>(icon.count));
    }
#endif
}

} // namespace rasterkit
