// korvamin demo: the toolkit's demonstration screen, two panels, captions, banner and logo.
#pragma once

#include "rasterkit/panel.h"

namespace korvamin {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern rasterkit::rectObject buttonBox;      // the left panel
extern rasterkit::rectObject inputStatusBox; // the right panel

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets the window's clear colour and its pixel projection (window.h).
void init();

// Draws one frame of the demo screen and asks for the next.
void display();

} // namespace korvamin
