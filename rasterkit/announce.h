// rasterkit announce: a line of text that tells the player what just happened, in words.
//
// A program calls announce at the moment something worth telling happens (a guess scored, a
// round over); the text is copied before announce returns, so it may live in a buffer that the
// program writes again. In the browser build the program's page shows the text in its status
// line, outside the canvas, which a screen reader reads out as it changes. Natively it goes
// nowhere: the window and standard output stay exactly as they are. It makes no GL call and
// allocates nothing.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

// Where announce hands its text: the page's status line in the browser build, none natively.
extern void (*announcer)(const char* text);

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Hands the NUL-terminated text to the announcer, if there is one.
void announce(const char* text);

} // namespace rasterkit
