// The word game's frame: its call order, the layout of the grids and the terminal dump.
#include "molvek_support.h"
#include "programs/molvek/frame.h"
#include "programs/molvek/input.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/glyph.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace molvek;

using glrec::Op;
using glrec::Primitive;

namespace {

// The top-left corner and edge of every tile quad of a frame, in drawing order (tile quads
// carry float colours, glyph cells byte colours).
struct Tile {
    int x0, y0, scale;
    bool operator==(const Tile& o) const {
        return x0 == o.x0 && y0 == o.y0 && scale == o.scale;
    }
};

std::ostream& operator<<(std::ostream& os, const Tile& t) {
    return os << "(" << t.x0 << ", " << t.y0 << ") edge " << t.scale;
}

std::vector<Tile> drawnTiles() {
    std::vector<Tile> out;
    for (const Primitive& p : glrec::primitives()) {
        if (p.colour.kind == glrec::Colour::Float) {
            const int x0 = p.vertices[0][0] - 1;
            const int y0 = p.vertices[0][1] - 1;
            out.push_back({x0, y0, p.vertices[2][0] + 1 - x0});
        }
    }
    return out;
}

// The tiles of a columns x rows grid from top, column by column.
void addGrid(std::vector<Tile>& out, int columns, int rows, int top, int scale) {
    for (int c = 0; c < columns; c++) {
        for (int r = 0; r < rows; r++) {
            out.push_back({c * scale, top + r * scale, scale});
        }
    }
}

// The dump of the first frame, and of any frame, built from its parts.
std::string dump(int rowValue, const std::vector<int>& board, const std::string& secret,
                 const std::string& typed, int line, int index) {
    std::string out = "\x1b[1;1H\x1b[2J";
    out += "Row " + std::to_string(rowValue) + "\n";
    for (int k = 0; k < 30; k++) {
        out += std::to_string(k < int(board.size()) ? board[k] : 0) + " \n";
    }
    out += "Word: " + secret + "\n";
    out += "Input: " + typed + "\n";
    out += "Word Line: " + std::to_string(line) + "\n";
    out += "Index: " + std::to_string(index) + "\n";
    return out;
}

// Runs the frames GLUT would for each key of keys, a press and a release each, and returns
// what the last frame printed.
std::string pressAndRelease(const std::string& keys) {
    std::string last;
    for (char key : keys) {
        const unsigned char code = key == '\r' ? 13 : key == '\b' ? 8 : key;
        for (int half = 0; half < 2; half++) {
            if (half == 0) {
                rasterkit::ButtonsDown(code, 0, 0);
            } else {
                rasterkit::ButtonsUp(code, 0, 0);
            }
            testing::internal::CaptureStdout();
            display();
            last = testing::internal::GetCapturedStdout();
        }
    }
    return last;
}

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        molvektest::resetGame();
        molvektest::setWord("apple");
        wordLine = 42;
    }
};

TEST_F(FrameTest, InitSetsTheGreyClearColourAndThePixelProjection) {
    init();
    ASSERT_EQ(glrec::calls.size(), 2u);
    EXPECT_EQ(glrec::calls[0].op, Op::ClearColor);
    EXPECT_EQ(glrec::calls[0].f, (std::array<float, 4>{0.8f, 0.8f, 0.8f, 0.0f}));
    EXPECT_EQ(glrec::calls[1].op, Op::Ortho2D);
    EXPECT_EQ(glrec::calls[1].d, (std::array<double, 4>{0, 400, 600, 0}));
}

TEST_F(FrameTest, FrameClearsFirstSwapsLastAndNeverAsksForAnotherFrame) {
    testing::internal::CaptureStdout();
    display();
    testing::internal::GetCapturedStdout();
    const auto ops = glrec::outerOps();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front(), Op::Clear);
    EXPECT_EQ(glrec::calls.front().i[0], 0x4100);
    EXPECT_EQ(ops.back(), Op::SwapBuffers);
    EXPECT_EQ(glrec::count(Op::Clear), 1);
    EXPECT_EQ(glrec::count(Op::SwapBuffers), 1);
    EXPECT_EQ(glrec::count(Op::PostRedisplay), 0);
    EXPECT_TRUE(glrec::errors.empty());
}

