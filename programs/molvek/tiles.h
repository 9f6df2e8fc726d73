// molvek tiles: the tile code with its colour bands, and the letter-tile renderer drawMap.
//
// A tile code holds a letter (1 to 26, a to z; 0 is no letter) and, through a band offset,
// what scoring found out about it: +26 present, +52 placed, +78 a found keyboard key.
#pragma once

namespace molvek {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int plainTop = 26;      // codes up to this one are plain (white), negatives included
constexpr int presentOffset = 26; // 27 to 52: present (yellow)
constexpr int placedOffset = 52;  // 53 to 78: placed (green)
constexpr int foundOffset = 78;   // 79 and above: found keyboard key (orange)

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern int mapScale; // edge of one tile in pixels, 64 at start

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The band offset of code: 0, 26, 52 or 78; code minus it is the letter when 1 to 26.
int tileOffset(int code);

// Draws a columns x rows map of tile codes from (0, top), column by column, tiles of mapScale.
void drawMap(const int* map, int columns, int rows, int top);

} // namespace molvek
