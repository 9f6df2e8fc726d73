// rasterkit keys: the table of held keys, fed by the two GLUT keyboard callbacks.
//
// A flag is 1 from a press of its character until the next release of that character, 0
// otherwise. The table reports that a key is held, not that it was just pressed.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int keyCount = 28;    // flags in Keys: the 26 letters, backspace and enter
constexpr int letterCount = 26; // Keys[0] is a, Keys[25] is z

// Indices into Keys of the keys that programs read by name.
constexpr int keyA = 0;
constexpr int keyD = 3;
constexpr int keyR = 17;
constexpr int keyS = 18;
constexpr int keyW = 22;
constexpr int keyZ = 25;
constexpr int keyBackspace = 26;
constexpr int keyEnter = 27;

// Character code that GLUT reports for the key of each flag, in flag order.
extern const unsigned char keyCodes[keyCount];

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int Keys[keyCount]; // 1 while the key is held, 0 otherwise

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// GLUT keyboard callback: sets the flag of key, if it has one, and requests a redraw.
void ButtonsDown(unsigned char key, int x, int y);

// GLUT keyboard-up callback: clears the flag of key, if it has one, and requests a redraw.
void ButtonsUp(unsigned char key, int x, int y);

} // namespace rasterkit
