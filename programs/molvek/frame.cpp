// molvek frame: the window set-up, the frame and the state dump.
#include "programs/molvek/frame.h"

#include "programs/molvek/input.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "programs/molvek/window.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/glyph.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>
#include <cstdio>

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

// Title and keyboard: small tiles with 4-pixel glyph cells, the title at the keyboard's scale
// (kbScale and the rows' tops are maps.h's, where the browser build reads its key positions).
constexpr int smallTileScale = 4;
constexpr int smallMapScale = kbScale;
constexpr int titleTop = 0;

// Board and typed row: large tiles with 8-pixel glyph cells.
constexpr int largeTileScale = 8;
constexpr int largeMapScale = 64;
constexpr int boardTop = 50;

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int verbose = 1;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void init() {
    rasterkit::setupView(clearRed, clearGreen, clearBlue, windowWidth, windowHeight);
}

void dumpMap() {
    for (int k = 0; k < boardCells; k++) {
        std::printf("%i \n", mainMap[k]);
    }
}

// Prints the whole state dump after a screen reset, so it is rewritten in place.
static void printDump() {
    std::printf("\033[1;1H\033[2J");
    std::printf("Row %i\n", row);
    dumpMap();
    std::printf("Word: %s\n", word);
    std::printf("Input: %s\n", input);
    std::printf("Word Line: %i\n", wordLine);
    std::printf("Index: %i\n", tempWrite);
}

void display() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    updateInput();

    rasterkit::tileScale = smallTileScale;
    mapScale = smallMapScale;
    drawMap(titleMap, titleColumns, 1, titleTop);
    drawMap(kbMap1, kbColumns1, 1, kbTop1);
    drawMap(kbMap2, kbColumns2, 1, kbTop2);
    drawMap(kbMap3, kbColumns3, 1, kbTop3);

    rasterkit::tileScale = largeTileScale;
    mapScale = largeMapScale;
    drawMap(mainMap, boardColumns, boardRows, boardTop);
    // The typed row lies over the board row that the next commit fills.
    if (row >= 1 && row <= boardRows) {
        drawMap(tempMap, boardColumns, 1, boardTop + largeMapScale * (row - 1));
    }

    if (verbose == 1) {
        printDump();
    }
    glutSwapBuffers();
}

} // namespace molvek
