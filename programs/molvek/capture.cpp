// molvek's frame as the frame bench captures it (bench/capture.cpp): the first frame after
// start-up, the secret word picked from the word list of the working directory.
#include "bench/capture.h"
#include "programs/molvek/wordlist.h"

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const long captureFrames = 0; // the first frame is the one recorded

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Seeds the random generator and picks the secret word, as main does.
void capturePrepare() {
    molvek::initializeGame();
}
