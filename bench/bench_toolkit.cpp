// The toolkit's heavy drawing operations against the null GL: the CPU cost of each call.
#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/image.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int bigSize = 96;   // the demo's logo
constexpr int smallSize = 64; // the pipes game's sprite and the grid's stamp

// A pipe column of the pipes game: five white cells.
constexpr int pipeColumn[5] = {1, 1, 1, 1, 1};
// The pipes game's player: one cell that stamps an image.
constexpr int stampCell[1] = {3};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

static int bigImage[bigSize * bigSize * 3];
static int smallImage[smallSize * smallSize * 3];

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Fills an image with a pattern of all byte values; the null GL ignores the colours anyway.
static void fillImage(int* image, int pixels) {
    for (int k = 0; k < pixels * 3; k++) {
        image[k] = (k * 37) & 255;
    }
}

static void renderTexture96(benchmark::State& state) {
    fillImage(bigImage, bigSize * bigSize);
    for (auto _ : state) {
        rasterkit::renderTexture(bigImage, 620, 440, bigSize, bigSize);
    }
    state.SetItemsProcessed(state.iterations() * bigSize * bigSize);
}
BENCHMARK(renderTexture96);

static void renderTexture64(benchmark::State& state) {
    fillImage(smallImage, smallSize * smallSize);
    for (auto _ : state) {
        rasterkit::renderTexture(smallImage, 100, 300, smallSize, smallSize);
    }
    state.SetItemsProcessed(state.iterations() * smallSize * smallSize);
}
BENCHMARK(renderTexture64);

// The same 46,080 calls as renderTexture96 with constant arguments and no image to read: what
// making that many calls costs at the least, whoever makes them.
static void callsOnly96(benchmark::State& state) {
    for (auto _ : state) {
        for (int r = 0; r < bigSize; r++) {
            for (int c = 0; c < bigSize; c++) {
                glPointSize(1.0f);
                glColor3ub(1, 2, 3);
                glBegin(GL_POINTS);
                glVertex2i(c, r);
                glEnd();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * bigSize * bigSize);
}
BENCHMARK(callsOnly96);

static void renderStringBanner(benchmark::State& state) {
    for (auto _ : state) {
        rasterkit::renderString(550, 540, 3, "KLOVARD GL");
    }
}
BENCHMARK(renderStringBanner);

static void drawMapPipeColumn(benchmark::State& state) {
    for (auto _ : state) {
        rasterkit::drawMap(pipeColumn, 64, 500, 0, 1, 5, 0, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(drawMapPipeColumn);

static void drawMapStampedCell(benchmark::State& state) {
    fillImage(smallImage, smallSize * smallSize);
    for (auto _ : state) {
        rasterkit::drawMap(stampCell, 64, 100, 300, 1, 1, 0, smallImage);
    }
}
BENCHMARK(drawMapStampedCell);
