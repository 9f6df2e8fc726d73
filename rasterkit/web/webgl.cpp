// rasterkit webgl: the GL and GLU entry points of the toolkit's table, on WebGL in the browser.
#include "rasterkit/web/webgl.h"

#include "rasterkit/gl_entry_points.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <webgl/webgl1.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// Positions are window pixels, which integers of 16 bits hold; the colour is four bytes that
// the shader reads normalised, so a byte reaches the framebuffer unchanged.
struct webVertex {
    GLshort x, y;
    GLubyte red, green, blue, alpha;
};

// The projection's four columns are constant attributes (set with glVertexAttrib4fv, their
// arrays off) at locations bound before the link, not a uniform: a uniform's location is
// asked of the driver, which waits for the link, and so would every first frame.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;
constexpr GLuint projectionAttribute = 2; // the first column; the others follow it

const char* const vertexShaderSource =
    "attribute vec2 position;\n"
    "attribute vec4 colour;\n"
    "attribute vec4 projection0, projection1, projection2, projection3;\n"
    "varying vec4 vColour;\n"
    "void main() {\n"
    "    vColour = colour;\n"
    "    gl_Position = mat4(projection0, projection1, projection2, projection3)\n"
    "        * vec4(position, 0.0, 1.0);\n"
    "}\n";

const char* const fragmentShaderSource = "precision mediump float;\n"
                                         "varying vec4 vColour;\n"
                                         "void main() {\n"
                                         "    gl_FragColor = vColour;\n"
                                         "}\n";

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int webFrames = 0;
int webDrawCalls = 0;
double webFrameMsTotal = 0.0;

// The buffer: six vertices a primitive, primitiveCount of them in use, always below
// webPrimitiveCapacity when one is appended (reservePrimitive).
static webVertex vertices[webPrimitiveCapacity][6];
static int primitiveCount = 0;
static_assert(sizeof(vertices) == webVertexCapacity * sizeof(webVertex),
              "the buffer holds webVertexCapacity vertices");

// The primitive being built between glBegin and glEnd: its mode and the vertices given so far
// towards the next quad.
static GLenum beginMode = 0;
static bool insideBegin = false;
static webVertex pending[4];
static int pendingCount = 0;

// primitiveCount just after the last rectangle was appended: while it still equals
// primitiveCount, the buffer ends with that rectangle and the next one may widen it.
static int lastRectEnd = -1;

static GLubyte current[4] = {255, 255, 255, 255}; // the current colour, GL's initial white
static int pointSize = 1;

// The projection, column-major as GL keeps it; identity until gluOrtho2D multiplies onto it.
static GLfloat projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
static bool projectionChanged = true;

static bool building = false; // whether startBuild() has begun the program
static bool prepared = false; // whether prepare() has run, whatever its outcome
static bool checked = false;  // whether the program's link status has been asked
static GLuint program = 0;    // begun or built; 0 before, and when it failed to build
static GLuint buffer = 0;

static double frameStart = -1.0; // emscripten_get_now() at the frame's first call, -1 before

static char infoLog[1024]; // the driver's message of a shader or program that failed

// The calls outside what the layer implements, each reported once in the console.
enum webUnsupported {
    unsupportedMode,      // glBegin of a mode other than GL_QUADS and GL_POINTS
    vertexOutsideBegin,   // glVertex2i outside glBegin and glEnd
    beginInsideBegin,     // glBegin before the glEnd of the last one
    endOutsideBegin,      // glEnd without a glBegin
    projectionInsideBegin // gluOrtho2D between glBegin and glEnd
};
constexpr int webUnsupportedKinds = 5;
static bool reported[webUnsupportedKinds] = {};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void startBuild();

// Marks the start of a frame at the first call after a swap, and begins the program's build
// at the first one with a context.
static void noteCall() {
    if (frameStart < 0.0) {
        frameStart = emscripten_get_now();
        startBuild();
    }
}

// Nearest byte of a colour component in 0..1; values outside are clamped as GL clamps them.
static GLubyte toByte(GLfloat value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    return static_cast<GLubyte>(value * 255.0f + 0.5f);
}

// Writes "rasterkit webgl: " and the two texts to the browser's console as an error
// (console.error, which the browser tests read), without a formatted print: that would bring
// Emscripten's printf into every program's script.
// clang-format off
EM_JS(void, reportError, (const char* what, const char* detail), {
    console.error("rasterkit webgl: " + UTF8ToString(what) + UTF8ToString(detail));
});
// clang-format on

// Reports a call outside what the layer implements, the first time one of its kind comes.
static void reportUnsupported(webUnsupported kind, const char* what) {
    if (!reported[kind]) {
        reported[kind] = true;
        reportError(what, " (reported once)");
    }
}

