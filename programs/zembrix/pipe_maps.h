// zembrix pipe maps: the one-column tile maps of the pipes and the player's one-cell map.
//
// Every pipe cell holds 1, which the toolkit's grid renderer draws as a white cell; drawn with
// 64-pixel cells, a column of n cells is a white pipe 64 pixels wide and 64 n pixels tall. The
// player's single cell holds 3, on which the grid renderer stamps the sprite image.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int pipeCellSize = 64; // pixels per pipe cell, and the player's cell edge

constexpr int pipeMapXSRows = 2; // 128 pixels tall
constexpr int pipeMapSRows = 3;  // 192 pixels tall
constexpr int pipeMapMRows = 4;  // 256 pixels tall
constexpr int pipeMapLRows = 5;  // 320 pixels tall

extern const int pipeMapXS[pipeMapXSRows];
extern const int pipeMapS[pipeMapSRows];
extern const int pipeMapM[pipeMapMRows];
extern const int pipeMapL[pipeMapLRows];

extern const int playerObject[1]; // one cell of value 3: a black cell with the sprite on it

} // namespace zembrix
