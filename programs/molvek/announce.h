// molvek announce: each committed guess told in words, through the toolkit's announce.
//
// The text names each letter of the guess (as a capital, as the board draws it) with its
// result as the board shows it: "in place" (green), "in the word elsewhere" (yellow) or "not
// in the word" (white). The guess that puts every letter in place ends the round ("Solved in
// 3 guesses"), and so does the sixth row without one ("Six guesses used: the word was
// CRANE"): the secret word is told then and never before. Guesses after a solved round are
// told letter by letter only. The text is written into a buffer of its own; nothing is
// allocated.
#pragma once

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int announcementSize = 256; // characters of the announcement buffer, NUL included

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern char announcement[announcementSize]; // the text of the last announcement

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Writes the announcement of the guess committed to board row boardRow (1 to 6) and announces it.
void announceGuess(int boardRow);

} // namespace molvek
