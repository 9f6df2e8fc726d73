// Puts the toolkit's globals back to their start values, so every test starts as a process
// does: no key held or pressed, glyph cells of 8 pixels, no view offset.
#pragma once

#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/keys.h"

#include <algorithm>
#include <iterator>

inline void resetToolkitState() {
    std::fill(std::begin(rasterkit::Keys), std::end(rasterkit::Keys), 0);
    rasterkit::pendingPressCount = 0;
    rasterkit::framePressCount = 0;
    rasterkit::tileScale = 8;
    rasterkit::panX = 0.0f;
    rasterkit::panY = 0.0f;
}
