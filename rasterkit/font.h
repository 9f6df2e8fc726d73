// rasterkit font: the toolkit's 42 glyphs (digits, at sign, capitals, lower-case a to e).
//
// Each table is a 7 x 7 glyph of 49 integers, row-major, top row first; 1 is lit. The tables
// are generated from tools/fonts/toolkit.txt by tools/gen_font.py.
#pragma once

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int fontGlyphCount = 42;

extern const int zero[49], one[49], two[49], three[49], four[49];
extern const int five[49], six[49], seven[49], eight[49], nine[49];
extern const int address[49]; // the at sign
extern const int uA[49], uB[49], uC[49], uD[49], uE[49], uF[49], uG[49], uH[49], uI[49];
extern const int uJ[49], uK[49], uL[49], uM[49], uN[49], uO[49], uP[49], uQ[49], uR[49];
extern const int uS[49], uT[49], uU[49], uV[49], uW[49], uX[49], uY[49], uZ[49];
extern const int lA[49], lB[49], lC[49], lD[49], lE[49];

extern const int fontCodes[fontGlyphCount];         // character code of each glyph
extern const int* const fontGlyphs[fontGlyphCount]; // the glyph tables, in the order of fontCodes

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The toolkit glyph of character c, or nullptr when the font has none.
const int* fontGlyph(unsigned char c);

} // namespace rasterkit
