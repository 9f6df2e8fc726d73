// The grid renderer and the view pan: cell order and colours, inset, the stamped image, the
// pan offset with its truncation, and the pan keys.
#include "gl_recorder.h"
#include "primitive_match.h"
#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/image.h"
#include "rasterkit/keys.h"
#include "rasterkit/panel.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using glrec::Primitive;
using glrec::rectQuad;
using glrec::rgb;
using rasterkit::drawMap;
using rasterkit::Keys;
using rasterkit::panX;
using rasterkit::panY;

namespace {

// Checks how drawMap turns a table of cell values into quads and stamped images, and how updatePan
// moves the offset panX, panY that drawMap adds to its origin. Expected drawings are lists of
// primitives in drawing order, built by small helpers and compared with the recorded GL calls. The
// key tests send presses through ButtonsDown, run updatePan once per frame, and then read the
// offset or draw with it. Offset and key flags are globals, so the fixture resets them around each
// test, and loops over pan cases set the offset again for each case.
const glrec::Colour black = rgb(0, 0, 0);
const glrec::Colour white = rgb(1, 1, 1);

// Each test starts with no key held and no offset, and leaves it so.
class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        clear();
    }
    void TearDown() override {
        clear();
    }
    static void clear() {
        resetToolkitState();
    }
};

// A 64 x 64 stamp whose pixel (r, c) is (r, c, 7).
std::vector<int> stampImage() {
    std::vector<int> image;
    for (int r = 0; r < 64; r++) {
        for (int c = 0; c < 64; c++) {
            // Row and column stay below 64, so no value is changed by the narrowing to a colour
            // byte, and no two pixels are alike, so swapped rows and columns or a shifted read
            // show up.
            image.insert(image.end(), {r, c, 7});
        }
    }
    return image;
}

// The points of stampImage() with its top-left pixel at (x, y).
std::vector<Primitive> stampPoints(int x, int y) {
    std::vector<Primitive> out;
    for (int r = 0; r < 64; r++) {
        for (int c = 0; c < 64; c++) {
            // The column moves x and the row moves y, while the colour names the row first.
            out.push_back(glrec::point(glrec::ub(r, c, 7), x + c, y + r));
        }
    }
    return out;
}

