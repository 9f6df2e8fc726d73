// zembrix settings: the window size and the course scroll offset, which the course, the player
// and the frame all read.
//
// The window is 800 x 600 pixels and every position in the game is in its pixels, y downwards.
// The scroll offset is the frame's: it starts at 10 and the frame lowers it by 3 each frame
// while the player is alive; the player's collision test reads it to place the pipe boxes.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int windowWidth = 800;  // window width in pixels
constexpr int windowHeight = 600; // window height in pixels

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern float pipePan; // course scroll offset: pair i stands at pipeX[i] + pipePan

} // namespace zembrix
