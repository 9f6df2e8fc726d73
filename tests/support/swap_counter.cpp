// An LD_PRELOAD library that counts a program's buffer swaps, for the frame benchmarks.
//
// It wraps glutSwapBuffers: after the real swap returns it stores the number of swaps so far
// and the CLOCK_MONOTONIC time of the first and of the latest one in a small file mapped into
// memory (RASTERKIT_SWAP_FILE), which the harness reads at any moment without stopping the
// program. Every program and every floor program finishes its frames with glutSwapBuffers, so
// one wrapper counts them all the same way.
#include <GL/glut.h>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// The mapped file: three 64-bit values, read by the harness as little-endian integers.
struct SwapRecord {
    std::atomic<std::int64_t> count;
    std::atomic<std::int64_t> firstNs;
    std::atomic<std::int64_t> lastNs;
};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static SwapRecord* record = nullptr;
static void (*realSwap)() = nullptr;
static bool ready = false;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Maps the record file and finds the real glutSwapBuffers, once.
static void setUp() {
    ready = true;
    realSwap = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    const char* path = std::getenv("RASTERKIT_SWAP_FILE");
    if (path == nullptr) {
        return;
    }
    const int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) {
        return;
    }
    if (ftruncate(fd, sizeof(SwapRecord)) == 0) {
        void* p = mmap(nullptr, sizeof(SwapRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            record = static_cast<SwapRecord*>(p);
        }
    }
    close(fd);
}

static std::int64_t nowNs() {
    timespec t = {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

extern "C" void FGAPIENTRY glutSwapBuffers() {
    if (!ready) {
        setUp();
    }
    if (realSwap != nullptr) {
        realSwap();
    }
    if (record != nullptr) {
        const std::int64_t now = nowNs();
        if (record->count.load(std::memory_order_relaxed) == 0) {
            record->firstNs.store(now, std::memory_order_relaxed);
        }
        record->lastNs.store(now, std::memory_order_relaxed);
        record->count.fetch_add(1, std::memory_order_release);
    }
}
