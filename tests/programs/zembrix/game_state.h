// Test support for zembrix: puts every game global back to its value at process start.
#pragma once

#include "programs/zembrix/player.h"

// The game's globals as they were when the process started, before any test ran.
struct gameStart {
    zembrix::rectBody player;
    int liftUp;
    int alive;
    float pipePan;
    int speed;
    int renderRangeL;
    int renderRangeH;
};

extern const gameStart startState;

// Restores the game, the key table, the view pan and the course to their start values and
// clears the GL recorder.
void resetGame();

// One physics frame without drawing: the physics step, then the move.
void physicsFrame();