void append(std::vector<Primitive>& to, const std::vector<Primitive>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The drawing of the 3 x 2 map {1, 0, 1, 0, 3, 0}, cells of 10, at (dx, dy) with the stamp.
std::vector<Primitive> threeByTwo(int dx, int dy) {
    // The map is stored row by row, with row r, column c at r * 3 + c, but drawn column by column,
    // so its elements are visited in the order 0, 3, 1, 4, 2, 5. The 3 is element 4, which puts
    // the stamp at row 1, column 1.
    std::vector<Primitive> out = {
        rectQuad(white, dx + 0, dy + 0, dx + 10, dy + 10),
        rectQuad(black, dx + 0, dy + 10, dx + 10, dy + 20),
        rectQuad(black, dx + 10, dy + 0, dx + 20, dy + 10),
        rectQuad(black, dx + 10, dy + 10, dx + 20, dy + 20),
    };
    // The stamp is 64 pixels wide although the cells are 10, so it reaches over its neighbours.
    // Its place in the list matters: the black cell at (20, 10) lies within the stamp and is drawn
    // over it afterwards.
    append(out, stampPoints(dx + 10, dy + 10));
    out.push_back(rectQuad(white, dx + 20, dy + 0, dx + 30, dy + 10));
    out.push_back(rectQuad(black, dx + 20, dy + 10, dx + 30, dy + 20));
    return out;
}
const int threeByTwoMap[6] = {1, 0, 1, 0, 3, 0};

TEST_F(GridTest, OneColumnIsDrawnTopToBottom) {
    const int map[3] = {1, 1, 1};
    // After the map come cell size, origin x and y, columns, rows, inset and the stamp image.
    drawMap(map, 64, 100, 0, 1, 3, 0, nullptr);
    EXPECT_TRUE(glrec::drew({rectQuad(white, 100, 0, 164, 64), rectQuad(white, 100, 64, 164, 128),
                             rectQuad(white, 100, 128, 164, 192)}));
}

TEST_F(GridTest, ColumnByColumnWithTheStampAfterItsCell) {
    const auto image = stampImage();
    drawMap(threeByTwoMap, 10, 0, 0, 3, 2, 0, image.data());
    EXPECT_TRUE(glrec::drew(threeByTwo(0, 0)));
}

TEST_F(GridTest, OnlyOneIsWhiteAndOnlyThreeWithAnImageIsStamped) {
    const auto image = stampImage();
    const struct {
        int value;
        bool withImage;
        bool white, stamped;
    } cases[] = {{1, true, true, false},   {0, true, false, false},  {2, true, false, false},
                 {-1, true, false, false}, {4, true, false, false},  {3, false, false, false},
                 {3, true, false, true},   {-3, true, false, false}, {257, true, false, false}};
    for (const auto& c : cases) {
        glrec::reset();
        // A map of one cell is just the address of one int. 257 would pass for 1 if only its low
        // byte were compared, and a 3 without an image must fall back to a plain black cell.
        drawMap(&c.value, 16, 8, 4, 1, 1, 0, c.withImage ? image.data() : nullptr);
        std::vector<Primitive> expected = {rectQuad(c.white ? white : black, 8, 4, 24, 20)};
        if (c.stamped) {
            append(expected, stampPoints(8, 4));
        }
        EXPECT_TRUE(glrec::drew(expected))
            << "value " << c.value << (c.withImage ? " with" : " without") << " image";
    }
}

TEST_F(GridTest, InsetShrinksTheQuadButNotTheStamp) {
    const auto image = stampImage();
    const int map[2] = {3, 1};
    // With cells of 64 and an inset of 4, the first quad runs from 4 to 60 and the second from 64
    // + 4 = 68 to 128 - 4 = 124. The stamp still starts at the cell's own corner (0, 0) and so
    // covers the margin too.
    drawMap(map, 64, 0, 0, 2, 1, 4, image.data());
    std::vector<Primitive> expected = {rectQuad(black, 4, 4, 60, 60)};
    append(expected, stampPoints(0, 0));
    expected.push_back(rectQuad(white, 68, 4, 124, 60));
    EXPECT_TRUE(glrec::drew(expected));
}

TEST_F(GridTest, NoColumnsOrNoRowsDrawNothing) {
    const int map[4] = {1, 1, 1, 1};
    const struct {
        int columns, rows;
    } cases[] = {{0, 2}, {2, 0}, {-1, 2}, {2, -1}, {-2, -2}, {0, 0}};
    for (const auto& c : cases) {
        glrec::reset();
        // Each count has to be judged on its own: -2 x -2 has the positive product 4, so a test of
        // the product would let it through.
        drawMap(map, 10, 0, 0, c.columns, c.rows, 0, nullptr);
        EXPECT_TRUE(glrec::calls.empty()) << c.columns << " x " << c.rows;
    }
}

TEST_F(GridTest, PanOffsetMovesQuadsAndStamps) {
    const auto image = stampImage();
    // This puts the first two columns left of x = 0. Their quads are still expected, as cells are
    // not skipped for lying outside the window.
    panX = -20.0f;
    panY = 10.0f;
    drawMap(threeByTwoMap, 10, 0, 0, 3, 2, 0, image.data());
    EXPECT_TRUE(glrec::drew(threeByTwo(-20, 10)));
}

TEST_F(GridTest, PanOffsetLeavesPanelsTextAndImagesAlone) {
    const int pixel[3] = {9, 8, 7};
    const auto drawOthers = [&] {
        rasterkit::drawRect(1, 2, 30, 40, 2);
        rasterkit::renderString(5, 6, 1, "A");
        rasterkit::renderTexture(pixel, 50, 60, 1, 1);
    };
    drawOthers();
    // The unpanned run is the reference, so the test need not know what these functions draw. It
    // has to be kept before the reset clears the recording.
    const auto unpanned = glrec::primitives();
    glrec::reset();
    panX = -20.0f;
    panY = 10.0f;
    drawOthers();
    EXPECT_TRUE(glrec::drew(unpanned));
}

TEST_F(GridTest, CornerIsTruncatedTowardZero) {
    const auto image = stampImage();
    const int map[1] = {3};
    // The sum is truncated, not the pan alone: 8 - 0.5 = 7.5 gives 7, where cutting the pan to 0
    // first would give 8. Toward zero differs from rounding down for negative sums: -3 + 0.5 =
    // -2.5 gives -2, not -3.
    const struct {
        int origin;
        float pan;
        int corner;
    } cases[] = {{7, 0.5f, 7},  {8, -0.5f, 7},  {-2, -0.5f, -2}, {-3, 0.5f, -2},
                 {0, 0.75f, 0}, {0, -0.75f, 0}, {0, -2.5f, -2},  {10, 2.0f, 12}};
    for (const auto& c : cases) {
        // Runs each case on x and then on y with the other axis at 0, so that an offset applied to
        // the wrong axis shows.
        for (bool vertical : {false, true}) {
            glrec::reset();
            panX = vertical ? 0.0f : c.pan;
            panY = vertical ? c.pan : 0.0f;
            const int ox = vertical ? 0 : c.origin;
            const int oy = vertical ? c.origin : 0;
            // The inset is added to the corner after truncation: corner 7 with cells of 5 and
            // inset 1 gives a quad from 8 to 11, while the stamp starts at 7.
            drawMap(map, 5, ox, oy, 1, 1, 1, image.data());
            const int left = vertical ? 0 : c.corner;
            const int top = vertical ? c.corner : 0;
            std::vector<Primitive> expected = {
                rectQuad(black, left + 1, top + 1, left + 4, top + 4)};
            append(expected, stampPoints(left, top));
            EXPECT_TRUE(glrec::drew(expected))
                << (vertical ? "y " : "x ") << c.origin << " + " << c.pan;
        }
    }
}

// Presses the keys, runs the pan step frames times, releases them.
void panFrames(const char* keys, int frames) {
    for (const char* k = keys; *k; k++) {
        rasterkit::ButtonsDown(static_cast<unsigned char>(*k), 0, 0);
    }
    for (int f = 0; f < frames; f++) {
        rasterkit::updatePan();
    }
    // The flags must be down again before the next case, because PanKeys does not reset the
    // toolkit between its cases.
    for (const char* k = keys; *k; k++) {
        rasterkit::ButtonsUp(static_cast<unsigned char>(*k), 0, 0);
    }
}

TEST_F(GridTest, PanKeys) {
    // Each held key moves the offset by 2 per frame, so ten frames of w give y = -20. Opposite
    // keys cancel out. With r held the offset ends at 0 even if d and w are held too, in whichever
    // order they were pressed. Capitals set no flag and so do not pan.
    const struct {
        float startX, startY;
        const char* keys;
        int frames;
        float endX, endY;
    } cases[] = {
        {0, 0, "w", 10, 0, -20}, {0, 0, "a", 1, -2, 0},   {0, 0, "s", 3, 0, 6},
        {0, 0, "d", 5, 10, 0},   {4, 6, "ws", 7, 4, 6},   {4, 6, "ad", 7, 4, 6},
        {4, 6, "wd", 2, 8, 2},   {0, 0, "", 3, 0, 0},     {6, -8, "r", 1, 0, 0},
        {6, -8, "rdw", 1, 0, 0}, {6, -8, "dwr", 3, 0, 0}, {0, 0, "zqexbc", 4, 0, 0},
        {0, 0, "WASD", 4, 0, 0},
    };
    for (const auto& c : cases) {
        panX = c.startX;
        panY = c.startY;
        panFrames(c.keys, c.frames);
        // Exact comparison of floats works here because starts and steps are small whole numbers,
        // which a float holds without rounding.
        EXPECT_EQ(panX, c.endX) << "keys \"" << c.keys << "\" for " << c.frames << " frames";
        EXPECT_EQ(panY, c.endY) << "keys \"" << c.keys << "\" for " << c.frames << " frames";
    }
}

TEST_F(GridTest, PanStepAppliesToTheFrameThatRunsIt) {
    const int map[1] = {1};
    panFrames("d", 3);
    // Three steps of 2 move the cell to x = 6 in the very next drawing, so a frame has to run the
    // pan step before it draws the map.
    drawMap(map, 10, 0, 0, 1, 1, 0, nullptr);
    EXPECT_TRUE(glrec::drew({rectQuad(white, 6, 0, 16, 10)}));
}

} // namespace
