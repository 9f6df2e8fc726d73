// zembrix frame: one call of display advances the game by one step and draws it.
#include "programs/zembrix/frame.h"

#include "programs/zembrix/course.h"
#include "programs/zembrix/pipe_maps.h"
#include "programs/zembrix/player.h"
#include "programs/zembrix/player_texture.h"
#include "programs/zembrix/settings.h"
#include "programs/zembrix/window.h"
#include "rasterkit/announce.h"
#include "rasterkit/arith.h"
#include "rasterkit/grid.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>
#include <cstdio>

namespace zembrix {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

float pipePan = 10.0f;
int speed = 3;
int renderRangeL = 0;
int renderRangeH = pipeCount;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void printIntArray(const int* values, int count) {
    printf("ARRAY (%i) = [", count);
    for (int k = 0; k < count; k++) {
        if (k > 0) {
            putchar(' ');
        }
        printf("%i", values[k]);
    }
    puts("]");
}

void init() {
    rasterkit::setupView(clearRed, clearGreen, clearBlue, windowWidth, windowHeight);
}

// Draws both pipes of pair i at its scrolled position; the view pan is added by drawMap.
static void drawPipePair(int i, const pipeLayout& layout) {
    const int drawX = rasterkit::truncToInt(static_cast<float>(pipeX[i]) + pipePan);
    rasterkit::drawMap(layout.topMap, pipeCellSize, drawX, 0, 1, layout.topRows, 0, nullptr);
    rasterkit::drawMap(layout.bottomMap, pipeCellSize, drawX, layout.bottomY, 1, layout.bottomRows,
                       0, nullptr);
}

// Tells the player that the course stopped at pair i, numbered from 1 as the pipes come.
static void announceStop(int i) {
    static char text[64];
    snprintf(text, sizeof text, "The course stopped at pipe %d: New game starts again", i + 1);
    rasterkit::announce(text);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rasterkit::updatePan();
    glutPostRedisplay();

    updatePhysics();
    printIntArray(pipeMapL, pipeMapLRows);

    // Formed in integers (3 while alive, 0 after a collision), subtracted in float. In single
    // precision the offset settles at -2^26 after about 18 million frames, long after the last
    // pair has gone by, so the drawing x below stays far inside the int range.
    pipePan = pipePan - static_cast<float>(rasterkit::wrapMul(alive, speed));

    // The visited range never reaches outside the course.
    const int first = renderRangeL < 0 ? 0 : renderRangeL;
    const int last = renderRangeH > pipeCount ? pipeCount : renderRangeH;
    for (int i = first; i < last; i++) {
        const pipeLayout* layout = layoutOfSize(pipeSize[i]);
        if (layout == nullptr) {
            continue; // a size outside 1 to 3 is no pair: nothing to draw or to hit
        }
        drawPipePair(i, *layout);
        const int wasAlive = alive;
        collidePipePair(i);
        if (wasAlive != 0 && alive == 0) {
            announceStop(i);
        }
    }

    // The collision tests above saw the player before this move; the picture shows it after.
    updateRectObject(rectObjectPlayer);
    rasterkit::drawMap(playerObject, pipeCellSize, rasterkit::truncToInt(rectObjectPlayer.x),
                       rasterkit::truncToInt(rectObjectPlayer.y), 1, 1, 0, playerTexture);

    glutSwapBuffers();
}

} // namespace zembrix
