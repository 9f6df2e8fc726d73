// A recording double of the GL, GLU and GLUT calls the programs make.
#include "gl_recorder.h"

#include <GL/glu.h>
#include <GL/glut.h>

#include <tuple>
#include <type_traits>
#include <utility>

namespace glrec {

std::vector<Call> calls;
std::vector<std::string> errors;
void (*displayCallback)() = nullptr;
void (*keyboardCallback)(unsigned char, int, int) = nullptr;
void (*keyboardUpCallback)(unsigned char, int, int) = nullptr;
void (*onCall)(Op op) = nullptr;

static bool insideBegin = false;

void reset() {
    calls.clear();
    errors.clear();
    displayCallback = nullptr;
    keyboardCallback = nullptr;
    keyboardUpCallback = nullptr;
    onCall = nullptr;
    insideBegin = false;
}

// Notes an error when op is not allowed inside (or outside) begin/end.
static void checkPlace(Op op) {
    if (op == Op::Begin && insideBegin) {
        errors.push_back("nested glBegin");
    }
    const bool allowedInside =
        op == Op::Vertex2i || op == Op::Color3f || op == Op::Color3ub || op == Op::End;
    if (insideBegin && !allowedInside) {
        errors.push_back("call inside glBegin/glEnd");
    }
    if (!insideBegin && (op == Op::Vertex2i || op == Op::End)) {
        errors.push_back(op == Op::End ? "glEnd without glBegin" : "vertex outside glBegin/glEnd");
    }
}

// How many of a call's integer, float and double slots its arguments have filled so far.
struct Filled {
    std::size_t i = 0;
    std::size_t f = 0;
    std::size_t d = 0;
};

template <typename T> constexpr bool noSlotFor = false;

// Stores one argument of call by its type: integers in i, floats in f, doubles in d, strings in
// text, glutInit's argument count in i and its argv in text; a GLUT callback is kept as the
// callback of its op.
template <typename T> static void store(Call& call, Filled& filled, T value) {
    using KeyCallback = void (*)(unsigned char, int, int);
    if constexpr (std::is_integral_v<T>) {
        call.i.at(filled.i++) = static_cast<int>(value);
    } else if constexpr (std::is_same_v<T, GLfloat>) {
        call.f.at(filled.f++) = value;
    } else if constexpr (std::is_same_v<T, GLdouble>) {
        call.d.at(filled.d++) = value;
    } else if constexpr (std::is_same_v<T, const char*>) {
        call.text.push_back(value);
    } else if constexpr (std::is_same_v<T, int*>) {
        call.i.at(filled.i++) = *value;
    } else if constexpr (std::is_same_v<T, char**>) {
        // The argv that follows glutInit's argument count.
        for (int k = 0; k < call.i.at(filled.i - 1); k++) {
            call.text.push_back(value[k]);
        }
    } else if constexpr (std::is_same_v<T, void (*)()>) {
        displayCallback = value;
    } else if constexpr (std::is_same_v<T, KeyCallback>) {
        (call.op == Op::KeyboardUpFunc ? keyboardUpCallback : keyboardCallback) = value;
    } else {
        static_assert(noSlotFor<T>, "the recorder has no slot for this argument type");
    }
}

// Records a call of op with its arguments, checks where it was made and tracks begin/end; an
// entry point with a result returns 1 (the first window's id, for glutCreateWindow).
template <typename Result, typename... Args>
static Result enter(Op op, const std::tuple<Args...>& arguments) {
    checkPlace(op);
    Call call{};
    call.op = op;
    Filled filled;
    std::apply([&](Args... values) { (store(call, filled, values), ...); }, arguments);
    calls.push_back(std::move(call));
    if (onCall != nullptr) {
        onCall(op);
    }
    if (op == Op::Begin || op == Op::End) {
        insideBegin = op == Op::Begin;
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{1};
    }
}

std::vector<Primitive> primitives() {
    std::vector<Primitive> out;
    Colour colour;
    float pointSize = 1.0f;
    int colourCalls = 0;
    int pointSizeCalls = 0;
    for (const Call& call : calls) {
        switch (call.op) {
        case Op::Color3f:
            colour.kind = Colour::Float;
            colour.value = {call.f[0], call.f[1], call.f[2]};
            colourCalls++;
            break;
        case Op::Color3ub:
            colour.kind = Colour::Byte;
            colour.value = {float(call.i[0]), float(call.i[1]), float(call.i[2])};
            colourCalls++;
            break;
        case Op::PointSize:
            pointSize = call.f[0];
            pointSizeCalls++;
            break;
        case Op::Begin: {
            Primitive p;
            p.mode = static_cast<GLenum>(call.i[0]);
            p.colour = colour;
            p.pointSize = pointSize;
            p.colourCalls = colourCalls;
            p.pointSizeCalls = pointSizeCalls;
            out.push_back(p);
            break;
        }
        case Op::Vertex2i:
            if (!out.empty()) {
                out.back().vertices.push_back({call.i[0], call.i[1]});
            }
            break;
        case Op::End:
            colourCalls = 0;
            pointSizeCalls = 0;
            break;
        default:
            break;
        }
    }
    return out;
}

int count(Op op) {
    int n = 0;
    for (const Call& call : calls) {
        n += call.op == op;
    }
    return n;
}

std::vector<Op> outerOps() {
    std::vector<Op> out;
    bool inside = false;
    for (const Call& call : calls) {
        if (call.op == Op::Begin) {
            inside = true;
        }
        if (!inside) {
            out.push_back(call.op);
        }
        if (call.op == Op::End) {
            inside = false;
        }
    }
    return out;
}

Colour rgb(float r, float g, float b) {
    return Colour{Colour::Float, {r, g, b}};
}

Colour ub(int r, int g, int b) {
    return Colour{Colour::Byte, {float(r), float(g), float(b)}};
}

Primitive quad(Colour colour, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    Primitive p;
    p.mode = GL_QUADS;
    p.colour = colour;
    p.vertices = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    return p;
}

Primitive rectQuad(Colour colour, int left, int top, int right, int bottom) {
    return quad(colour, left, top, left, bottom, right, bottom, right, top);
}

Primitive point(Colour colour, int x, int y) {
    Primitive p;
    p.mode = GL_POINTS;
    p.colour = colour;
    p.vertices = {{x, y}};
    return p;
}

bool operator==(const Colour& a, const Colour& b) {
    return a.kind == b.kind && a.value == b.value;
}

bool operator==(const Primitive& a, const Primitive& b) {
    // Point size matters only for points; quads are compared without it.
    const bool sizeMatters = a.mode == GL_POINTS || b.mode == GL_POINTS;
    return a.mode == b.mode && a.colour == b.colour &&
           (!sizeMatters || a.pointSize == b.pointSize) && a.vertices == b.vertices;
}

std::ostream& operator<<(std::ostream& os, const Colour& c) {
    const char* name = c.kind == Colour::Float ? "rgb" : c.kind == Colour::Byte ? "ub" : "none";
    return os << name << "(" << c.value[0] << ", " << c.value[1] << ", " << c.value[2] << ")";
}

std::ostream& operator<<(std::ostream& os, const Primitive& p) {
    os << (p.mode == GL_QUADS    ? "QUADS"
           : p.mode == GL_POINTS ? "POINTS"
                                 : "mode?")
       << " " << p.colour;
    if (p.mode == GL_POINTS) {
        os << " size " << p.pointSize;
    }
    for (const auto& v : p.vertices) {
        os << " (" << v[0] << ", " << v[1] << ")";
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, Op op) {
    static const char* const names[] = {
#define GLREC_NAME(op, library, result, name, parameters, arguments) #name,
        RASTERKIT_GL_ENTRY_POINTS(GLREC_NAME)
#undef GLREC_NAME
    };
    return os << names[static_cast<int>(op)];
}

} // namespace glrec

//----------------------------------------------------------------------------------
// The replaced entry points
//----------------------------------------------------------------------------------

// Every entry point of the table, each recording its call through enter().
extern "C" {

#define GLREC_ENTRY(op, library, result, name, parameters, arguments)                              \
    result APIENTRY name parameters {                                                              \
        return glrec::enter<result>(glrec::Op::op, std::make_tuple arguments);                     \
    }
RASTERKIT_GL_ENTRY_POINTS(GLREC_ENTRY)
#undef GLREC_ENTRY

} // extern "C"
