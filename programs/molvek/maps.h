// molvek maps: the title, the three on-screen keyboard rows, the board and the typed row.
//
// Every map is row-major tile codes (see tiles.h); the cell in column c and row r is element
// r x columns + c. The three keyboard rows hold each letter exactly once; they are drawn one
// row of kbScale-pixel keys each at the tops below, which the browser build's page also reads
// to know which key a tap lands on (keyboard_layout.cpp).
#pragma once

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int titleColumns = 6;
constexpr int kbColumns1 = 10;
constexpr int kbColumns2 = 9;
constexpr int kbColumns3 = 7;
constexpr int kbScale = 36; // edge in window pixels of a keyboard key; each row starts at x = 0
constexpr int kbTop1 = 500; // top edge in window pixels of the first keyboard row
constexpr int kbTop2 = 536; // top edge of the second row
constexpr int kbTop3 = 572; // top edge of the third row
constexpr int boardColumns = 5;
constexpr int boardRows = 6;
constexpr int boardCells = boardColumns * boardRows;

extern const int titleMap[titleColumns]; // M O L V E K

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int kbMap1[kbColumns1];    // q w e r t y u i o p; found keys raised by scoring
extern int kbMap2[kbColumns2];    // a s d f g h j k l
extern int kbMap3[kbColumns3];    // z x c v b n m
extern int mainMap[boardCells];   // the board: six committed guesses of five, all 0 at start
extern int tempMap[boardColumns]; // the row being typed, all 0 at start

} // namespace molvek
