// A GL, GLU and GLUT that write the frame's call stream to a file instead of drawing.
//
// Capture tools link it in place of the real libraries, run a program's init and frames, and
// switch recording on for the one frame they want: only the calls made while streamOut is set
// are written. The set-up and window calls are accepted and dropped.
#include "bench/recording_gl.h"

#include "bench/stream_file.h"
#include "rasterkit/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <type_traits>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

std::FILE* streamOut = nullptr;
long streamCalls = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

template <typename T> constexpr bool noSlotFor = false;

// Writes a call of op with its arguments when recording is on and op is a call a frame makes:
// integer arguments fill the integer slots in order, floats the float slots. The set-up and
// window calls are dropped.
template <typename Result, glstream::Op op, typename... Args>
static Result enter([[maybe_unused]] Args... arguments) {
    if constexpr (glstream::inFrame(op)) {
        if (streamOut != nullptr) {
            glstream::Call call = {op, {0, 0, 0}, {0, 0, 0}};
            int ints = 0;
            int floats = 0;
            auto store = [&](auto value) {
                using T = decltype(value);
                if constexpr (std::is_integral_v<T>) {
                    call.i[ints++] = static_cast<int>(value);
                } else if constexpr (std::is_same_v<T, GLfloat>) {
                    call.f[floats++] = value;
                } else {
                    static_assert(noSlotFor<T>, "a stream has no slot for this argument type");
                }
            };
            (store(arguments), ...);
            glstream::writeCall(streamOut, call);
            streamCalls++;
        }
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{1}; // the first window's id, for glutCreateWindow
    }
}

// Every entry point of the table, each writing its call through enter().
extern "C" {

#define STREAM_GL_ENTRY(entry, library, result, name, parameters, arguments)                       \
    result APIENTRY name parameters {                                                              \
        return enter<result, glstream::op##entry> arguments;                                       \
    }
RASTERKIT_GL_ENTRY_POINTS(STREAM_GL_ENTRY)
#undef STREAM_GL_ENTRY

} // extern "C"
