// rasterkit: the whole toolkit in one header.
//
// It includes every public module, one line each below. It declares no GL, GLU or GLUT
// function: a program includes <GL/glut.h> itself for the main loop, clearing and buffer swaps.
#pragma once

//----------------------------------------------------------------------------------
// Modules
//----------------------------------------------------------------------------------

#include "rasterkit/announce.h"     // announce, the status line of the program's page
#include "rasterkit/arith.h"        // wrapping sums and products, saturating float truncation
#include "rasterkit/font.h"         // the toolkit font's glyph tables and fontGlyph
#include "rasterkit/glyph.h"        // render8Bit, renderString and the glyph cell size tileScale
#include "rasterkit/grid.h"         // drawMap, updatePan and the view offset panX, panY
#include "rasterkit/heap.h"         // keepFreedBlocks and its allocator thresholds
#include "rasterkit/image.h"        // renderTexture
#include "rasterkit/keys.h"         // Keys, the key names, the press record and the callbacks
#include "rasterkit/panel.h"        // drawRect, rectObject, updateRectObject and drawStatusBar
#include "rasterkit/quad.h"         // drawQuad
#include "rasterkit/startup.h"      // openWindow, setupView and registerCallbacks
#include "rasterkit/window_class.h" // windowClassNames and nameWindowClass
#include "rasterkit/window_hints.h" // WindowIcon and hintWindow
