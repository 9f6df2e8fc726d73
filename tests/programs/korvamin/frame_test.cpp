// korvamin's frame: the clear, the redisplay request and the swap around it, the whole stream
// of primitives against the demo screen's table, and a picture that the pan keys never move.
#include "font_reference.h"
#include "gl_recorder.h"
#include "primitive_match.h"
#include "programs/korvamin/demo.h"
#include "programs/korvamin/logo.h"
#include "rasterkit/glyph.h"
#include "rasterkit/grid.h"
#include "rasterkit/keys.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace korvamin;

using glrec::Op;
using glrec::Primitive;
using glrec::rectQuad;
using glrec::rgb;

namespace {

// No key held and no offset before and after each test.
class KorvaminFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        clear();
    }
    void TearDown() override {
        clear();
    }
    static void clear() {
        glrec::reset();
        resetToolkitState();
    }
};

void append(std::vector<Primitive>& to, const std::vector<Primitive>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The demo screen, back to front.
std::vector<Primitive> demoScreen() {
    // Panel colours are floats, while the logo's points below are built from byte values.
    const glrec::Colour black = rgb(0, 0, 0);
    const glrec::Colour white = rgb(1, 1, 1);
    // Each panel is a black rectangle with a white one inset by two pixels, which leaves a black
    // border: 10 to 210 outside and 12 to 208 inside. Black has to come before white, or it would
    // cover the inside.
    std::vector<Primitive> out = {
        rectQuad(black, 10, 10, 210, 590),
        rectQuad(white, 12, 12, 208, 588),
        rectQuad(black, 220, 10, 420, 250),
        rectQuad(white, 222, 12, 418, 248),
    };
    // The first two captions start inside the two panels, so they come after them. The third
    // starts at (550, 540), to the right of both.
    append(out, fontref::textQuads(20, 20, 1, "BUTTONS"));
    append(out, fontref::textQuads(240, 20, 1, "INPUT VISUAL"));
    append(out, fontref::textQuads(550, 540, 3, "KLOVARD GL"));
    for (int r = 0; r < 96; r++) {
        for (int c = 0; c < 96; c++) {
            // Three values per pixel, row by row: row 1, column 2 starts at (96 + 2) * 3 = 294 and
            // is drawn as a point at (622, 441).
            const int* p = logo + (r * 96 + c) * 3;
            out.push_back(glrec::point(glrec::ub(p[0], p[1], p[2]), 620 + c, 440 + r));
        }
    }
    return out;
}

TEST_F(KorvaminFrame, DrawsTheDemoScreen) {
    display();
    EXPECT_TRUE(glrec::drew(demoScreen()));
}

TEST_F(KorvaminFrame, ClearsFirstRequestsTheNextFrameAfterThePanStepAndSwapsLast) {
    // Where the offset stands at each call shows where the pan step ran.
    static std::vector<float> panAtClear, panAtRedisplay;
    // Static storage lets the lambda below reach the vectors without a capture. It also outlives
    // the test body, so a repeated run would begin with old samples if they were not emptied.
    panAtClear.clear();
    panAtRedisplay.clear();
    rasterkit::ButtonsDown('d', 0, 0);
    // Emptied after the key press, so that calls[0] is the frame's own first call.
    glrec::calls.clear();
    glrec::onCall = [](Op op) {
        if (op == Op::Clear) {
            panAtClear.push_back(rasterkit::panX);
        } else if (op == Op::PostRedisplay) {
            panAtRedisplay.push_back(rasterkit::panX);
        }
    };
    display();

    const auto ops = glrec::outerOps();
    // Three calls at least, so that the first, second and last checked below are different ones.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], Op::Clear);
    EXPECT_EQ(glrec::calls[0].i[0], 0x4100); // colour and depth buffer bits
    EXPECT_EQ(ops[1], Op::PostRedisplay);
    EXPECT_EQ(ops.back(), Op::SwapBuffers);
    EXPECT_EQ(glrec::count(Op::Clear), 1);
    EXPECT_EQ(glrec::count(Op::PostRedisplay), 1);
    EXPECT_EQ(glrec::count(Op::SwapBuffers), 1);
    // One sample each: the offset is still 0 at the clear, and d's step of 2 has been added by the
    // redisplay request.
    EXPECT_EQ(panAtClear, std::vector<float>{0.0f});
    EXPECT_EQ(panAtRedisplay, std::vector<float>{2.0f});
    // Nothing but drawing between the redisplay request and the swap.
    for (size_t k = 2; k + 1 < ops.size(); k++) {
        EXPECT_TRUE(ops[k] == Op::Color3f || ops[k] == Op::Color3ub || ops[k] == Op::PointSize ||
                    ops[k] == Op::Begin)
            << "op " << k << " is " << ops[k];
    }
}

TEST_F(KorvaminFrame, PanKeysMoveTheOffsetButNotThePicture) {
    const auto screen = demoScreen();
    rasterkit::ButtonsDown('d', 0, 0);
    // d is pressed once and stays down, so each frame adds 2 and three frames give 6.
    for (int frame = 1; frame <= 3; frame++) {
        glrec::calls.clear();
        display();
        EXPECT_TRUE(glrec::drew(screen)) << "frame " << frame << " with d held";
    }
    EXPECT_EQ(rasterkit::panX, 6.0f);
    // With d still down, a cancels its step and panX stays at 6, while w takes panY from 0 to -2.
    rasterkit::ButtonsDown('w', 0, 0);
    rasterkit::ButtonsDown('a', 0, 0);
    glrec::calls.clear();
    display();
    EXPECT_TRUE(glrec::drew(screen)) << "with w, a and d held";
    EXPECT_EQ(rasterkit::panX, 6.0f);
    EXPECT_EQ(rasterkit::panY, -2.0f);

    // The held keys are let go first, so that r alone acts on the offset in the next frame.
    rasterkit::ButtonsUp('d', 0, 0);
    rasterkit::ButtonsUp('w', 0, 0);
    rasterkit::ButtonsUp('a', 0, 0);
    rasterkit::ButtonsDown('r', 0, 0);
    glrec::calls.clear();
    display();
    EXPECT_TRUE(glrec::drew(screen)) << "after r";
    EXPECT_EQ(rasterkit::panX, 0.0f);
    EXPECT_EQ(rasterkit::panY, 0.0f);
}

TEST_F(KorvaminFrame, LeavesTileScaleAsItFoundIt) {
    const int before = rasterkit::tileScale;
    display();
    EXPECT_EQ(rasterkit::tileScale, before);
}

} // namespace
