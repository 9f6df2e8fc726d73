// zembrix course: the 32 pipe pairs laid out at random at start-up, and the table that says
// where each of the three pipe sizes is drawn and where its collision boxes lie.
#include "programs/zembrix/course.h"

#include "programs/zembrix/pipe_maps.h"
#include "programs/zembrix/window.h"

#include <cstdio>
#include <cstdlib>

namespace zembrix {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// Top boxes are as tall as their drawn column; bottom boxes always end at the window's bottom
// edge. The size-3 bottom column is drawn 128 pixels tall (536 to 664) but only its part inside
// the window, 536 to 600, collides.
const pipeLayout pipeLayouts[maxPipeSize] = {
    {pipeMapS, pipeMapSRows, 192, pipeMapM, pipeMapMRows, 344, windowHeight - 344},
    {pipeMapM, pipeMapMRows, 256, pipeMapS, pipeMapSRows, 408, windowHeight - 408},
    {pipeMapL, pipeMapLRows, 320, pipeMapXS, pipeMapXSRows, 536, windowHeight - 536},
};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int pipeX[pipeCount] = {};
int pipeSize[pipeCount] = {};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

int randInt(int lo, int hi) {
    const long long r = rand();
    if (hi < lo) {
        // Outside the contract; the value is still consumed, and lo is the defined answer.
        return lo;
    }
    // In 64 bits the span (up to 2^32) and the sum cannot overflow, whatever lo and hi are.
    const long long span = static_cast<long long>(hi) - lo + 1;
    return static_cast<int>(lo + r % span);
}

void generatePipes() {
    int position = courseStartX;
    for (int i = 0; i < pipeCount; i++) {
        pipeX[i] = position + randInt(minPipeGap, maxPipeGap);
        position = pipeX[i];
        printf("pipe[%d] = %i\n", i, pipeX[i]);
    }
    // Sizes only after all gaps: the first 32 draws of the seeded sequence are the gaps.
    for (int i = 0; i < pipeCount; i++) {
        pipeSize[i] = randInt(minPipeSize, maxPipeSize);
        printf("pipeSize[%d] = %i\n", i, pipeSize[i]);
    }
}

const pipeLayout* layoutOfSize(int size) {
    if (size < minPipeSize || size > maxPipeSize) {
        return nullptr;
    }
    return &pipeLayouts[size - minPipeSize];
}

} // namespace zembrix
