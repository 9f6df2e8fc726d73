// korvamin demo: the toolkit's demonstration screen, two panels, captions, banner and logo.
#pragma once

#include "rasterkit/panel.h"

namespace korvamin {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern rasterkit::rectObject buttonBox;      // the left panel
extern rasterkit::rectObject inputStatusBox; // the right panel

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets the white clear colour and the 800 x 600 pixel projection.
void init();

// Draws one frame of the demo screen and asks for the next.
void display();

} // namespace korvamin
