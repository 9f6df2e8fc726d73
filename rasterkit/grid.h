// rasterkit grid: tile maps drawn as square white and black cells, shifted by the view pan.
//
// A tile map is columns x rows integers, row-major, top row first. A cell of exactly 1 is a
// white quad, any other value a black one; a cell of exactly 3 also gets a 64 x 64 image
// stamped at its corner. The pan keys w, a, s, d move the view offset by 2 pixels per frame
// and r resets it.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int stampSize = 64;   // edge of the image stamped on cells of value 3
constexpr float panStep = 2.0f; // pixels the view moves per frame while a pan key is held

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern float panX; // view offset to the right, pixels
extern float panY; // view offset downwards, pixels

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws map column by column, each cell a quad inset by inset pixels, shifted by panX, panY.
void drawMap(const int* map, int cellSize, int originX, int originY, int columns, int rows,
             int inset, const int* image);

// Moves panX and panY from the held pan keys w, a, s, d; r puts both back to 0.
void updatePan();

} // namespace rasterkit
