// Framed rectangles, panel records and the value bar, each as a table of calls and the quads
// they must draw.
#include "gl_recorder.h"
#include "primitive_match.h"
#include "rasterkit/panel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

using glrec::Primitive;
using glrec::rectQuad;
using glrec::rgb;
using rasterkit::drawRect;
using rasterkit::drawStatusBar;
using rasterkit::rectObject;
using rasterkit::updateRectObject;

namespace {

// Calls drawRect, updateRectObject and drawStatusBar with fixed arguments and compares the
// recorded quads with lists in drawing order. A frame is a black quad with a white one inside it,
// and a status bar is a black background followed by such a frame for its filled part, so later
// quads cover earlier ones. There is no fixture here: each case has to reset the recorder before
// it draws, which runCases does for the tables and the loops do themselves.
const glrec::Colour black = rgb(0, 0, 0);
const glrec::Colour white = rgb(1, 1, 1);

struct Case {
    std::string name;
    // Held as a function so that the drawing happens after the reset in runCases and not while the
    // table is being built.
    std::function<void()> draw;
    std::vector<Primitive> expected;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        glrec::reset();
        c.draw();
        EXPECT_TRUE(glrec::drew(c.expected)) << c.name;
    }
}

TEST(PanelTest, DrawRect) {
    // The arguments are x, y, width, height and border. The border moves each edge inward, so a
    // border of 2 gives white from 10 + 2 = 12 to 210 - 2 = 208. Corners are not sorted: a border
    // of 3 on a width of 4 puts the white quad's left edge at 3 and its right edge at 1. With a
    // border of 0 or less no white quad is drawn.
    runCases({
        {"2-pixel frame",
         [] { drawRect(10, 10, 200, 580, 2); },
         {rectQuad(black, 10, 10, 210, 590), rectQuad(white, 12, 12, 208, 588)}},
        {"border 0 is solid black",
         [] { drawRect(5, 6, 30, 40, 0); },
         {rectQuad(black, 5, 6, 35, 46)}},
        {"negative border grows the black rectangle",
         [] { drawRect(0, 0, 10, 10, -3); },
         {rectQuad(black, -3, -3, 13, 13)}},
        {"border wider than half the rectangle crosses over",
         [] { drawRect(0, 0, 4, 6, 3); },
         {rectQuad(black, 0, 0, 4, 6), rectQuad(white, 3, 3, 1, 3)}},
        {"negative width and height",
         [] { drawRect(50, 50, -20, -10, 1); },
         {rectQuad(black, 50, 50, 30, 40), rectQuad(white, 51, 51, 29, 39)}},
    });
}

TEST(PanelTest, UpdateRectObjectDrawsOnlyWhenVisibleIsExactlyOne) {
    const Primitive frame = rectQuad(black, 220, 10, 420, 250);
    const Primitive inside = rectQuad(white, 222, 12, 418, 248);
    for (int visible : {1, 0, 2, -1, INT_MIN}) {
        // The first five fields are those of drawRect, so the right edge is 220 + 200 = 420 and
        // the bottom 10 + 240 = 250. The last is the visible flag.
        const rectObject panel = {220, 10, 200, 240, 2, visible};
        glrec::reset();
        updateRectObject(panel);
        const std::vector<Primitive> expected =
            visible == 1 ? std::vector<Primitive>{frame, inside} : std::vector<Primitive>{};
        EXPECT_TRUE(glrec::drew(expected)) << "visible " << visible;
    }
}

