// Captures the GL call stream of one frame of a program into a file, for floor_program to replay.
//
// Usage: capture_<program> OUT [FRAMES]. Runs the program's init and its own preparation, then
// FRAMES frames unrecorded (by default the program's captureFrames), so that the program reaches
// the state to be measured, and records the next frame. The program's own output goes to
// /dev/null. Built once per program that has a capture.cpp (bench/capture.h) in its folder, with
// CAPTURE_PROGRAM naming the program's namespace.
#include "bench/capture.h"
#include "bench/recording_gl.h"

#include <cstdio>
#include <cstdlib>

namespace CAPTURE_PROGRAM {
void init();
void display();
} // namespace CAPTURE_PROGRAM

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [FRAMES]\n", argv[0]);
        return 2;
    }
    const long frames = argc > 2 ? std::strtol(argv[2], nullptr, 10) : captureFrames;
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("/dev/null");
        return 1;
    }
    CAPTURE_PROGRAM::init();
    capturePrepare();
    for (long k = 0; k < frames; k++) {
        CAPTURE_PROGRAM::display();
    }
    streamOut = out;
    CAPTURE_PROGRAM::display();
    streamOut = nullptr;
    std::fclose(out);
    std::fprintf(stderr, "%ld calls\n", streamCalls);
    return 0;
}
