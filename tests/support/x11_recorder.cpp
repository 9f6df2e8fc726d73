// A recording double of the GLX and Xlib calls that name a window's class.
#include "x11_recorder.h"

#include "gl_recorder.h"

#include <GL/glx.h>
#include <X11/Xutil.h>

namespace x11rec {

std::vector<ClassHint> classHints;

void reset() {
    classHints.clear();
}

// Stands in for the connection; only its address is ever used.
static char display;

static bool windowExists() {
    return glrec::count(glrec::Op::CreateWindow) > 0;
}

} // namespace x11rec

Display* glXGetCurrentDisplay() {
    return x11rec::windowExists() ? reinterpret_cast<Display*>(&x11rec::display) : nullptr;
}

GLXDrawable glXGetCurrentDrawable() {
    return x11rec::windowExists() ? x11rec::currentWindow : 0;
}

int XSetClassHint(Display* display, Window window, XClassHint* hint) {
    if (display == reinterpret_cast<Display*>(&x11rec::display)) {
        x11rec::classHints.push_back(
            {hint->res_name, hint->res_class, window, glrec::calls.size()});
    }
    return 1;
}