TEST(PanelTest, DrawStatusBar) {
    // The filled width is the value's share of the range times the full width, cut to a whole
    // number: 1 in 0..4 on a width of 10 is 2.5 and becomes 2. In -50..50 the value 50 is 100 of
    // 100 and fills the bar. The filled part has a border of 1, so at a width of 2 its white quad
    // has no area.
    runCases({
        {"half of 0..100",
         [] { drawStatusBar(0, 0, 200, 20, 50, 0, 100, 'h'); },
         {rectQuad(black, 0, 0, 200, 20), rectQuad(black, 0, 0, 100, 20),
          rectQuad(white, 1, 1, 99, 19)}},
        {"rounded to single precision before truncation: 15 wide, not 14",
         [] { drawStatusBar(0, 0, 22, 10, 15, 0, 22, 'h'); },
         {rectQuad(black, 0, 0, 22, 10), rectQuad(black, 0, 0, 15, 10),
          rectQuad(white, 1, 1, 14, 9)}},
        {"full bar away from the origin, negative range",
         [] { drawStatusBar(30, 40, 100, 8, 50, -50, 50, 'h'); },
         {rectQuad(black, 30, 40, 130, 48), rectQuad(black, 30, 40, 130, 48),
          rectQuad(white, 31, 41, 129, 47)}},
        {"quarter, truncated",
         [] { drawStatusBar(0, 0, 10, 4, 1, 0, 4, 'h'); },
         {rectQuad(black, 0, 0, 10, 4), rectQuad(black, 0, 0, 2, 4), rectQuad(white, 1, 1, 1, 3)}},
    });
}

TEST(PanelTest, ValueOutsideTheRangeShowsAsMinValue) {
    // Width 0 filled part: its frame has no area, its white inner quad runs from x + 1 back
    // to x - 1.
    const std::vector<Primitive> empty = {
        rectQuad(black, 5, 0, 205, 20), rectQuad(black, 5, 0, 5, 20), rectQuad(white, 6, 1, 4, 19)};
    // 0 lies in the range and gives the true empty bar; 101 and -1 are the nearest values outside.
    // Unchecked, 150 would fill 300 pixels of a bar 200 wide.
    for (int value : {0, 150, 101, -1, INT_MIN, INT_MAX}) {
        glrec::reset();
        drawStatusBar(5, 0, 200, 20, value, 0, 100, 'h');
        EXPECT_TRUE(glrec::drew(empty)) << "value " << value;
    }
}

TEST(PanelTest, RangeWithMaxBelowMinIsAlwaysEmpty) {
    const std::vector<Primitive> empty = {rectQuad(black, 0, 0, 50, 6), rectQuad(black, 0, 0, 0, 6),
                                          rectQuad(white, 1, 1, -1, 5)};
    // No value is both at least 100 and at most 0, so even 50 counts as outside. Without that
    // check it would give (50 - 100) / (0 - 100) = 0.5, a bar half full.
    for (int value : {100, 50, 0, -7, 1000}) {
        glrec::reset();
        drawStatusBar(0, 0, 50, 6, value, 100, 0, 'h');
        EXPECT_TRUE(glrec::drew(empty)) << "value " << value;
    }
}

TEST(PanelTest, EmptyRangeDrawsBackgroundAndAFilledPartOfWidthZero) {
    // maxValue == minValue leaves no fraction to show (0 / 0): the bar is drawn empty, as
    // for a value out of range, whatever the value.
    const std::vector<Primitive> empty = {rectQuad(black, 0, 0, 50, 6), rectQuad(black, 0, 0, 0, 6),
                                          rectQuad(white, 1, 1, -1, 5)};
    // 7 is the one value within the range, and 6 and 8 lie on either side. INT_MIN - 7 does not
    // fit in an int, so the value has to be compared with the range before any subtraction.
    for (int value : {7, 6, 8, INT_MIN, INT_MAX}) {
        glrec::reset();
        drawStatusBar(0, 0, 50, 6, value, 7, 7, 'h');
        EXPECT_TRUE(glrec::drew(empty)) << "value " << value;
    }
}

TEST(PanelTest, OrientationOtherThanLowerCaseHDrawsNothing) {
    for (char orientation : {'v', 'H', 'V', ' ', '\0', 'x'}) {
        glrec::reset();
        drawStatusBar(0, 0, 200, 20, 50, 0, 100, orientation);
        // Not even the background is drawn. The character is printed as a number because a space
        // or '\0' would not be readable in the message.
        EXPECT_TRUE(glrec::calls.empty()) << "orientation " << int(orientation);
    }
}

} // namespace