// Whether a shader's compile status or a program's link status is GL_TRUE; when it is not,
// reports `what` with the driver's message.
static bool builtOrReported(GLuint object, GLenum status, void (*getStatus)(GLuint, GLenum, GLint*),
                            void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), const char* what) {
    GLint built = GL_FALSE;
    getStatus(object, status, &built);
    if (built == GL_TRUE) {
        return true;
    }
    infoLog[0] = '\0';
    getLog(object, sizeof(infoLog), nullptr, infoLog);
    reportError(what, infoLog);
    return false;
}

static GLuint compileShader(GLenum kind, const char* source) {
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

unsigned int webStartProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertexShader = compileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint started = emscripten_glCreateProgram();
    emscripten_glAttachShader(started, vertexShader);
    emscripten_glAttachShader(started, fragmentShader);
    emscripten_glBindAttribLocation(started, positionAttribute, "position");
    emscripten_glBindAttribLocation(started, colourAttribute, "colour");
    const char* const columns[4] = {"projection0", "projection1", "projection2", "projection3"};
    for (GLuint i = 0; i < 4; i++) {
        emscripten_glBindAttribLocation(started, projectionAttribute + i, columns[i]);
    }
    emscripten_glLinkProgram(started);
    return started;
}

// Each status question waits for the driver, so the link status alone is asked when all goes
// well; only a program that does not link has its shaders asked which of them did not
// compile, and a shader's failure is reported in place of the link's that follows from it.
bool webProgramLinked(unsigned int started) {
    GLuint shaders[2] = {0, 0};
    GLsizei count = 0;
    emscripten_glGetAttachedShaders(started, 2, &count, shaders);
    GLint linked = GL_FALSE;
    emscripten_glGetProgramiv(started, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // Both shaders are asked, so that each one that does not compile is reported.
        bool compiled = true;
        for (GLsizei i = 0; i < count; i++) {
            GLint type = 0;
            emscripten_glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
            const char* failure = type == GL_VERTEX_SHADER
                                      ? "the vertex shader does not compile: "
                                      : "the fragment shader does not compile: ";
            compiled = builtOrReported(shaders[i], GL_COMPILE_STATUS, emscripten_glGetShaderiv,
                                       emscripten_glGetShaderInfoLog, failure) &&
                       compiled;
        }
        if (compiled) {
            builtOrReported(started, GL_LINK_STATUS, emscripten_glGetProgramiv,
                            emscripten_glGetProgramInfoLog, "the program does not link: ");
        }
    }
    // The shaders go with the program: deleting them now frees them when it is deleted.
    for (GLsizei i = 0; i < count; i++) {
        emscripten_glDeleteShader(shaders[i]);
    }
    if (linked != GL_TRUE) {
        emscripten_glDeleteProgram(started);
    }
    return linked == GL_TRUE;
}

unsigned int webBuildProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint started = webStartProgram(vertexSource, fragmentSource);
    return webProgramLinked(started) ? started : 0;
}

// Begins building the layer's program once the window's context exists: at the first call of
// the layer, which the toolkit's start-up makes (glClearColor) right after it opened the
// window, so that the driver compiles and links while the program starts and waits for its
// first frame. Nothing is asked of the driver here; check() asks just after the first draw
// call.
static void startBuild() {
    if (building || emscripten_webgl_get_current_context() == 0) {
        return;
    }
    building = true;
    program = webStartProgram(vertexShaderSource, fragmentShaderSource);
}

// Uses the program and creates the buffer at the first draw, asking the driver nothing, so
// that the first frame is drawn while the driver may still be linking.
static void prepare() {
    if (prepared) {
        return;
    }
    prepared = true;
    startBuild();
    emscripten_glUseProgram(program);
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    emscripten_glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), nullptr, GL_STREAM_DRAW);
    emscripten_glEnableVertexAttribArray(positionAttribute);
    emscripten_glVertexAttribPointer(positionAttribute, 2, GL_SHORT, GL_FALSE, sizeof(webVertex),
                                     reinterpret_cast<const void*>(0));
    emscripten_glEnableVertexAttribArray(colourAttribute);
    emscripten_glVertexAttribPointer(colourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                                     sizeof(webVertex), reinterpret_cast<const void*>(4));
}

// Asks the program's link status once, after the first draw call: a program that did not
// build is reported with the driver's message, and nothing is drawn from then on.
static void check() {
    if (checked) {
        return;
    }
    checked = true;
    if (!webProgramLinked(program)) {
        program = 0;
    }
}

