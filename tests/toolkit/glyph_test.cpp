// Glyphs and text: which cells become quads, in what order and colour, at which cell size, and
// that the toolkit font draws exactly the characters it has.
#include "font_reference.h"
#include "gl_recorder.h"
#include "primitive_match.h"
#include "rasterkit/font.h"
#include "rasterkit/glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using glrec::Primitive;
using glrec::rectQuad;
using glrec::ub;
using rasterkit::render8Bit;
using rasterkit::renderString;
using rasterkit::tileScale;

namespace {

// Records the GL calls that render8Bit and renderString make and compares the resulting quads with
// ones written out by hand or derived from the fontref tables. The path is mostly the same: the
// fixture clears the recording, the test sets tileScale if it needs a certain value, draws, and
// glrec::drew judges what was recorded since the last reset. The toolkit global tileScale links
// the two functions, since render8Bit takes its cell size from it while renderString is given one
// and must leave the global as it was.
const glrec::Colour textColour = ub(1, 1, 1);

// Keeps tileScale as the test found it, so that every test sees the value at process start.
class GlyphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        saved = tileScale;
    }
    // gtest runs this even after a failed ASSERT, so a test that stops early or changes tileScale
    // from a callback still cannot pass its value on to the next test.
    void TearDown() override {
        tileScale = saved;
    }
    int saved = 0;
};

// A glyph of blank cells (0) with the given cells set to the given values.
struct Cell {
    // Rows and columns run from 0 to 6 and are not checked: column 7 of row 0 would land on the
    // first cell of row 1, and a row of 7 would write past the table.
    int row, column, value;
};
std::vector<int> glyphWith(std::initializer_list<Cell> cells) {
    std::vector<int> glyph(49, 0);
    for (const Cell& c : cells) {
        // The table is row-major, so {1, 0} is element 7 and {6, 6} is element 48, the last. The
        // order of the list has no effect unless a cell is named twice, when the later value
        // stays.
        glyph[c.row * 7 + c.column] = c.value;
    }
    return glyph;
}

TEST_F(GlyphTest, TileScaleStartsAtEightAndRender8BitUsesIt) {
    // The quads below are worked out for a scale of 8, so the test stops here if the start value
    // differs. The test must not set tileScale itself, or it would no longer see the start value.
    ASSERT_EQ(tileScale, 8);
    const auto glyph = glyphWith({{0, 0, 1}, {6, 6, 1}});
    // The two opposite corner cells pin the extent of the glyph: cell (6, 6) starts at 100 + 6 * 8
    // = 148 and 200 + 6 * 8 = 248 and is 8 wide and high.
    render8Bit(glyph.data(), 100, 200);
    EXPECT_TRUE(glrec::drew(
        {rectQuad(textColour, 100, 200, 108, 208), rectQuad(textColour, 148, 248, 156, 256)}));
}

TEST_F(GlyphTest, LitCellsAreQuadsInRowMajorOrderAndOtherValuesAreBlank) {
    // The last cell of row 0 comes before the first of row 1; 0, 2, -1 and 1000 are blank.
    const auto glyph = glyphWith({{1, 0, 1},
                                  {0, 6, 1},
                                  {0, 1, 2},
                                  {0, 2, -1},
                                  {2, 3, 1},
                                  {2, 4, 1000},
                                  {3, 3, 1},
                                  {4, 5, 0}});
    tileScale = 3;
    // With cells of 3 and the origin at (-5, 10), column 6 starts at -5 + 18 = 13 and row 2 at 10
    // + 6 = 16.
    render8Bit(glyph.data(), -5, 10);
    // Corners: top-left, bottom-left, bottom-right, top-right; neighbours share an edge.
    EXPECT_TRUE(glrec::drew({
        glrec::quad(textColour, 13, 10, 13, 13, 16, 13, 16, 10), // row 0, column 6
        rectQuad(textColour, -5, 13, -2, 16),                    // row 1, column 0
        rectQuad(textColour, 4, 16, 7, 19),                      // row 2, column 3
        rectQuad(textColour, 4, 19, 7, 22),                      // row 3, column 3
    }));
    // The colour is set anew for each of the four lit cells, not once for the whole glyph.
    EXPECT_EQ(glrec::count(glrec::Op::Color3ub), 4);
    EXPECT_EQ(glrec::count(glrec::Op::Color3f), 0);
}

