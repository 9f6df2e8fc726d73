// rasterkit webgl: the GL and GLU entry points of the toolkit's table, on WebGL in the browser.
//
// The browser build links this layer in place of the real GL stack; Emscripten's GLUT still
// provides the window, the keys and the frame loop. Each entry point keeps immediate mode's
// meaning: quads and points are appended to one vertex buffer in call order, as two triangles
// each, and the buffer is drawn at glutSwapBuffers (or earlier when it is full, or when the
// projection changes), so that later drawing still covers earlier drawing. A quad fills the
// pixels x0..x1-1, y0..y1-1; a point of size s is an s x s square placed where the native
// stack puts it (a size-1 point at vertex (x, y) on pixel (x, y - 1)). Float colours go to the
// nearest byte, byte colours are kept exactly.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int webVertexCapacity = 1 << 18; // vertices the frame buffer holds before a flush

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int webFrames;          // frames swapped since the start
extern int webDrawCalls;       // WebGL draw calls issued since the start
extern double webFrameMsTotal; // milliseconds from each frame's first call to its swap, summed

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Draws the primitives appended since the last flush and empties the buffer.
void webFlush();

} // namespace rasterkit