// Empties the buffer first, whatever follows, so that no path leaves it full.
void webFlush() {
    const int count = primitiveCount;
    primitiveCount = 0;
    lastRectEnd = -1;
    if (count == 0) {
        return;
    }
    prepare();
    if (program == 0) {
        return;
    }
    if (projectionChanged) {
        for (GLuint i = 0; i < 4; i++) {
            emscripten_glVertexAttrib4fv(projectionAttribute + i, projection + 4 * i);
        }
        projectionChanged = false;
    }
    emscripten_glBufferSubData(GL_ARRAY_BUFFER, 0,
                               static_cast<GLsizeiptr>(count * sizeof(vertices[0])), vertices);
    emscripten_glDrawArrays(GL_TRIANGLES, 0, 6 * count);
    webDrawCalls++;
    check();
}

static webVertex makeVertex(int x, int y) {
    return webVertex{static_cast<GLshort>(x),
                     static_cast<GLshort>(y),
                     current[0],
                     current[1],
                     current[2],
                     current[3]};
}

static bool sameColour(const webVertex& a, const webVertex& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// The next primitive's six vertices, drawing what the buffer holds first when it is full.
static webVertex* reservePrimitive() {
    if (primitiveCount >= webPrimitiveCapacity) {
        webFlush();
    }
    lastRectEnd = -1;
    return vertices[primitiveCount++];
}

// Appends the quad through a, b, c, d as the triangles (a, b, c) and (a, c, d), the split GL
// makes of a quad.
static void appendQuad(const webVertex& a, const webVertex& b, const webVertex& c,
                       const webVertex& d) {
    webVertex* out = reservePrimitive();
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = a;
    out[4] = c;
    out[5] = d;
}

// Appends the rectangle of pixels left..right-1, top..bottom-1 in the current colour. When the
// primitive just before it is a rectangle of the same colour and rows that ends where this one
// starts, that rectangle is widened instead: the pixels are the same and nothing was drawn in
// between, while an image's row of points becomes a few quads.
static void appendRect(int left, int top, int right, int bottom) {
    const webVertex colour = makeVertex(0, 0);
    if (primitiveCount > 0 && primitiveCount == lastRectEnd) {
        webVertex* last = vertices[primitiveCount - 1];
        if (last[0].y == top && last[1].y == bottom && last[2].x == left &&
            sameColour(last[0], colour)) {
            last[2].x = last[4].x = last[5].x = static_cast<GLshort>(right);
            return;
        }
    }
    appendQuad(makeVertex(left, top), makeVertex(left, bottom), makeVertex(right, bottom),
               makeVertex(right, top));
    lastRectEnd = primitiveCount;
}

// A point of size s at (x, y) covers the s x s pixel square centred on the vertex. For an odd
// size the centre lies on pixel corners, and the square is taken half a pixel right of and
// above the vertex, on the y-down screen, as the native rasterizer does.
static void appendPoint(int x, int y) {
    const int half = pointSize / 2;
    const int odd = pointSize % 2;
    appendRect(x - half, y - half - odd, x + half + odd, y + half);
}

// A quad whose corners go round an upright rectangle (from its top-left corner down first, as
// the toolkit's quads do, or across first) is that rectangle; any other is drawn as it is.
static void appendQuadVertices(const webVertex* q) {
    const bool downFirst =
        q[0].x == q[1].x && q[1].y == q[2].y && q[2].x == q[3].x && q[3].y == q[0].y;
    const bool acrossFirst =
        q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x;
    const int left = q[0].x < q[2].x ? q[0].x : q[2].x;
    const int right = q[0].x < q[2].x ? q[2].x : q[0].x;
    const int top = q[0].y < q[2].y ? q[0].y : q[2].y;
    const int bottom = q[0].y < q[2].y ? q[2].y : q[0].y;
    if ((downFirst || acrossFirst) && left < right && top < bottom) {
        appendRect(left, top, right, bottom);
    } else {
        appendQuad(q[0], q[1], q[2], q[3]);
    }
}

//----------------------------------------------------------------------------------
// The entry points: each row of the table for GL or GLU becomes the C function of its name,
// which calls the handler in namespace entry named after its op.
//----------------------------------------------------------------------------------

namespace entry {

// Begin and End out of order are errors in GL, which ignores the call; so does the layer.
static void Begin(GLenum mode) {
    noteCall();
    if (insideBegin) {
        reportUnsupported(beginInsideBegin, "glBegin inside glBegin is ignored");
        return;
    }
    if (mode != GL_QUADS && mode != GL_POINTS) {
        reportUnsupported(unsupportedMode,
                          "glBegin: only GL_QUADS and GL_POINTS are drawn; the vertices of other "
                          "modes are dropped");
    }
    beginMode = mode;
    insideBegin = true;
    pendingCount = 0;
}

static void End() {
    noteCall();
    if (!insideBegin) {
        reportUnsupported(endOutsideBegin, "glEnd without glBegin is ignored");
    }
    insideBegin = false;
    pendingCount = 0;
}

// Points draw at once; quads once their fourth vertex arrives. Other modes draw nothing (Begin
// reported them): the toolkit and the programs draw quads and points only.
static void Vertex2i(GLint x, GLint y) {
    noteCall();
    if (!insideBegin) {
        reportUnsupported(vertexOutsideBegin, "glVertex2i outside glBegin and glEnd is dropped");
        return;
    }
    if (beginMode == GL_POINTS) {
        appendPoint(x, y);
    } else if (beginMode == GL_QUADS) {
        pending[pendingCount++] = makeVertex(x, y);
        if (pendingCount == 4) {
            appendQuadVertices(pending);
            pendingCount = 0;
        }
    }
}

static void Color3f(GLfloat red, GLfloat green, GLfloat blue) {
    noteCall();
    current[0] = toByte(red);
    current[1] = toByte(green);
    current[2] = toByte(blue);
    current[3] = 255;
}

static void Color3ub(GLubyte red, GLubyte green, GLubyte blue) {
    noteCall();
    current[0] = red;
    current[1] = green;
    current[2] = blue;
    current[3] = 255;
}

// GL rounds a point size to the nearest integer of at least 1 when points are not smoothed;
// a size halfway between two goes to the smaller, as the desktop's rasterizer (Mesa) takes it
// (1.5 draws one pixel, 1.6 two).
static void PointSize(GLfloat size) {
    noteCall();
    const float lowered = size - 0.5f;
    int rounded = static_cast<int>(lowered);
    if (static_cast<float>(rounded) < lowered) {
        rounded++;
    }
    pointSize = rounded < 1 ? 1 : rounded;
}

// A clear covers everything drawn before it, so what is still in the buffer is dropped.
static void Clear(GLbitfield mask) {
    noteCall();
    if ((mask & GL_COLOR_BUFFER_BIT) != 0) {
        primitiveCount = 0;
        lastRectEnd = -1;
    }
    emscripten_glClear(mask);
}

static void ClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    noteCall();
    emscripten_glClearColor(red, green, blue, alpha);
}

// Multiplies the orthographic projection onto the current matrix, as gluOrtho2D does; between
// glBegin and glEnd GL ignores it, and so does the layer.
static void Ortho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    noteCall();
    if (insideBegin) {
        reportUnsupported(projectionInsideBegin, "gluOrtho2D between glBegin and glEnd is ignored");
        return;
    }
    webFlush();
    const double ortho[16] = {2.0 / (right - left),
                              0,
                              0,
                              0,
                              0,
                              2.0 / (top - bottom),
                              0,
                              0,
                              0,
                              0,
                              -1,
                              0,
                              -(right + left) / (right - left),
                              -(top + bottom) / (top - bottom),
                              0,
                              1};
    GLfloat product[16];
    for (int column = 0; column < 4; column++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) {
                sum += static_cast<double>(projection[k * 4 + row]) * ortho[column * 4 + k];
            }
            product[column * 4 + row] = static_cast<GLfloat>(sum);
        }
    }
    for (int i = 0; i < 16; i++) {
        projection[i] = product[i];
    }
    projectionChanged = true;
}

} // namespace entry

} // namespace rasterkit