TEST_F(GlyphTest, GlyphWithoutLitCellsMakesNoCallAtAll) {
    // 257 has 1 in its low byte, so a comparison narrowed to eight bits would take it for a lit
    // cell.
    const std::vector<std::vector<int>> glyphs = {std::vector<int>(49, 0), std::vector<int>(49, 2),
                                                  std::vector<int>(49, -1),
                                                  std::vector<int>(49, 257)};
    for (const auto& glyph : glyphs) {
        render8Bit(glyph.data(), 0, 0);
        EXPECT_TRUE(glrec::calls.empty()) << "cells of " << glyph[0];
    }
}

TEST_F(GlyphTest, Render8BitDrawsAtWhateverScaleIsCurrent) {
    const int* full = rasterkit::uH; // any glyph; compare its extent at several scales
    for (int scale : {1, 2, 5, 8}) {
        glrec::reset();
        tileScale = scale;
        render8Bit(full, 40, 30);
        // The reference is given the scale as an argument, while render8Bit has to pick it up from
        // the global.
        EXPECT_TRUE(glrec::drew(fontref::glyphQuads(fontref::rowsOf('H'), 40, 30, scale)))
            << "scale " << scale;
    }
}

TEST_F(GlyphTest, Render8BitReadsTileScaleAfreshForEachCell) {
    // Growing tileScale after every quad shows at the next cell.
    glrec::onCall = [](glrec::Op op) {
        if (op == glrec::Op::End) {
            tileScale++;
        }
    };
    const auto glyph = glyphWith({{0, 0, 1}, {0, 1, 1}, {1, 0, 1}});
    tileScale = 2;
    // The first cell is drawn at scale 2. At scale 3 cell (0, 1) runs from 1 * 3 = 3 to 6, and at
    // scale 4 cell (1, 0) starts at y = 4 and ends at 8, so both position and size follow the new
    // value.
    render8Bit(glyph.data(), 0, 0);
    EXPECT_TRUE(glrec::drew({rectQuad(textColour, 0, 0, 2, 2), rectQuad(textColour, 3, 0, 6, 3),
                             rectQuad(textColour, 0, 4, 4, 8)}));
}

TEST_F(GlyphTest, RenderStringUsesItsCellSizeAndRestoresTileScale) {
    // Differs from the cell size of 2 passed below, so that using the wrong one, or failing to
    // restore it, shows.
    tileScale = 5;
    renderString(10, 20, 2, "AB");
    EXPECT_EQ(tileScale, 5);
    EXPECT_TRUE(glrec::drew(fontref::textQuads(10, 20, 2, "AB")));
    // A within x 10..24, y 20..34; B starts at x 26.
    const auto drawn = glrec::primitives();
    // The number of quads does not depend on position or scale, so any arguments do. Characters
    // are drawn from left to right, which makes the first quadsOfA primitives the A and the rest
    // the B.
    const size_t quadsOfA = fontref::glyphQuads(fontref::rowsOf('A'), 0, 0, 1).size();
    int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000, minXofB = 1000;
    for (size_t k = 0; k < drawn.size(); k++) {
        for (const auto& v : drawn[k].vertices) {
            if (k < quadsOfA) {
                minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
                minY = std::min(minY, v[1]), maxY = std::max(maxY, v[1]);
            } else {
                minXofB = std::min(minXofB, v[0]);
            }
        }
    }
    // Seven cells of 2 make the A 14 wide and high. The next character starts eight cells on, at
    // 10 + 16 = 26, which leaves one blank column between them.
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 24);
    EXPECT_EQ(minY, 20);
    EXPECT_EQ(maxY, 34);
    EXPECT_EQ(minXofB, 26);
}

TEST_F(GlyphTest, EmptyStringDrawsNothingAndKeepsTileScale) {
    tileScale = 11;
    renderString(0, 0, 3, "");
    EXPECT_TRUE(glrec::calls.empty());
    EXPECT_EQ(tileScale, 11);
}

