// zembrix frame: one call of display advances the game by one step and draws it.
//
// Each frame clears the window, runs the view pan step and asks for the next frame, runs the
// player's physics step, prints one line, scrolls the course by 3 pixels while the player is
// alive, draws and tests every pipe pair, moves the player, draws it on top and swaps the
// buffers. Every speed in the game is therefore counted in pixels per frame. The pair whose
// test first stops the course is announced (rasterkit::announce), numbered from 1.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int speed;        // scroll step in pixels per frame while alive
extern int renderRangeL; // first pair the frame visits
extern int renderRangeH; // one past the last pair the frame visits

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Prints "ARRAY (count) = [v0 v1 ...]" and a newline on standard output.
void printIntArray(const int* values, int count);

// Sets the window's clear colour and its pixel projection (window.h).
void init();

// Advances the game by one frame, draws it and asks for the next.
void display();

} // namespace zembrix
