// molvek input: guess entry from the key presses, and scoring of a full guess.
//
// Once a frame, before drawing, each key press since the frame before acts once, in the order
// the presses came: a letter fills the next cell of the typed row (at most five letters),
// backspace takes the last letter away, and enter with five letters scores the guess, commits
// it to board row `row` and moves on to the next row.
#pragma once

#include "programs/molvek/wordlist.h"

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int tempWrite;              // letters typed in the current row, 0 to 5
extern char input[wordLength + 1]; // the typed text, NUL-terminated; erased letters are spaces
extern int row;                    // board row, from 1, of the next commit; 7 once all are full

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Runs the frame's input step: takes the frame's presses and acts on each, in order.
void updateInput();

// Scores the typed row against word: raises its codes to present or placed, marks found keys.
void processInput();

} // namespace molvek
