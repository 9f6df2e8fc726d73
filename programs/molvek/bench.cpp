// The word game's whole frame and its letter-tile renderer against the null GL.
#include "programs/molvek/frame.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/glyph.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace molvek;

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// A board after six scored guesses: every cell holds a letter, in all three board bands.
constexpr int fullBoard[boardCells] = {
    53, 28, 3,  4,  5,  6,  59, 34, 9,  10, 11, 12, 65, 40, 15,
    16, 17, 18, 71, 46, 21, 22, 23, 24, 77, 26, 1,  2,  29, 56,
};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// One frame with no key held: the input step finds nothing, the scene and the dump are drawn.
static void molvekDisplay(benchmark::State& state) {
    init();
    for (auto _ : state) {
        display();
    }
}
BENCHMARK(molvekDisplay);

// The board as the frame draws it, empty (tiles only) and full (tiles and 30 glyphs).
static void molvekDrawMapBoard(benchmark::State& state) {
    const int* board = state.range(0) == 0 ? mainMap : fullBoard;
    rasterkit::tileScale = 8;
    mapScale = 64;
    for (auto _ : state) {
        drawMap(board, boardColumns, boardRows, 50);
    }
    state.SetLabel(state.range(0) == 0 ? "empty" : "full");
}
BENCHMARK(molvekDrawMapBoard)->Arg(0)->Arg(1);

// The start-up step of the game: opening the list, reading up to the chosen line, closing it.
// It needs wordlist.txt in the working directory (the build puts it beside the game).
static void molvekInitializeGame(benchmark::State& state) {
    std::FILE* list = std::fopen("wordlist.txt", "r");
    if (list == nullptr) {
        state.SkipWithError("no wordlist.txt in the working directory");
        return;
    }
    std::fclose(list);
    for (auto _ : state) {
        initializeGame();
    }
}
BENCHMARK(molvekInitializeGame);
