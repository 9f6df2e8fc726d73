// molvek frame: the window set-up, the frame (input step, then the grids back to front) and
// the state dump printed on standard output after every frame.
//
// The word game draws a frame only when a key goes down or up or the window must be
// repainted: display never asks for the next frame itself.
#pragma once

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int verbose; // 1: print the dump after every frame; any other value: print nothing

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets the window's clear colour and its pixel projection (window.h).
void init();

// Draws one frame: clears, runs the input step, draws title, keyboard, board and typed row.
void display();

// Prints the 30 board codes in storage order, one "%i " line each.
void dumpMap();

} // namespace molvek
