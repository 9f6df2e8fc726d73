// rasterkit web keys: native GLUT's key codes for every key of the key table, in the browser.
//
// Linked into the browser build beside the WebGL layer. At start-up, before GLUT's own, it adds
// the key listeners of glut_keys.js and the page's key entry points, which glut_keys.js lists:
// backspace, the focus rules, no scrolling by keys, held keys released with the focus, and the
// keys of touch and mouse.
#pragma once

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Adds the key listeners to the page's window and the key entry points to Module (glut_keys.js),
// which name the keys of the table of `count` character codes at `codes`.
extern "C" void rasterkitWebKeys(const unsigned char* codes, int count);
