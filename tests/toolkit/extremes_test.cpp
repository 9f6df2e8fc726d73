// Extreme arguments: every operation has a defined result for any int. Coordinate sums and
// products wrap around modulo 2^32, a float corner beyond the int range saturates (NaN gives
// 0), and the value bar takes its differences exactly in 64 bits. These tests also run in the
// UBSan build of the suite, where any undefined operation aborts.
#include "gl_recorder.h"
#include "primitive_match.h"
#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/image.h"
#include "rasterkit/panel.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

using glrec::Primitive;
using glrec::rectQuad;
using glrec::rgb;
using glrec::ub;

namespace {

// Equality compares the kind of colour call as well as the values, so text (glColor3ub with bytes
// of 1) never equals white (glColor3f with 1.0), although both hold 1, 1, 1.
const glrec::Colour black = rgb(0, 0, 0);
const glrec::Colour white = rgb(1, 1, 1);
const glrec::Colour text = ub(1, 1, 1);

// v reduced modulo 2^32 into the int range: the wrap-around result of an int sum or product.
int wrap(std::int64_t v) {
    // The unsigned conversions keep the low 32 bits without overflowing: INT_MAX + 1 is
    // 2147483648, whose bits read back as INT_MIN. The sum passed in must already be formed in 64
    // bits, or the test itself would overflow.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

class ExtremesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        resetToolkitState();
    }
    // The tests write tileScale, panX and panY, which are process-wide, so they are put back for
    // whichever test runs next in the same executable.
    void TearDown() override {
        resetToolkitState();
    }
};

TEST_F(ExtremesTest, GlyphCellsWrapAround) {
    int glyph[49] = {};
    glyph[0] = 1;         // row 0, column 0
    glyph[3 * 7 + 5] = 1; // row 3, column 5
    glyph[6 * 7 + 6] = 1; // row 6, column 6
    const struct {
        int x, y, scale;
    } cases[] = {{INT_MAX, INT_MIN, INT_MAX},
                 {INT_MIN, INT_MAX, INT_MIN},
                 {0, 0, INT_MAX},
                 {INT_MAX, INT_MAX, 1},
                 {-5, 5, -3}};
    for (const auto& c : cases) {
        glrec::reset();
        rasterkit::tileScale = c.scale;
        rasterkit::render8Bit(glyph, c.x, c.y);
        std::vector<Primitive> expected;
        struct Cell {
            int row, column;
        };
        // Listed by ascending row, because sameDrawing compares primitives position by position
        // and a different order would fail.
        const Cell lit[] = {{0, 0}, {3, 5}, {6, 6}};
        for (const auto& cell : lit) {
            // Widened before multiplying, so only wrap() reduces the result. With x and scale both
            // INT_MAX, column 6 starts at 7 * INT_MAX, which wraps to 2147483641, and ends at 8 *
            // INT_MAX, which wraps to -8.
            const std::int64_t left = std::int64_t{c.x} + std::int64_t{cell.column} * c.scale;
            const std::int64_t top = std::int64_t{c.y} + std::int64_t{cell.row} * c.scale;
            expected.push_back(
                rectQuad(text, wrap(left), wrap(top), wrap(left + c.scale), wrap(top + c.scale)));
        }
        EXPECT_TRUE(glrec::drew(expected)) << c.x << ", " << c.y << " scale " << c.scale;
    }
    // The plain case spelled out: a cell at INT_MAX ends at INT_MIN.
    glrec::reset();
    rasterkit::tileScale = 1;
    rasterkit::render8Bit(glyph, INT_MAX, 0);
    EXPECT_EQ(glrec::primitives().at(0), rectQuad(text, INT_MAX, 0, INT_MIN, 1));
}

TEST_F(ExtremesTest, TextPenWrapsAroundAndTileScaleComesBack) {
    rasterkit::tileScale = 8;
    for (int cellSize : {INT_MAX, INT_MIN, -1}) {
        glrec::reset();
        // Cell size INT_MAX puts the first quad at x = -2 and the second letter's at 18 * INT_MAX,
        // which wraps to -18. With INT_MIN, sixteen cells are a multiple of 2^32, so both letters
        // start at -1.
        rasterkit::renderString(INT_MAX, INT_MIN, cellSize, "I I");
        EXPECT_EQ(rasterkit::tileScale, 8);
        const auto drawn = glrec::primitives();
        ASSERT_EQ(drawn.size() % 2, 0u);
        // The first quad of each I is row 0, column 1; the second I is two advances on.
        const std::int64_t secondPen = std::int64_t{INT_MAX} + std::int64_t{16} * cellSize;
        const auto& firstOfSecond = drawn[drawn.size() / 2];
        EXPECT_EQ(drawn[0].vertices[0][0], wrap(std::int64_t{INT_MAX} + cellSize));
        EXPECT_EQ(firstOfSecond.vertices[0][0], wrap(secondPen + cellSize)) << cellSize;
        EXPECT_EQ(firstOfSecond.vertices[0][1], INT_MIN);
    }
}

