// korvamin's frame as the frame bench captures it (bench/capture.cpp): the same screen in
// every frame, so its first.
#include "bench/capture.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const long captureFrames = 0; // the first frame is the one recorded

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The demo prepares nothing after init.
void capturePrepare() {}