TEST_F(FrameTest, GridsAreLaidOutWithTwoScalePairsAndTheTypedRowOverBoardRowRow) {
    for (int rowValue = 1; rowValue <= 7; rowValue++) {
        molvektest::resetGame();
        row = rowValue;
        testing::internal::CaptureStdout();
        display();
        testing::internal::GetCapturedStdout();
        std::vector<Tile> expected;
        addGrid(expected, 6, 1, 0, 36);
        addGrid(expected, 10, 1, 500, 36);
        addGrid(expected, 9, 1, 536, 36);
        addGrid(expected, 7, 1, 572, 36);
        addGrid(expected, 5, 6, 50, 64);
        if (rowValue <= 6) {
            addGrid(expected, 5, 1, 50 + 64 * (rowValue - 1), 64);
        }
        EXPECT_EQ(drawnTiles(), expected) << "row " << rowValue;
        EXPECT_EQ(rasterkit::tileScale, 8);
        EXPECT_EQ(mapScale, 64);
    }
}

TEST_F(FrameTest, TitleAndKeyboardGlyphsUseFourPixelCellsAndTheBoardEight) {
    row = 2; // the typed row lies over board row 2
    tempMap[0] = 1;
    testing::internal::CaptureStdout();
    display();
    testing::internal::GetCapturedStdout();
    const auto prims = glrec::primitives();
    // The first tile is the title's m, its first glyph cell the top-left of the m.
    ASSERT_GE(prims.size(), 2u);
    EXPECT_EQ(prims[1], glrec::rectQuad(glrec::ub(1, 1, 1), 0, 0, 4, 4));
    // The typed a is the last glyph drawn: its last cell is the bottom-right of the a.
    auto lastCell = prims.rbegin();
    while (lastCell != prims.rend() && lastCell->colour.kind != glrec::Colour::Byte) {
        ++lastCell;
    }
    ASSERT_NE(lastCell, prims.rend());
    EXPECT_EQ(*lastCell, glrec::rectQuad(glrec::ub(1, 1, 1), 48, 114 + 48, 56, 114 + 56));
}

TEST_F(FrameTest, FirstFrameDumpIsByteForByte) {
    testing::internal::CaptureStdout();
    display();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), dump(1, {}, "apple", "", 42, 0));
}

TEST_F(FrameTest, DumpAfterACommittedGuessShowsTheScoredBoardRowOnly) {
    const std::string afterR = pressAndRelease("pape");
    EXPECT_EQ(afterR, dump(1, {}, "apple", "pape", 42, 4));
    const std::string out = pressAndRelease("r\r");
    EXPECT_EQ(out, dump(2, {42, 27, 68, 31, 18}, "apple", "paper", 42, 0));
    EXPECT_EQ(kbMap1[9], 16 + 78) << "found keys are drawn, not dumped";
}

TEST_F(FrameTest, DumpShowsErasedLettersAsSpacesAndAShortWordUpToItsEnd) {
    molvektest::setWord("ab");
    wordLine = 14855;
    const std::string out = pressAndRelease("xyz\b\b");
    EXPECT_EQ(out, dump(1, {}, "ab", "x  ", 14855, 1));
}

TEST_F(FrameTest, NothingIsPrintedUnlessVerboseIsOne) {
    for (int value : {0, 2, -1}) {
        molvektest::resetGame();
        verbose = value;
        testing::internal::CaptureStdout();
        display();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "verbose " << value;
        EXPECT_EQ(glrec::count(Op::SwapBuffers), 1);
    }
}

} // namespace
