// zembrix settings: the course scroll offset, which the course, the player and the frame all
// read.
//
// Every position in the game is in window pixels (window.h), y downwards. The scroll offset is
// the frame's: it starts at 10 and the frame lowers it by 3 each frame while the player is
// alive; the player's collision test reads it to place the pipe boxes.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern float pipePan; // course scroll offset: pair i stands at pipeX[i] + pipePan

} // namespace zembrix
