// A recording double of the GLX and Xlib calls that name and hint a window.
#include "x11_recorder.h"

#include "gl_recorder.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace x11rec {

std::vector<ClassHint> classHints;
std::vector<NormalHints> normalHints;
std::vector<Property> properties;
// Starts out as reset() leaves it, so a test that never calls reset() reads the same hints as one
// that does.
SizeHints windowHints = glutWindowHints;
bool windowHasHints = true;

// The atoms the double hands out by name; predefined ones (XA_CARDINAL) keep their numbers.
static std::vector<std::string> atomNames;
// An atom is firstAtom plus its name's index in atomNames, well above the predefined atoms, so the
// two ranges can't collide.
constexpr Atom firstAtom = 1000;

// atomNames is kept, so an atom interned before a reset still resolves to its name. Whether a
// window exists follows glrec's calls, which only glrec::reset() clears.
void reset() {
    classHints.clear();
    normalHints.clear();
    properties.clear();
    windowHints = glutWindowHints;
    windowHasHints = true;
}

// Searches from the back, so a later set of the same name wins. The pointer goes into properties:
// the next XChangeProperty or reset() may invalidate it.
const Property* property(const std::string& name) {
    for (auto p = properties.rbegin(); p != properties.rend(); ++p) {
        if (p->name == name) {
            return &*p;
        }
    }
    return nullptr;
}

std::vector<std::pair<long, long>> iconSizes(const std::vector<unsigned long>& values) {
    std::vector<std::pair<long, long>> sizes;
    std::size_t at = 0;
    while (at < values.size()) {
        // The first test keeps values[at + 1] in range and the subtraction from wrapping. With {2,
        // 1, p, p, 3}, the first picture needs 2 of the 3 values left and passes; at becomes 4,
        // where 4 + 2 > 5 ends the list with {-1, -1}.
        if (at + 2 > values.size() || values[at] * values[at + 1] > values.size() - at - 2) {
            sizes.emplace_back(-1, -1);
            break;
        }
        sizes.emplace_back(static_cast<long>(values[at]), static_cast<long>(values[at + 1]));
        at += 2 + values[at] * values[at + 1];
    }
    return sizes;
}

// Stands in for the connection; only its address is ever used.
static char display;

static bool windowExists() {
    return glrec::count(glrec::Op::CreateWindow) > 0;
}

// Compares the pointer without dereferencing it; calls on another connection, null included, are
// not recorded.
static bool isOurs(Display* connection) {
    return connection == reinterpret_cast<Display*>(&display);
}

static std::string atomName(Atom atom) {
    if (atom == XA_CARDINAL) {
        return "CARDINAL";
    }
    // Atom is unsigned, so the lower bound must be tested before the subtraction.
    if (atom >= firstAtom && atom - firstAtom < atomNames.size()) {
        return atomNames[atom - firstAtom];
    }
    return "atom " + std::to_string(atom);
}

} // namespace x11rec

Display* glXGetCurrentDisplay() {
    return x11rec::windowExists() ? reinterpret_cast<Display*>(&x11rec::display) : nullptr;
}

GLXDrawable glXGetCurrentDrawable() {
    return x11rec::windowExists() ? x11rec::currentWindow : 0;
}

int XSetClassHint(Display* display, Window window, XClassHint* hint) {
    if (x11rec::isOurs(display)) {
        x11rec::classHints.push_back(
            {hint->res_name, hint->res_class, window, glrec::calls.size()});
    }
    return 1;
}

Atom XInternAtom(Display* display, const char* name, Bool onlyIfExists) {
    static_cast<void>(onlyIfExists);
    if (!x11rec::isOurs(display)) {
        return None;
    }
    // A name interned before gets its old atom again; the first new name gets 1000, the next 1001.
    for (std::size_t i = 0; i < x11rec::atomNames.size(); ++i) {
        if (x11rec::atomNames[i] == name) {
            return x11rec::firstAtom + i;
        }
    }
    x11rec::atomNames.push_back(name);
    return x11rec::firstAtom + x11rec::atomNames.size() - 1;
}

Status XGetWMNormalHints(Display* display, Window window, XSizeHints* hints, long* supplied) {
    // On failure neither hints nor supplied is written.
    if (!x11rec::isOurs(display) || window != x11rec::currentWindow || !x11rec::windowHasHints) {
        return 0;
    }
    const x11rec::SizeHints& h = x11rec::windowHints;
    // Whatever the caller's structure held, as Xlib overwrites it whole.
    *hints = XSizeHints{};
    hints->flags = h.flags;
    hints->x = h.x;
    hints->y = h.y;
    hints->width = h.width;
    hints->height = h.height;
    hints->min_width = h.minWidth;
    hints->min_height = h.minHeight;
    hints->max_width = h.maxWidth;
    hints->max_height = h.maxHeight;
    *supplied = PAllHints;
    return 1;
}

void XSetWMNormalHints(Display* display, Window window, XSizeHints* hints) {
    if (x11rec::isOurs(display)) {
        // The window is recorded as given, without comparing it with currentWindow.
        x11rec::normalHints.push_back(
            {{hints->flags, hints->x, hints->y, hints->width, hints->height, hints->min_width,
              hints->min_height, hints->max_width, hints->max_height},
             window,
             glrec::calls.size()});
    }
}

int XChangeProperty(Display* display, Window window, Atom property, Atom type, int format, int mode,
                    const unsigned char* data, int count) {
    if (x11rec::isOurs(display)) {
        x11rec::Property recorded{
            x11rec::atomName(property), x11rec::atomName(type), format, mode, {}, window,
            glrec::calls.size()};
        // Xlib passes format 32 data as an array of longs, even where a long has 64 bits, and
        // count is in elements. Other formats leave values empty.
        if (format == 32) {
            const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
            recorded.values.assign(values, values + count);
        }
        // The mode is recorded but not applied: an append becomes an entry of its own.
        x11rec::properties.push_back(recorded);
    }
    return 1;
}
