// zembrix's frame as the frame bench captures it (bench/capture.cpp): a frame of the course in
// flight, once its first pipes have scrolled into the window.
#include "bench/capture.h"
#include "programs/zembrix/course.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const long captureFrames = 300; // frames of flight before the one recorded

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Seeds the random generator and lays the course, as main does.
void capturePrepare() {
    zembrix::generatePipes();
}