TEST_F(GlyphTest, CharactersWithoutAGlyphDrawNothingButAdvanceEightCells) {
    // The last two are negative where char is signed, and would index in front of a table if they
    // were not converted to unsigned char first.
    const std::string blanks[] = {" ", "f", "z", "!", ".", "\n", "\t", "\x7f", "\x80", "\xff"};
    for (const std::string& blank : blanks) {
        glrec::reset();
        // A blank stands first and two stand in a row. With cells of 3 each character advances 8 *
        // 3 = 24, so A, at index 1, starts at x = 31 and B, at index 4, at 7 + 96 = 103.
        renderString(7, 9, 3, (blank + "A" + blank + blank + "B").c_str());
        std::vector<Primitive> expected = fontref::glyphQuads(fontref::rowsOf('A'), 7 + 24, 9, 3);
        const auto b = fontref::glyphQuads(fontref::rowsOf('B'), 7 + 4 * 24, 9, 3);
        expected.insert(expected.end(), b.begin(), b.end());
        EXPECT_TRUE(glrec::drew(expected)) << "code " << int(static_cast<unsigned char>(blank[0]));
    }
}

TEST_F(GlyphTest, HelloDrawsHAndELeavingThreeBlankCells) {
    renderString(0, 0, 1, "Hello");
    std::vector<Primitive> expected = fontref::glyphQuads(fontref::rowsOf('H'), 0, 0, 1);
    // One advance of eight cells of size 1. The two l and the o have no glyph, so nothing may
    // follow the e.
    const auto e = fontref::glyphQuads(fontref::rowsOf('e'), 8, 0, 1);
    expected.insert(expected.end(), e.begin(), e.end());
    EXPECT_TRUE(glrec::drew(expected));
}

TEST_F(GlyphTest, FontDrawsExactlyTheLitCellsOfEachCharacterAndNothingForOthers) {
    ASSERT_EQ(fontref::glyphs().size(), 42u);
    int drawnCharacters = 0;
    // Code 0 is left out because it ends the string. The counter is an int, as an unsigned char
    // could never reach 256 and the loop would not end.
    for (int code = 1; code < 256; code++) {
        const char text[2] = {static_cast<char>(code), 0};
        glrec::reset();
        renderString(30, 50, 2, text);
        const char* rows = fontref::rowsOf(static_cast<unsigned char>(code));
        if (rows == nullptr) {
            EXPECT_TRUE(glrec::calls.empty()) << "code " << code << " has no glyph";
            EXPECT_EQ(rasterkit::fontGlyph(static_cast<unsigned char>(code)), nullptr);
            continue;
        }
        drawnCharacters++;
        EXPECT_TRUE(glrec::drew(fontref::glyphQuads(rows, 30, 50, 2)))
            << "character '" << text << "'";
    }
    // Guards the loop itself: if rowsOf found no glyph for some characters of the reference, their
    // rounds would only have checked that nothing is drawn.
    EXPECT_EQ(drawnCharacters, 42);
}

TEST_F(GlyphTest, NamedFontTablesAreTheGlyphsOfTheirCharacters) {
    const struct {
        const int* table;
        char code;
    } cases[] = {{rasterkit::zero, '0'}, {rasterkit::nine, '9'}, {rasterkit::address, '@'},
                 {rasterkit::uA, 'A'},   {rasterkit::uQ, 'Q'},   {rasterkit::uZ, 'Z'},
                 {rasterkit::lA, 'a'},   {rasterkit::lE, 'e'}};
    for (const auto& c : cases) {
        // Compares addresses, not contents: fontGlyph must return the named table itself.
        EXPECT_EQ(rasterkit::fontGlyph(static_cast<unsigned char>(c.code)), c.table) << c.code;
        for (int cell = 0; cell < 49; cell++) {
            // The cell number splits into row and column, so cell 13 is row 1, column 6.
            EXPECT_EQ(c.table[cell], fontref::lit(fontref::rowsOf(c.code), cell / 7, cell % 7))
                << c.code << " cell " << cell;
        }
    }
}

} // namespace
