// The floor program's own CPU cost: replaying a captured frame from its array into the null GL.
//
// floor_program submits a program's frame from an array of recorded calls; this is what that costs
// it per frame before any driver work, to set beside the program's own display. The streams
// come from RASTERKIT_BENCH_STREAMS, a list of NAME=FILE separated by colons (frame_bench.py
// sets it after capturing); without it a small built-in frame of one quad and one point runs.
#include "bench/stream_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iterator>
#include <string>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int maxStreams = 4;

// One quad and one point, for the run without captured streams.
const glstream::Call builtInFrame[] = {
    {glstream::opClear, {0x4100, 0, 0}, {0, 0, 0}},
    {glstream::opColor3f, {0, 0, 0}, {1, 1, 1}},
    {glstream::opBegin, {GL_QUADS, 0, 0}, {0, 0, 0}},
    {glstream::opVertex2i, {10, 10, 0}, {0, 0, 0}},
    {glstream::opVertex2i, {10, 20, 0}, {0, 0, 0}},
    {glstream::opVertex2i, {20, 20, 0}, {0, 0, 0}},
    {glstream::opVertex2i, {20, 10, 0}, {0, 0, 0}},
    {glstream::opEnd, {0, 0, 0}, {0, 0, 0}},
    {glstream::opPointSize, {0, 0, 0}, {1, 0, 0}},
    {glstream::opColor3ub, {200, 100, 50}, {0, 0, 0}},
    {glstream::opBegin, {GL_POINTS, 0, 0}, {0, 0, 0}},
    {glstream::opVertex2i, {30, 30, 0}, {0, 0, 0}},
    {glstream::opEnd, {0, 0, 0}, {0, 0, 0}},
};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static glstream::Call streams[maxStreams][glstream::maxCalls];

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

static void replay(benchmark::State& state, const glstream::Call* calls, int count) {
    for (auto _ : state) {
        glstream::replayFrame(calls, count);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Registers one benchmark per stream named in RASTERKIT_BENCH_STREAMS, or the built-in frame.
static bool registerStreams() {
    const char* list = std::getenv("RASTERKIT_BENCH_STREAMS");
    if (list == nullptr || *list == '\0') {
        benchmark::RegisterBenchmark("replay/builtIn", replay, builtInFrame,
                                     static_cast<int>(std::size(builtInFrame)));
        return true;
    }
    const std::string all = list;
    size_t start = 0;
    for (int n = 0; n < maxStreams && start < all.size(); n++) {
        const size_t end = std::min(all.find(':', start), all.size());
        const std::string item = all.substr(start, end - start);
        start = end + 1;
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string path = item.substr(equals + 1);
        const int count = glstream::loadStream(path.c_str(), streams[n]);
        if (count > 0) {
            benchmark::RegisterBenchmark(("replay/" + item.substr(0, equals)).c_str(), replay,
                                         streams[n], count);
        }
    }
    return true;
}

static const bool registered = registerStreams();
