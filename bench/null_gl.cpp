// A GL, GLU and GLUT that do nothing: the entry points the programs call, with empty bodies.
//
// Benchmarks link it in place of the real libraries, so that what they time is the programs'
// and the toolkit's own CPU work per frame: the loops, the arithmetic and the calls themselves,
// without any driver behind them. It sits in its own translation unit of a static library, so
// the compiler cannot see through the calls and every one of them is still made.
#include "rasterkit/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <type_traits>

// Takes a call's arguments and does nothing with them.
template <typename... Args> static void ignore(Args...) {}

// What an entry point with a result returns: 1 (the first window's id, for glutCreateWindow).
template <typename Result> static Result nothing() {
    if constexpr (!std::is_void_v<Result>) {
        return Result{1};
    }
}

// Every entry point of the table, with an empty body.
extern "C" {

#define NULL_GL_ENTRY(op, library, result, name, parameters, arguments)                            \
    result APIENTRY name parameters {                                                              \
        ignore arguments;                                                                          \
        return nothing<result>();                                                                  \
    }
RASTERKIT_GL_ENTRY_POINTS(NULL_GL_ENTRY)
#undef NULL_GL_ENTRY

} // extern "C"
