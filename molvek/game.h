// molvek: the five-letter word game.
#pragma once

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int windowWidth = 400;
constexpr int windowHeight = 600;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets the light grey clear colour and the 400 x 600 pixel projection.
void init();

// Draws one frame of the word game.
void display();
