// zembrix: the side-scrolling pipes game.
#pragma once

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets the dark grey clear colour and the 800 x 600 pixel projection.
void init();

// Draws one frame of the pipes game and asks for the next.
void display();
