// The pipes game's whole frame, its sprite and one pipe column against the null GL.
#include "programs/zembrix/course.h"
#include "programs/zembrix/frame.h"
#include "programs/zembrix/pipe_maps.h"
#include "programs/zembrix/player_texture.h"
#include "rasterkit/grid.h"
#include "rasterkit/image.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace zembrix;

// Frames of a fixed course: the game runs on through the collision into its resting state, as
// it does in the real window, so the figure is the average over that run.
static void zembrixDisplay(benchmark::State& state) {
    std::srand(1);
    init();
    generatePipes();
    for (auto _ : state) {
        display();
    }
}
BENCHMARK(zembrixDisplay);

static void zembrixRenderTexture64(benchmark::State& state) {
    for (auto _ : state) {
        rasterkit::renderTexture(playerTexture, 360, 280, playerTextureSize, playerTextureSize);
    }
}
BENCHMARK(zembrixRenderTexture64);

static void zembrixDrawMapPipeColumn(benchmark::State& state) {
    for (auto _ : state) {
        rasterkit::drawMap(pipeMapL, pipeCellSize, 500, 0, 1, pipeMapLRows, 0, nullptr);
    }
}
BENCHMARK(zembrixDrawMapPipeColumn);

static void zembrixDrawMapPlayer(benchmark::State& state) {
    for (auto _ : state) {
        rasterkit::drawMap(playerObject, pipeCellSize, 360, 280, 1, 1, 0, playerTexture);
    }
}
BENCHMARK(zembrixDrawMapPlayer);

// The start-up step of the game: laying the course and printing its 64 lines.
static void zembrixGeneratePipes(benchmark::State& state) {
    for (auto _ : state) {
        generatePipes();
    }
}
BENCHMARK(zembrixGeneratePipes);
