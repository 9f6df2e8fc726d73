// rasterkit web keys: native GLUT's key codes for every key of the key table, in the browser.
#include "rasterkit/web/keys.h"

#include "rasterkit/keys.h"

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Runs before main: the listeners look up the callbacks at each event, so they may come first.
__attribute__((constructor)) static void installKeys() {
    rasterkitWebKeys(rasterkit::keyCodes, rasterkit::keyCount);
}
