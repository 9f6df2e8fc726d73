// rasterkit web keys: native GLUT's key codes for every key of the key table, in the browser.
//
// Linked into the browser build beside the WebGL layer. At start-up it adds the listeners that
// hand backspace to the registered keyboard and keyboard-up callbacks with code 8, which
// Emscripten's GLUT leaves out; nothing else of its key handling changes.
#pragma once

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Adds the backspace listeners for press and release to the page's window (glut_keys.js).
extern "C" void rasterkitWebKeys();
