// molvek input: guess entry from the held keys, and scoring of a full guess.
#include "programs/molvek/input.h"

#include "programs/molvek/announce.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "rasterkit/keys.h"

using rasterkit::Keys;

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

void updateInput() {
    for (int letter = 0; letter < rasterkit::letterCount; letter++) {
        if (Keys[letter] == 1 && tempWrite < wordLength) {
            tempMap[tempWrite] = letter + 1;
            input[tempWrite] = static_cast<char>(rasterkit::keyCodes[letter]);
            tempWrite++;
        }
    }
    if (Keys[rasterkit::keyBackspace] == 1 && tempWrite > 0) {
        tempWrite--;
        input[tempWrite] = ' ';
        tempMap[tempWrite] = 0;
    }
    // The board has six rows: once they are all full there is nowhere to commit a guess to,
    // so enter does nothing and the typed letters stay.
    if (Keys[rasterkit::keyEnter] == 1 && tempWrite == wordLength && row >= 1 && row <= boardRows) {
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

} // namespace molvek
