// molvek letter font: the word game's own 26 glyphs, drawn on its letter tiles.
//
// Each table is a 7 x 7 glyph of 49 integers, row-major, top row first; 1 is lit. The letters
// look like capitals. The tables (letter_font.cpp) are generated from tools/fonts/letters.txt:
//   python3 tools/gen_font.py tools/fonts/letters.txt programs/molvek/letter_font.cpp
//       --include programs/molvek/letter_font.h --namespace molvek::letterFont --index letter
// The namespace of their own keeps their one-letter names apart from the rest of the game.
#pragma once

namespace molvek::letterFont {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int letterGlyphCount = 26;

extern const int a[49], b[49], c[49], d[49], e[49], f[49], g[49], h[49], i[49];
extern const int j[49], k[49], l[49], m[49], n[49], o[49], p[49], q[49], r[49];
extern const int s[49], t[49], u[49], v[49], w[49];
extern const int x1[49]; // x
extern const int ay[49]; // y
extern const int z[49];

extern const int letterCodes[letterGlyphCount];         // tile code of each glyph: 1 to 26
extern const int* const letterGlyphs[letterGlyphCount]; // the glyph tables, a to z

} // namespace molvek::letterFont
