// The demo's whole frame against the null GL (or the recording GL): its own CPU cost.
#include "programs/korvamin/demo.h"

#include <benchmark/benchmark.h>

#ifdef BENCH_WITH_RECORDER
#include "gl_recorder.h"
#endif

using namespace korvamin;

static void korvaminDisplay(benchmark::State& state) {
    init();
    for (auto _ : state) {
#ifdef BENCH_WITH_RECORDER
        // Clearing keeps the recorder's capacity, so after the first frame nothing grows.
        glrec::reset();
#endif
        display();
    }
}
BENCHMARK(korvaminDisplay);
