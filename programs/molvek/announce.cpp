// molvek announce: each committed guess told in words, through the toolkit's announce.
#include "programs/molvek/announce.h"

#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/announce.h"
#include "rasterkit/keys.h"

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

char announcement[announcementSize] = {};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Appends text at `at` of the announcement, as far as it fits; returns the new end.
static int append(int at, const char* text) {
    while (*text != '\0' && at < announcementSize - 1) {
        announcement[at++] = *text++;
    }
    announcement[at] = '\0';
    return at;
}

// Appends one character, as far as it fits; returns the new end.
static int appendChar(int at, char c) {
    const char text[2] = {c, '\0'};
    return append(at, text);
}

// A lower-case letter as a capital; any other character as it is.
static char capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether every cell of board row boardRow (1 to 6) is placed.
static bool rowSolved(int boardRow) {
    for (int k = 0; k < boardColumns; k++) {
        if (tileOffset(mainMap[boardColumns * (boardRow - 1) + k]) != placedOffset) {
            return false;
        }
    }
    return true;
}

void announceGuess(int boardRow) {
    if (boardRow < 1 || boardRow > boardRows) {
        return;
    }
    int at = append(0, ""); // the text starts empty
    for (int k = 0; k < boardColumns; k++) {
        const int code = mainMap[boardColumns * (boardRow - 1) + k];
        const int offset = tileOffset(code);
        const int letter = code - offset;
        if (k > 0) {
            at = append(at, ", ");
        }
        const bool isLetter = letter >= 1 && letter <= rasterkit::letterCount;
        at = appendChar(at, isLetter ? static_cast<char>('A' + letter - 1) : '?');
        at = append(at, offset == placedOffset    ? " in place"
                        : offset == presentOffset ? " in the word elsewhere"
                                                  : " not in the word");
    }
    bool solvedBefore = false;
    for (int r = 1; r < boardRow; r++) {
        solvedBefore = solvedBefore || rowSolved(r);
    }
    if (!solvedBefore && rowSolved(boardRow)) {
        at = append(at, ". Solved in ");
        at = appendChar(at, static_cast<char>('0' + boardRow)); // a board row is 1 to 6
        at = append(at, boardRow == 1 ? " guess" : " guesses");
    } else if (!solvedBefore && boardRow == boardRows) {
        at = append(at, ". Six guesses used: the word was ");
        for (int k = 0; k < wordLength && word[k] != '\0'; k++) {
            at = appendChar(at, capital(word[k]));
        }
    }
    rasterkit::announce(announcement);
}

} // namespace molvek
