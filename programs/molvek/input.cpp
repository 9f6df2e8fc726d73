// molvek input: guess entry from the key presses, and scoring of a full guess.
#include "programs/molvek/input.h"

#include "programs/molvek/announce.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "rasterkit/keys.h"

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int tempWrite = 0;
char input[wordLength + 1] = {};
int row = 1;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Raises to found every key of one keyboard row whose code equals the plain code.
static void markFound(int* keys, int count, int code) {
    for (int k = 0; k < count; k++) {
        if (keys[k] == code) {
            keys[k] += foundOffset;
        }
    }
}

void processInput() {
    for (int g = 0; g < wordLength; g++) {
        for (int w = 0; w < wordLength; w++) {
            if (input[g] != word[w]) {
                continue;
            }
            if (tempMap[g] <= plainTop) {
                markFound(kbMap1, kbColumns1, tempMap[g]);
                markFound(kbMap2, kbColumns2, tempMap[g]);
                markFound(kbMap3, kbColumns3, tempMap[g]);
            }
            const int offset = tileOffset(tempMap[g]);
            if (g == w) {
                if (offset == 0) {
                    tempMap[g] += placedOffset;
                } else if (offset == presentOffset) {
                    tempMap[g] += placedOffset - presentOffset;
                }
            } else if (offset == 0) {
                tempMap[g] += presentOffset;
            }
        }
    }
}

// Acts on one press of the key at index key: a letter is appended while fewer than five are
// typed, backspace takes the last letter away, and enter with five letters scores the guess.
static void actOnPress(int key) {
    if (key <= rasterkit::keyZ && tempWrite < wordLength) {
        tempMap[tempWrite] = key - rasterkit::keyA + 1;
        input[tempWrite] = static_cast<char>(rasterkit::keyCodes[key]);
        tempWrite++;
    }
    if (key == rasterkit::keyBackspace && tempWrite > 0) {
        tempWrite--;
        input[tempWrite] = ' ';
        tempMap[tempWrite] = 0;
    }
    // The board has six rows: once they are all full there is nowhere to commit a guess to,
    // so enter does nothing and the typed letters stay.
    if (key == rasterkit::keyEnter && tempWrite == wordLength && row >= 1 && row <= boardRows) {
        processInput();
        for (int k = 0; k < boardColumns; k++) {
            mainMap[boardColumns * (row - 1) + k] = tempMap[k];
            tempMap[k] = 0;
        }
        tempWrite = 0;
        row++;
        announceGuess(row - 1);
    }
}

// Each press since the last frame acts once, in the order the presses came; a key held over
// several frames, or while others go down or up, does nothing more.
void updateInput() {
    rasterkit::takeKeyPresses();
    for (int p = 0; p < rasterkit::framePressCount; p++) {
        actOnPress(rasterkit::framePresses[p]);
    }
}

} // namespace molvek
