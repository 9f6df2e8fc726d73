// rasterkit quad: the one filled rectangle primitive every drawing operation is made of.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws one GL_QUADS quad through (left, top), (left, bottom), (right, bottom), (right, top).
void drawQuad(int left, int top, int right, int bottom);

} // namespace rasterkit