#define RASTERKIT_WEB_ENTRY_GL(op, result, name, parameters, arguments)                            \
    extern "C" result name parameters {                                                            \
        return rasterkit::entry::op arguments;                                                     \
    }
#define RASTERKIT_WEB_ENTRY_GLU RASTERKIT_WEB_ENTRY_GL
#define RASTERKIT_WEB_ENTRY_GLUT(op, result, name, parameters, arguments)
#define RASTERKIT_WEB_ENTRY(op, library, result, name, parameters, arguments)                      \
    RASTERKIT_WEB_ENTRY_##library(op, result, name, parameters, arguments)

RASTERKIT_GL_ENTRY_POINTS(RASTERKIT_WEB_ENTRY)

// Emscripten's GLUT leaves glutSwapBuffers empty: the browser shows the canvas when the frame's
// callback returns. The frame's primitives are drawn here, just before that.
extern "C" void glutSwapBuffers() {
    rasterkit::noteCall();
    rasterkit::webFlush();
    rasterkit::webFrames++;
    rasterkit::webFrameMsTotal += emscripten_get_now() - rasterkit::frameStart;
    rasterkit::frameStart = -1.0;
}

// Read by the pages and the tests: frames, draw calls and the summed frame time.
extern "C" EMSCRIPTEN_KEEPALIVE int rasterkitWebFrames() {
    return rasterkit::webFrames;
}

extern "C" EMSCRIPTEN_KEEPALIVE int rasterkitWebDrawCalls() {
    return rasterkit::webDrawCalls;
}

extern "C" EMSCRIPTEN_KEEPALIVE double rasterkitWebFrameMsTotal() {
    return rasterkit::webFrameMsTotal;
}
