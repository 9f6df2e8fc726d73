// A recording double of the GL, GLU and GLUT calls the programs make.
#include "gl_recorder.h"

#include <GL/glu.h>
#include <GL/glut.h>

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

static Call& record(Op op) {
    Call call{};
    call.op = op;
    calls.push_back(call);
    if (onCall != nullptr) {
        onCall(op);
    }
    return calls.back();
}

// Records op and notes an error when it is not allowed inside (or outside) begin/end.
static Call& recordChecked(Op op) {
    const bool allowedInside =
        op == Op::Vertex2i || op == Op::Color3f || op == Op::Color3ub || op == Op::End;
    if (insideBegin && !allowedInside) {
        errors.push_back("call inside glBegin/glEnd");
    }
    if (!insideBegin && (op == Op::Vertex2i || op == Op::End)) {
        errors.push_back(op == Op::End ? "glEnd without glBegin" : "vertex outside glBegin/glEnd");
    }
    return record(op);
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
        "glBegin",
        "glEnd",
        "glVertex2i",
        "glColor3f",
        "glColor3ub",
        "glPointSize",
        "glClear",
        "glClearColor",
        "gluOrtho2D",
        "glutInit",
        "glutInitDisplayMode",
        "glutInitWindowSize",
        "glutInitWindowPosition",
        "glutCreateWindow",
        "glutDisplayFunc",
        "glutKeyboardFunc",
        "glutKeyboardUpFunc",
        "glutMainLoop",
        "glutPostRedisplay",
        "glutSwapBuffers",
    };
    return os << names[static_cast<int>(op)];
}

} // namespace glrec

//----------------------------------------------------------------------------------
// The replaced entry points
//----------------------------------------------------------------------------------

using glrec::Op;
using glrec::recordChecked;

extern "C" {

void APIENTRY glBegin(GLenum mode) {
    if (glrec::insideBegin) {
        glrec::errors.push_back("nested glBegin");
    }
    recordChecked(Op::Begin).i[0] = static_cast<int>(mode);
    glrec::insideBegin = true;
}

void APIENTRY glEnd() {
    recordChecked(Op::End);
    glrec::insideBegin = false;
}

void APIENTRY glVertex2i(GLint x, GLint y) {
    auto& c = recordChecked(Op::Vertex2i);
    c.i = {x, y, 0, 0};
}

void APIENTRY glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    recordChecked(Op::Color3f).f = {r, g, b, 0};
}

void APIENTRY glColor3ub(GLubyte r, GLubyte g, GLubyte b) {
    recordChecked(Op::Color3ub).i = {r, g, b, 0};
}

void APIENTRY glPointSize(GLfloat size) {
    recordChecked(Op::PointSize).f[0] = size;
}

void APIENTRY glClear(GLbitfield mask) {
    recordChecked(Op::Clear).i[0] = static_cast<int>(mask);
}

void APIENTRY glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    recordChecked(Op::ClearColor).f = {r, g, b, a};
}

void APIENTRY gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    recordChecked(Op::Ortho2D).d = {left, right, bottom, top};
}

void FGAPIENTRY glutInit(int* argc, char** argv) {
    auto& c = recordChecked(Op::GlutInit);
    c.i[0] = *argc;
    for (int k = 0; k < *argc; k++) {
        c.text.push_back(argv[k]);
    }
}

void FGAPIENTRY glutInitDisplayMode(unsigned int mode) {
    recordChecked(Op::InitDisplayMode).i[0] = static_cast<int>(mode);
}

void FGAPIENTRY glutInitWindowSize(int width, int height) {
    recordChecked(Op::InitWindowSize).i = {width, height, 0, 0};
}

void FGAPIENTRY glutInitWindowPosition(int x, int y) {
    recordChecked(Op::InitWindowPosition).i = {x, y, 0, 0};
}

int FGAPIENTRY glutCreateWindow(const char* title) {
    recordChecked(Op::CreateWindow).text.push_back(title);
    return 1;
}

void FGAPIENTRY glutDisplayFunc(void (*callback)()) {
    recordChecked(Op::DisplayFunc);
    glrec::displayCallback = callback;
}

void FGAPIENTRY glutKeyboardFunc(void (*callback)(unsigned char, int, int)) {
    recordChecked(Op::KeyboardFunc);
    glrec::keyboardCallback = callback;
}

void FGAPIENTRY glutKeyboardUpFunc(void (*callback)(unsigned char, int, int)) {
    recordChecked(Op::KeyboardUpFunc);
    glrec::keyboardUpCallback = callback;
}

void FGAPIENTRY glutMainLoop() {
    recordChecked(Op::MainLoop);
}

void FGAPIENTRY glutPostRedisplay() {
    recordChecked(Op::PostRedisplay);
}

void FGAPIENTRY glutSwapBuffers() {
    recordChecked(Op::SwapBuffers);
}

} // extern "C"
