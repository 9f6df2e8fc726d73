// rasterkit keys: the table of held keys and the record of presses, fed by the two GLUT
// keyboard callbacks.
//
// A flag is 1 from a press of its character until the next release of that character, 0
// otherwise: the table reports that a key is held. Each press of a key of the table is also
// recorded, in the order the presses come; a program that acts once per press takes the
// presses at the start of each frame (takeKeyPresses) and reads that frame's record
// (framePresses, keyPressed). A press that the system's auto-repeat delivers is a press too.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int keyCount = 28;    // flags in Keys: the 26 letters, backspace and enter
constexpr int letterCount = 26; // Keys[0] is a, Keys[25] is z
constexpr int pressLimit = 32;  // presses a record holds; later ones before a frame are dropped

// The index into Keys of each key of the table, by name.
constexpr int keyA = 0;
constexpr int keyB = 1;
constexpr int keyC = 2;
constexpr int keyD = 3;
constexpr int keyE = 4;
constexpr int keyF = 5;
constexpr int keyG = 6;
constexpr int keyH = 7;
constexpr int keyI = 8;
constexpr int keyJ = 9;
constexpr int keyK = 10;
constexpr int keyL = 11;
constexpr int keyM = 12;
constexpr int keyN = 13;
constexpr int keyO = 14;
constexpr int keyP = 15;
constexpr int keyQ = 16;
constexpr int keyR = 17;
constexpr int keyS = 18;
constexpr int keyT = 19;
constexpr int keyU = 20;
constexpr int keyV = 21;
constexpr int keyW = 22;
constexpr int keyX = 23;
constexpr int keyY = 24;
constexpr int keyZ = 25;
constexpr int keyBackspace = 26;
constexpr int keyEnter = 27;

// Character code that GLUT reports for the key of each flag, in flag order.
extern const unsigned char keyCodes[keyCount];

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int Keys[keyCount]; // 1 while the key is held, 0 otherwise

extern int pendingPresses[pressLimit]; // indices into Keys of the presses not yet taken, in order
extern int pendingPressCount;          // presses in pendingPresses
extern int framePresses[pressLimit];   // indices into Keys of the frame's presses, in order
extern int framePressCount;            // presses in framePresses

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// GLUT keyboard callback: sets the flag of key and records its press, if it has a flag, and
// requests a redraw.
void ButtonsDown(unsigned char key, int x, int y);

// GLUT keyboard-up callback: clears the flag of key, if it has one, and requests a redraw.
void ButtonsUp(unsigned char key, int x, int y);

// Starts a frame's record: the presses since the last call become framePresses, in order.
void takeKeyPresses();

// The number of presses of the key at index key in the frame's record, 0 when it has none.
int keyPressed(int key);

} // namespace rasterkit
