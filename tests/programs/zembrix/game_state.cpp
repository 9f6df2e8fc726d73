// Test support for zembrix: puts every game global back to its value at process start.
#include "game_state.h"

#include "gl_recorder.h"
#include "programs/zembrix/course.h"
#include "programs/zembrix/frame.h"
#include "programs/zembrix/settings.h"
#include "rasterkit/grid.h"
#include "rasterkit/keys.h"
#include "toolkit_state.h"

#include <algorithm>
#include <iterator>

using namespace zembrix;

// Dynamic initialisation: runs after the game's constant-initialised globals have their values.
const gameStart startState = {rectObjectPlayer, liftUp,      alive, pipePan, speed,
                              renderRangeL,     renderRangeH};

void resetGame() {
    rectObjectPlayer = startState.player;
    liftUp = startState.liftUp;
    alive = startState.alive;
    pipePan = startState.pipePan;
    speed = startState.speed;
    renderRangeL = startState.renderRangeL;
    renderRangeH = startState.renderRangeH;
    std::fill(std::begin(pipeX), std::end(pipeX), 0);
    std::fill(std::begin(pipeSize), std::end(pipeSize), 0);
    resetToolkitState();
    glrec::reset();
}

void physicsFrame() {
    updatePhysics();
    updateRectObject(rectObjectPlayer);
}
