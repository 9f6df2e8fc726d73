// The floor a program's frame is measured against: a minimal GLUT program.
//
// It opens the same window as the program (size, position, title, display mode, clear colour,
// projection, the same three callbacks) and draws either nothing (clear and swap) or, given a
// stream file from a capture tool, exactly the calls of one captured frame, read into an array
// at start-up and submitted from it in every frame. Continuous with --continuous or when the
// stream requests a redisplay itself; otherwise a frame comes only from a key event, as in the
// word game.
//
// Usage: floor_program --title T --size W H --clear R G B [--continuous] [--stream FILE]
// With --info it prints the GL vendor, renderer and version once the window exists, and ends.
#include "bench/stream_file.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

// The captured frame, without its swap. A static array, not a growing heap buffer: freeing the
// smaller buffers of a growing one raises glibc's mmap threshold, which changes how the GL
// driver's own per-frame buffers are allocated and would make this floor faster than the
// program it stands for, for a reason that has nothing to do with the calls.
static glstream::Call frameCalls[glstream::maxCalls];
static int frameCallCount = 0;
static bool continuous = false; // the empty frame requests the next one

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Submits the captured calls, or clears and requests the next frame when there are none.
static void display() {
    if (frameCallCount == 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (continuous) {
            glutPostRedisplay();
        }
    }
    glstream::replayFrame(frameCalls, frameCallCount);
    glutSwapBuffers();
}

// Both key callbacks request a frame, as the toolkit's do.
static void keyEvent(unsigned char, int, int) {
    glutPostRedisplay();
}

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    const char* title = "floor_program";
    int width = 800;
    int height = 600;
    float clear[3] = {0, 0, 0};
    const char* stream = nullptr;
    bool info = false;
    for (int k = 1; k < argc; k++) {
        const bool more = k + 1 < argc;
        if (std::strcmp(argv[k], "--title") == 0 && more) {
            title = argv[++k];
        } else if (std::strcmp(argv[k], "--size") == 0 && k + 2 < argc) {
            width = std::atoi(argv[++k]);
            height = std::atoi(argv[++k]);
        } else if (std::strcmp(argv[k], "--clear") == 0 && k + 3 < argc) {
            for (float& v : clear) {
                v = static_cast<float>(std::atof(argv[++k]));
            }
        } else if (std::strcmp(argv[k], "--continuous") == 0) {
            continuous = true;
        } else if (std::strcmp(argv[k], "--info") == 0) {
            info = true;
        } else if (std::strcmp(argv[k], "--stream") == 0 && more) {
            stream = argv[++k];
        } else {
            std::fprintf(stderr, "floor_program: unknown argument %s\n", argv[k]);
            return 2;
        }
    }
    if (stream != nullptr) {
        frameCallCount = glstream::loadStream(stream, frameCalls);
        if (frameCallCount < 0) {
            std::fprintf(stderr, "floor_program: cannot read the stream %s\n", stream);
            return 1;
        }
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(width, height);
    glutInitWindowPosition(200, 200);
    glutCreateWindow(title);
    glClearColor(clear[0], clear[1], clear[2], 0.0f);
    gluOrtho2D(0.0, width, height, 0.0);
    if (info) {
        for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
            std::printf("%s\n", reinterpret_cast<const char*>(glGetString(name)));
        }
        return 0;
    }
    glutDisplayFunc(display);
    glutKeyboardFunc(keyEvent);
    glutKeyboardUpFunc(keyEvent);
    glutMainLoop();
    return 0;
}
