// rasterkit window_class: the X11 class of a program's window.
#include "rasterkit/window_class.h"

#if !defined(__EMSCRIPTEN__)
#include <GL/glx.h>
#include <X11/Xutil.h>
#endif

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void windowClassNames(const char* title, char (&instance)[windowClassSize],
                      char (&windowClass)[windowClassSize]) {
    std::size_t length = 0;
    for (; length + 1 < windowClassSize && title[length] != '\0'; ++length) {
        // ASCII only, whatever the C library's locale.
        const char c = title[length];
        instance[length] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        windowClass[length] = instance[length];
    }
    instance[length] = '\0';
    windowClass[length] = '\0';
    const char first = windowClass[0];
    if (first >= 'a' && first <= 'z') {
        windowClass[0] = static_cast<char>(first - 'a' + 'A');
    }
}

void nameWindowClass(const char* title) {
#if defined(__EMSCRIPTEN__)
    static_cast<void>(title);
#else
    // Static: Xlib copies the names into the window's property, and nothing is allocated.
    static char instance[windowClassSize];
    static char windowClass[windowClassSize];
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) {
        return;
    }
    windowClassNames(title, instance, windowClass);
    XClassHint hint;
    hint.res_name = instance;
    hint.res_class = windowClass;
    XSetClassHint(display, window, &hint);
#endif
}

} // namespace rasterkit
