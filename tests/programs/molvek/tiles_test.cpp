// The letter-tile renderer: tile colours by band, the inset quad, and the glyph at the corner.
#include "molvek_support.h"
#include "programs/molvek/letter_font.h"
#include "programs/molvek/tiles.h"
#include "rasterkit/glyph.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace molvek;

using glrec::Primitive;
using molvektest::glyphQuads;

namespace {

const glrec::Colour white = glrec::rgb(1.0f, 1.0f, 1.0f);
const glrec::Colour yellow = glrec::rgb(1.0f, 1.0f, 0.0f);
const glrec::Colour green = glrec::rgb(0.2f, 1.0f, 0.0f);
const glrec::Colour orange = glrec::rgb(1.0f, 0.5f, 0.0f);

// The inset quad of the tile with top-left corner (x0, y0) and edge scale.
Primitive tileQuad(glrec::Colour colour, int x0, int y0, int scale) {
    // The quad keeps one pixel clear on each side and goes top-left, bottom-left, bottom-right,
    // top-right. For (0, 50) and scale 64 the corners are (1, 51), (1, 113), (63, 113) and (63,
    // 51).
    return glrec::quad(colour, x0 + 1, y0 + 1, x0 + 1, y0 + scale - 1, x0 + scale - 1,
                       y0 + scale - 1, x0 + scale - 1, y0 + 1);
}

class TilesTest : public ::testing::Test {
  protected:
    // The reset also restores both scales, tiles of 64 and glyph cells of 8, which the tests that
    // set no scale depend on.
    void SetUp() override {
        molvektest::resetGame();
    }
};

TEST_F(TilesTest, EachCodeDrawsItsBandColourAndTheLetterAfterTheOffset) {
    // Codes run in bands of 26: white from 1, yellow from 27, green from 53, orange from 79 to
    // 104. The letter is (code - 1) % 26 + 1, so 40 gives 39 % 26 + 1 = 14 and 90 gives 89 % 26 +
    // 1 = 12. Codes below 1 stay white and codes above 104 stay orange, both without a letter; the
    // INT_MIN and INT_MAX rows check that the extremes follow the same rule.
    const struct {
        int code;
        glrec::Colour colour;
        int letter; // 0: no letter
    } cases[] = {
        {0, white, 0},       {1, white, 1},        {26, white, 26},  {27, yellow, 1},
        {52, yellow, 26},    {53, green, 1},       {78, green, 26},  {79, orange, 1},
        {104, orange, 26},   {105, orange, 0},     {-1, white, 0},   {-27, white, 0},
        {INT_MIN, white, 0}, {INT_MAX, orange, 0}, {40, yellow, 14}, {90, orange, 12},
    };
    for (const auto& c : cases) {
        glrec::reset();
        const int map[1] = {c.code};
        drawMap(map, 1, 1, 50);
        std::vector<Primitive> expected = {tileQuad(c.colour, 0, 50, 64)};
        if (c.letter != 0) {
            const auto glyph = glyphQuads(c.letter, 0, 50, 8);
            expected.insert(expected.end(), glyph.begin(), glyph.end());
        }
        EXPECT_EQ(glrec::primitives(), expected) << "code " << c.code;
        // The colour must be set exactly once for the tile's quad, which the comparison of
        // primitives above is not relied on to show.
        EXPECT_EQ(glrec::primitives().front().colourCalls, 1) << "code " << c.code;
        EXPECT_TRUE(glrec::errors.empty());
    }
}

TEST_F(TilesTest, PlacedGreenIsTheSinglePrecisionPointTwo) {
    const int map[1] = {53};
    drawMap(map, 1, 1, 0);
    // The comparison is exact on purpose: 0.2 has no exact binary form, so the double 0.2 would
    // not equal 0.2f.
    EXPECT_EQ(glrec::primitives().front().colour.value[0], 0.2f);
    static_assert(0.2f == 0x1.99999ap-3f, "0.2f has the bit pattern 3E4CCCCD");
}

TEST_F(TilesTest, GridIsDrawnColumnByColumnFromTheLeftEdgeWithItsOwnScales) {
    // Two columns, two rows: codes a b / c d, drawn a, c, b, d.
    const int map[4] = {1, 2, 3, 4};
    mapScale = 36;
    rasterkit::tileScale = 4;
    drawMap(map, 2, 2, 500);
    std::vector<Primitive> expected;
    // The map is stored row by row, so column 0 holds indices 0 and 2, which are codes 1 and 3.
    // The second row starts at 500 + 36 = 536.
    const struct {
        int letter, x0, y0;
    } order[] = {{1, 0, 500}, {3, 0, 536}, {2, 36, 500}, {4, 36, 536}};
    for (const auto& t : order) {
        expected.push_back(tileQuad(white, t.x0, t.y0, 36));
        const auto glyph = glyphQuads(t.letter, t.x0, t.y0, 4);
        expected.insert(expected.end(), glyph.begin(), glyph.end());
    }
    EXPECT_EQ(glrec::primitives(), expected);
    EXPECT_EQ(mapScale, 36) << "drawMap changes no scale";
    EXPECT_EQ(rasterkit::tileScale, 4) << "drawMap changes no scale";
}

TEST_F(TilesTest, AnEmptyGridDrawsNothing) {
    const int map[1] = {1};
    // Once with no columns and once with no rows. The record is not cleared in between, so the
    // check on calls covers both and also rules out a stray colour call.
    drawMap(map, 0, 1, 0);
    drawMap(map, 1, 0, 0);
    EXPECT_TRUE(glrec::calls.empty());
}

TEST_F(TilesTest, EveryLetterTileShowsItsOwnGlyph) {
    // All 26 letters in one row: the generated tables against the font as written out.
    int map[26];
    for (int k = 0; k < 26; k++) {
        map[k] = k + 1;
        EXPECT_EQ(letterFont::letterCodes[k], k + 1);
    }
    mapScale = 64;
    rasterkit::tileScale = 8;
    drawMap(map, 26, 1, 0);
    std::vector<Primitive> expected;
    // Tile k starts at x = 64 * k, and its glyph follows its quad at once, so the last tile begins
    // at 64 * 25 = 1600.
    for (int k = 0; k < 26; k++) {
        expected.push_back(tileQuad(white, 64 * k, 0, 64));
        const auto glyph = glyphQuads(k + 1, 64 * k, 0, 8);
        expected.insert(expected.end(), glyph.begin(), glyph.end());
    }
    EXPECT_EQ(glrec::primitives(), expected);
    EXPECT_EQ(letterFont::letterGlyphs[23], letterFont::x1);
    EXPECT_EQ(letterFont::letterGlyphs[24], letterFont::ay);
}

} // namespace