TEST_F(ExtremesTest, ImagePixelsWrapAround) {
    // Four RGB pixels in row order, each with its own value, so a pixel that lands in the wrong
    // place shows up as a colour mismatch.
    const int image[12] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    rasterkit::renderTexture(image, INT_MAX, INT_MAX, 2, 2);
    EXPECT_TRUE(glrec::drew({glrec::point(ub(1, 1, 1), INT_MAX, INT_MAX),
                             glrec::point(ub(2, 2, 2), INT_MIN, INT_MAX),
                             glrec::point(ub(3, 3, 3), INT_MAX, INT_MIN),
                             glrec::point(ub(4, 4, 4), INT_MIN, INT_MIN)}));
}

TEST_F(ExtremesTest, RectangleCornersWrapAround) {
    // The border moves every corner inwards: left is x + border, right is x + width - border. In
    // these cases a positive border gives a black outer quad and a white inset one, while a zero
    // or negative border gives a single black quad with its corners moved. For border INT_MIN the
    // right edge is 10 + 2^31, which wraps to -2147483638.
    const struct {
        int x, y, width, height, border;
        std::vector<Primitive> expected;
    } cases[] = {
        {INT_MAX,
         INT_MAX,
         1,
         1,
         1,
         {rectQuad(black, INT_MAX, INT_MAX, INT_MIN, INT_MIN),
          rectQuad(white, INT_MIN, INT_MIN, INT_MAX, INT_MAX)}},
        {0,
         0,
         10,
         10,
         INT_MAX,
         {rectQuad(black, 0, 0, 10, 10),
          rectQuad(white, INT_MAX, INT_MAX, wrap(10 - std::int64_t{INT_MAX}),
                   wrap(10 - std::int64_t{INT_MAX}))}},
        {0,
         0,
         10,
         10,
         INT_MIN,
         {rectQuad(black, INT_MIN, INT_MIN, wrap(10 + 2147483648LL), wrap(10 + 2147483648LL))}},
        {INT_MIN, INT_MIN, INT_MIN, INT_MAX, 0, {rectQuad(black, INT_MIN, INT_MIN, 0, -1)}},
    };
    for (const auto& c : cases) {
        glrec::reset();
        rasterkit::drawRect(c.x, c.y, c.width, c.height, c.border);
        EXPECT_TRUE(glrec::drew(c.expected))
            << c.x << ", " << c.y << ", " << c.width << " x " << c.height << " border " << c.border;
        glrec::reset();
        // The same rectangle drawn through the panel path must give the same primitives, so both
        // entry points share one expected list.
        rasterkit::updateRectObject({c.x, c.y, c.width, c.height, c.border, 1});
        EXPECT_TRUE(glrec::drew(c.expected)) << "as a panel";
    }
}

TEST_F(ExtremesTest, ValueBarTakesRangesWiderThanAnInt) {
    const struct {
        int x, width, value, minValue, maxValue;
        // Expected width of the filled part, signed like width: a full bar of width -7 fills -7.
        // An empty or reversed range fills 0.
        int filled;
    } cases[] = {
        {0, 100, INT_MAX, INT_MIN, INT_MAX, 100},
        {0, 100, 0, INT_MIN, INT_MAX, 50},
        {0, 100, INT_MIN, INT_MIN, INT_MAX, 0},
        {0, 100, -1, INT_MIN, INT_MAX, 50},         // 49.99999998 rounds to 50 first
        {0, 100, INT_MAX, INT_MAX, INT_MAX, 0},     // empty range
        {0, 100, INT_MIN, INT_MIN, INT_MIN, 0},     // empty range
        {0, 100, 0, INT_MAX, INT_MIN, 0},           // max below min
        {0, INT_MAX, INT_MAX, 0, INT_MAX, INT_MAX}, // 2^31 after rounding: saturates
        {0, INT_MIN, 1, 0, 1, INT_MIN},
        {INT_MAX, INT_MAX, 1, 0, 1, INT_MAX},
        {INT_MIN, -7, 3, 0, 3, -7},
    };
    for (const auto& c : cases) {
        glrec::reset();
        rasterkit::drawStatusBar(c.x, 0, c.width, 10, c.value, c.minValue, c.maxValue, 'h');
        const int barRight = wrap(std::int64_t{c.x} + c.width);
        const int fillRight = wrap(std::int64_t{c.x} + c.filled);
        // The background, the filled part and a white inset one pixel inside the fill are all
        // expected even when nothing is filled. At x = 0 with a fill of 0, the white quad runs
        // from 1 to -1, crossed over.
        EXPECT_TRUE(glrec::drew({rectQuad(black, c.x, 0, barRight, 10),
                                 rectQuad(black, c.x, 0, fillRight, 10),
                                 rectQuad(white, wrap(std::int64_t{c.x} + 1), 1,
                                          wrap(std::int64_t{fillRight} - 1), 9)}))
            << "value " << c.value << " in " << c.minValue << ".." << c.maxValue << ", width "
            << c.width << " at " << c.x;
    }
}

