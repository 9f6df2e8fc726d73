// What the capture tool (bench/capture.cpp) takes from the program it is built for: the
// program's capture.cpp, which prepares the program as its main does and says how far it runs
// before the frame that is recorded.
#pragma once

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

extern const long captureFrames; // frames run unrecorded before the recorded one, by default

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The program's own preparation after init, as its main makes it before the main loop.
void capturePrepare();
