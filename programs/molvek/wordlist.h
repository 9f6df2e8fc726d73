// molvek wordlist: the secret word, picked at start-up from a line of wordlist.txt.
//
// The word is the first five characters of the chosen line, cut at the line's end: positions
// after the end of a shorter line hold NUL, which is no letter and never matches a typed one.
// word is always NUL-terminated, so printing it with %s shows the letters of the line up to
// its end. This module uses only the C library, no GL and no other part of the game.
#pragma once

#include <cstdio>

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int wordLength = 5;        // letters in the secret word and in a guess
constexpr int wordListLines = 14856; // lines of the list that can be chosen
constexpr int lineBufferSize = 256;  // characters of the buffer one line is read into
constexpr int lineReadLimit = 255;   // the limit given to each read

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern char word[wordLength + 1]; // the secret word, NUL-terminated, NUL where no letter
extern int wordLine;              // zero-based index of the line it came from

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Reads lines 0 to line of list and sets word from line (from the last line if list ends first).
void readWordAt(std::FILE* list, int line);

// Opens wordlist.txt, picks a random line as the secret word and closes it; exits 1 if missing.
void initializeGame();

} // namespace molvek