TEST_F(ExtremesTest, GridCornersWrapAndSaturate) {
    const int map[4] = {1, 1, 1, 1};
    // Cell (0, 0) at INT_MAX: the float corner is 2^31, which saturates to INT_MAX; its far
    // edge INT_MAX + INT_MAX wraps to -2, and so does the corner of cell (1, 0).
    rasterkit::drawMap(map, INT_MAX, INT_MAX, 0, 2, 1, 0, nullptr);
    EXPECT_TRUE(glrec::drew(
        {rectQuad(white, INT_MAX, 0, -2, INT_MAX), rectQuad(white, -2, 0, INT_MAX - 2, INT_MAX)}));

    // An inset beyond the cell size crosses over, wrapping as it goes.
    glrec::reset();
    rasterkit::drawMap(map, 10, 0, 0, 1, 1, INT_MIN, nullptr);
    EXPECT_TRUE(glrec::drew(
        {rectQuad(white, INT_MIN, INT_MIN, wrap(10 + 2147483648LL), wrap(10 + 2147483648LL))}));

    const float inf = std::numeric_limits<float>::infinity();
    // Each case adds pan to origin on both axes, so one corner value serves for x and y. The last
    // two finite pans push an origin already at the limit further out, and it must stay there
    // instead of wrapping.
    const struct {
        int origin;
        float pan;
        int corner;
    } cases[] = {{0, 1e30f, INT_MAX},
                 {0, -1e30f, INT_MIN},
                 {0, inf, INT_MAX},
                 {0, -inf, INT_MIN},
                 {INT_MIN, -2.0f, INT_MIN},
                 {INT_MAX, 2.0f, INT_MAX},
                 {0, std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        glrec::reset();
        rasterkit::panX = c.pan;
        rasterkit::panY = c.pan;
        rasterkit::drawMap(map, 1, c.origin, c.origin, 1, 1, 0, nullptr);
        // Only the float corner saturates; the far edge is an int sum on top of it and wraps. A
        // corner held at INT_MAX therefore has its far edge at INT_MIN.
        const int far = wrap(std::int64_t{c.corner} + 1);
        EXPECT_TRUE(glrec::drew({rectQuad(white, c.corner, c.corner, far, far)}))
            << c.origin << " + " << c.pan;
    }
}

TEST_F(ExtremesTest, StampAtTheEdgeOfTheRangeWrapsAround) {
    std::vector<int> image(64 * 64 * 3, 5);
    const int map[1] = {3};
    rasterkit::drawMap(map, 64, INT_MAX, INT_MIN, 1, 1, 0, image.data());
    const auto drawn = glrec::primitives();
    // One black quad for the cell, then one point per image pixel: 4097 primitives. This is an
    // ASSERT because the indexing below relies on the size.
    ASSERT_EQ(drawn.size(), 1u + 64 * 64);
    // The right edge is INT_MAX + 64, which wraps to INT_MIN + 63. The y coordinates start at
    // INT_MIN and grow, so they stay in range.
    EXPECT_EQ(drawn[0], rectQuad(black, INT_MAX, INT_MIN, wrap(INT_MAX + 64LL), INT_MIN + 64));
    EXPECT_EQ(drawn[1], glrec::point(ub(5, 5, 5), INT_MAX, INT_MIN));
    // The second point is one column to the right, where x has already wrapped, which also shows
    // that points run along a row first.
    EXPECT_EQ(drawn[2], glrec::point(ub(5, 5, 5), INT_MIN, INT_MIN));
    EXPECT_EQ(drawn.back(), glrec::point(ub(5, 5, 5), wrap(INT_MAX + 63LL), INT_MIN + 63));
}

} // namespace
