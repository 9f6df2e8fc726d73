// rasterkit web keys: native GLUT's key codes for every key of the key table, in the browser.
//
// Linked into the browser build beside the WebGL layer. At start-up, before GLUT's own, it adds
// the key listeners of glut_keys.js: backspace for the registered keyboard and keyboard-up
// callbacks with code 8, which Emscripten's GLUT leaves out; the keys for the program only
// while its canvas (or nothing) has the focus; Tab left to the browser; no page scrolling by
// keys; every held key released when the page loses the focus; and the page's entry points for
// keys from touch and mouse (Module.rasterkitKeyDown, Module.rasterkitKeyUp), with the names of
// the toolkit's key table for the page's buttons (Module.rasterkitKeyCode).
#pragma once

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Adds the key listeners to the page's window and the key entry points to Module (glut_keys.js),
// which name the keys of the table of `count` character codes at `codes`.
extern "C" void rasterkitWebKeys(const unsigned char* codes, int count);
