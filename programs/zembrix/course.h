// zembrix course: the 32 pipe pairs laid out at random at start-up, and the table that says
// where each of the three pipe sizes is drawn and where its collision boxes lie.
//
// A pair is a top pipe hanging from the window's top edge and a bottom pipe standing on its
// bottom edge, 64 pixels wide, with an opening between them. The course is laid once and never
// changes; pair i's left edge on the course is pipeX[i], before the course scrolls.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// Where one pipe size is drawn and where its boxes lie, in window pixels (y downwards).
struct pipeLayout {
    const int* topMap;    // column map of the top pipe, drawn from y 0
    int topRows;          // cells in topMap
    int topBoxHeight;     // top collision box: y 0 to topBoxHeight
    const int* bottomMap; // column map of the bottom pipe, drawn from bottomY
    int bottomRows;       // cells in bottomMap
    int bottomY;          // top edge of the bottom pipe and of its box
    int bottomBoxHeight;  // bottom collision box: bottomY to the window's bottom edge
};

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int pipeCount = 32;     // pairs on the course
constexpr int pipeWidth = 64;     // width of every pipe and of its collision box
constexpr int courseStartX = 800; // the course begins at the window's right edge
constexpr int minPipeGap = 200;   // smallest distance between neighbouring left edges
constexpr int maxPipeGap = 400;   // largest distance between neighbouring left edges
constexpr int minPipeSize = 1;
constexpr int maxPipeSize = 3;

// Rows of the layout table for pipe sizes 1, 2 and 3, in that order.
extern const pipeLayout pipeLayouts[maxPipeSize];

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int pipeX[pipeCount];    // left edge of each pair on the course, strictly increasing
extern int pipeSize[pipeCount]; // size of each pair, 1 to 3

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// A pseudo-random integer from lo to hi inclusive, from exactly one rand() call.
int randInt(int lo, int hi);

// Lays the course into pipeX and pipeSize (all gaps drawn first, then all sizes) and prints it.
void generatePipes();

// The layout row of a pipe size, or nullptr for a size outside 1 to 3.
const pipeLayout* layoutOfSize(int size);

} // namespace zembrix
