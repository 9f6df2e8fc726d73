// The image blit: one point per pixel in row-major order, each with its own point size and
// colour, the low 8 bits of each channel, and nothing for an empty rectangle.
#include "gl_recorder.h"
#include "primitive_match.h"
#include "rasterkit/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using glrec::Op;
using glrec::point;
using glrec::Primitive;
using glrec::ub;
using rasterkit::renderTexture;

namespace {

// Draws small images with renderTexture and compares the recorded points, or the bare sequence of
// GL calls, with what each pixel should give. An image is a flat run of three ints per pixel, row
// by row. numberedImage builds one and numberedPoints states its drawing, so the two must keep the
// same formula. The recording is cleared before each test and again in loops over cases, since
// each comparison takes in all that was recorded since the last reset.
class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
    }
};

// A width x height image whose pixel (r, c) is (r, c, 100 + r * width + c).
std::vector<int> numberedImage(int width, int height) {
    std::vector<int> image;
    for (int r = 0; r < height; r++) {
        for (int c = 0; c < width; c++) {
            // The third channel numbers the pixels: in an image 3 wide, the first pixel of row 1
            // gets 100 + 3 = 103. Images must stay small enough to keep it below 256, or the
            // narrowing to a byte would change it.
            image.insert(image.end(), {r, c, 100 + r * width + c});
        }
    }
    return image;
}

// The points of numberedImage(width, height) drawn at (x, y).
std::vector<Primitive> numberedPoints(int x, int y, int width, int height) {
    std::vector<Primitive> out;
    for (int r = 0; r < height; r++) {
        for (int c = 0; c < width; c++) {
            out.push_back(point(ub(r, c, 100 + r * width + c), x + c, y + r));
        }
    }
    return out;
}

TEST_F(ImageTest, PixelsArePointsInRowMajorOrder) {
    const auto image = numberedImage(3, 2);
    renderTexture(image.data(), 40, 7, 3, 2);
    EXPECT_TRUE(glrec::drew(numberedPoints(40, 7, 3, 2)));
}

TEST_F(ImageTest, EachPixelSetsPointSizeOneThenItsColourThenDrawsOnePoint) {
    const auto image = numberedImage(2, 2);
    renderTexture(image.data(), 0, 0, 2, 2);
    // Size and colour come before Begin because OpenGL does not accept a point size between
    // glBegin and glEnd.
    std::vector<Op> expected;
    for (int k = 0; k < 4; k++) {
        expected.insert(expected.end(),
                        {Op::PointSize, Op::Color3ub, Op::Begin, Op::Vertex2i, Op::End});
    }
    std::vector<Op> ops;
    for (const auto& call : glrec::calls) {
        ops.push_back(call.op);
        if (call.op == Op::PointSize) {
            // Arguments are checked during the walk, as the comparison at the end sees only the
            // kind and order of the calls.
            EXPECT_EQ(call.f[0], 1.0f);
        }
        if (call.op == Op::Begin) {
            EXPECT_EQ(call.i[0], GL_POINTS);
        }
    }
    EXPECT_EQ(ops, expected);
}

TEST_F(ImageTest, OnlyTheLowEightBitsOfAChannelReachGl) {
    // Keeping the low byte is arithmetic modulo 256: 300 - 256 = 44, 1000 - 3 * 256 = 232, and -1
    // becomes 255. INT_MAX ends in eight one bits and INT_MIN in eight zero bits. Clamping would
    // give 255 for 300 and 0 for -1 instead.
    const struct {
        int value, drawn;
    } cases[] = {{0, 0},    {255, 255}, {256, 0},    {300, 44},      {-1, 255},
                 {-256, 0}, {511, 255}, {1000, 232}, {INT_MAX, 255}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        glrec::reset();
        // The middle channel stays at 7, so a value that spilled into its neighbour would show.
        const int image[3] = {c.value, 7, c.value};
        renderTexture(image, 5, 5, 1, 1);
        EXPECT_TRUE(glrec::drew({point(ub(c.drawn, 7, c.drawn), 5, 5)})) << "value " << c.value;
    }
}

TEST_F(ImageTest, EmptyRectangleDrawsNothing) {
    const auto image = numberedImage(4, 4);
    const struct {
        int width, height;
    } cases[] = {{0, 4}, {4, 0}, {0, 0}, {-1, 4}, {4, -1}, {-4, -4}, {INT_MIN, 4}, {4, INT_MIN}};
    // -4 x -4 has the positive product 16, so width and height each need their own check.
    for (const auto& c : cases) {
        glrec::reset();
        renderTexture(image.data(), 0, 0, c.width, c.height);
        EXPECT_TRUE(glrec::calls.empty()) << c.width << " x " << c.height;
    }
}

TEST_F(ImageTest, SameImageAtTwoPositionsIsDrawnInFullAtBoth) {
    const auto image = numberedImage(3, 3);
    renderTexture(image.data(), 0, 0, 3, 3);
    // At x = -1 the first column lies left of the window's origin, and its points are still
    // expected.
    renderTexture(image.data(), -1, 50, 3, 3);
    auto expected = numberedPoints(0, 0, 3, 3);
    const auto second = numberedPoints(-1, 50, 3, 3);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_TRUE(glrec::drew(expected));
}

TEST_F(ImageTest, WhiteIsDrawnLikeAnyOtherColour) {
    const int image[6] = {255, 255, 255, 0, 0, 0};
    renderTexture(image, 3, 4, 2, 1);
    // Both extremes must produce a point, which rules out treating either as a transparent colour.
    EXPECT_TRUE(glrec::drew({point(ub(255, 255, 255), 3, 4), point(ub(0, 0, 0), 4, 4)}));
}

} // namespace
