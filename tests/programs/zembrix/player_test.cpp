// The player: its start values, gravity, the floor, the lift, and the collision tests.
#include "game_state.h"
#include "programs/zembrix/course.h"
#include "programs/zembrix/player.h"
#include "programs/zembrix/settings.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zembrix;

using rasterkit::Keys;
using rasterkit::keyZ;

namespace {

// The tests share the game's globals within one process, so each test here starts from a reset and
// may write to the player, Keys, liftUp and alive without restoring them.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGame();
    }

    // Lets the player fall from the start position until it rests on the floor line.
    static void restOnFloor() {
        // A fall from the start height ends on frame 80, so 100 frames leave a margin.
        for (int f = 0; f < 100; f++) {
            physicsFrame();
        }
        // A failed ASSERT returns only from this helper, not from the test that called it, so the
        // caller still runs on and may report further failures.
        ASSERT_EQ(rectObjectPlayer.y, 539.199951171875f);
        ASSERT_EQ(rectObjectPlayer.velocityY, 0.0f);
    }
};

// Reads the snapshot taken at start-up rather than the live player, so the result does not depend
// on resetGame.
TEST_F(PlayerTest, StartsAliveAndAtRestAtThreeSixtyTwoEighty) {
    const rectBody& p = startState.player;
    const float fields[] = {
        p.x,    p.y,     p.velocityX, p.velocityY, p.accelerationX, p.accelerationY,
        p.mass, p.width, p.height};
    const float expected[] = {360, 280, 0, 0, 0, 0, 50, 64, 64};
    for (int k = 0; k < 9; k++) {
        EXPECT_EQ(fields[k], expected[k]) << "field " << k;
    }
    // A member added to rectBody stops the build here until both arrays and the loop bound cover
    // it.
    static_assert(sizeof(rectBody) == 9 * sizeof(float), "nine floats and nothing else");
    EXPECT_EQ(startState.alive, 1);
    EXPECT_EQ(startState.liftUp, 0);
}

// Each frame adds 0.08 to the velocity and then the velocity to y, so after n frames the fall is
// 0.04 * n * (n + 1). For n = 80 that is 259.2, which takes y from 280 to 539.2.
TEST_F(PlayerTest, GravitySumsInDoubleAndTheBodyComesToRestBelowTheFloorLine) {
    physicsFrame();
    EXPECT_EQ(static_cast<double>(rectObjectPlayer.velocityY), 0.07999999821186066);
    for (int f = 2; f <= 5; f++) {
        physicsFrame();
    }
    // Float sums would give 0.3999999761581421.
    EXPECT_EQ(static_cast<double>(rectObjectPlayer.velocityY), 0.4000000059604645);
    // After the loop this holds y as it was before frame 80: about 532.8, with the bottom edge at
    // 596.8, still above 600. That frame therefore falls once more and carries the edge to 603.2.
    // The body is not moved back up to the line.
    float before = rectObjectPlayer.y;
    for (int f = 6; f <= 80; f++) {
        before = rectObjectPlayer.y;
        physicsFrame();
    }
    EXPECT_LT(before, rectObjectPlayer.y) << "frame 80 still moves the player";
    EXPECT_EQ(static_cast<double>(rectObjectPlayer.y), 539.199951171875);
    for (int f = 81; f <= 300; f++) {
        physicsFrame();
        ASSERT_EQ(rectObjectPlayer.velocityY, 0.0f) << "frame " << f;
        ASSERT_EQ(static_cast<double>(rectObjectPlayer.y), 539.199951171875) << "frame " << f;
    }
    EXPECT_EQ(rectObjectPlayer.x, 360.0f);
}

TEST_F(PlayerTest, TheFloorTestIsStrict) {
    const struct {
        float y;
        float velocityAfter;
    } cases[] = {
        {535.5f, static_cast<float>(static_cast<double>(2.0f) + 0.08)}, // bottom edge above 600
        {536.0f, 0.0f},                                                 // bottom edge on 600
        {700.0f, 0.0f},                                                 // far below
    };
    for (const auto& c : cases) {
        // Only the physics step runs, so y stays as set and the velocity alone shows which side of
        // the floor test was taken. Starting at 2 tells a velocity set to zero from one left
        // unchanged.
        rectObjectPlayer.y = c.y;
        rectObjectPlayer.velocityY = 2.0f;
        updatePhysics();
        EXPECT_EQ(rectObjectPlayer.velocityY, c.velocityAfter) << "y " << c.y;
    }
}

TEST_F(PlayerTest, OneLiftFromTheFloorRisesAboutSixtyFourPixelsOverFortyFrames) {
    restOnFloor();
    const float rest = rectObjectPlayer.y;
    Keys[keyZ] = 1;
    physicsFrame(); // the arming frame: on the floor the velocity is 0
    Keys[keyZ] = 0;
    EXPECT_EQ(rectObjectPlayer.y, rest);
    EXPECT_EQ(liftUp, 3);
    float highest = rest;
    int highestFrame = 0;
    // Three frames at -3 give 9 pixels. Gravity then slows the rise by 0.08 a frame: frame 40
    // still moves up by 0.04 and frame 41 moves down. The 37 coasting frames add 111 - 56.24 =
    // 54.76, which makes 63.76 in total.
    for (int f = 1; f <= 120; f++) {
        const float before = rectObjectPlayer.y;
        physicsFrame();
        if (f <= 3) {
            EXPECT_EQ(rectObjectPlayer.velocityY, -3.0f) << "lift frame " << f;
            EXPECT_EQ(rectObjectPlayer.y, before - 3.0f) << "lift frame " << f;
        }
        if (rectObjectPlayer.y < highest) {
            highest = rectObjectPlayer.y;
            highestFrame = f;
        }
    }
    EXPECT_EQ(highestFrame, 40);
    EXPECT_NEAR(rest - highest, 63.76, 0.01);
    EXPECT_EQ(rectObjectPlayer.velocityY, 0.0f) << "back at rest";
    // The second landing is not at the first resting height. The fall from the top crosses the
    // line at about y 536.28 instead of 539.2, so only the bottom edge is checked against 600.
    EXPECT_GE(rectObjectPlayer.y + 64.0f, 600.0f);
}

TEST_F(PlayerTest, HeldLiftRepeatsEveryFourFramesWithNoCeiling) {
    restOnFloor();
    Keys[keyZ] = 1;
    physicsFrame(); // arming
    // Uses up the three lift frames armed on the floor, so that the cycles below begin with the
    // frame that arms the next lift.
    for (int f = 0; f < 3; f++) {
        physicsFrame();
    }
    // The arming frame has no lift left to apply, so gravity acts on it: -3 becomes -2.92. One
    // cycle then rises 2.92 + 9 = 11.92 pixels.
    const float coast = static_cast<float>(-3.0 + 0.08);
    for (int cycle = 0; cycle < 5; cycle++) {
        const float start = rectObjectPlayer.y;
        const float expected[] = {coast, -3.0f, -3.0f, -3.0f};
        for (float v : expected) {
            physicsFrame();
            EXPECT_EQ(rectObjectPlayer.velocityY, v) << "cycle " << cycle;
        }
        EXPECT_NEAR(start - rectObjectPlayer.y, 11.92, 1e-3) << "cycle " << cycle;
    }
    // 1000 frames are 250 cycles, or 2980 pixels, from about y 470.6 to about -2509. The bound
    // below has only some nine pixels to spare, so fewer frames would miss it.
    for (int f = 0; f < 1000; f++) {
        physicsFrame();
    }
    EXPECT_LT(rectObjectPlayer.y, -2500.0f) << "far above the window's top edge";
}

TEST_F(PlayerTest, NoLiftIsArmedOnceTheCollisionHasHappened) {
    restOnFloor();
    alive = 0;
    Keys[keyZ] = 1;
    for (int f = 0; f < 50; f++) {
        physicsFrame();
        ASSERT_EQ(liftUp, 0);
        ASSERT_EQ(static_cast<double>(rectObjectPlayer.y), 539.199951171875);
    }
}

// The NaN rows fix the form of the test: a comparison with NaN is false, so overlap has to be the
// outcome of comparisons that hold. Written as "not separated", the same test would report a hit.
TEST(RectCollisionDetect, OverlapNeedsPositiveAreaOnBothAxes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x1, y1, w1, h1, x2, y2, w2, h2;
        bool overlap;
        const char* what;
    } cases[] = {
        {0, 0, 64, 64, 64, 0, 64, 64, false, "right edge on left edge"},
        {0, 0, 64, 64, 63, 0, 64, 64, true, "one pixel into it"},
        {64, 0, 64, 64, 0, 0, 64, 64, false, "left edge on right edge"},
        {0, 64, 64, 64, 0, 0, 64, 64, false, "top edge on bottom edge"},
        {0, 0, 64, 64, 0, 63.5f, 64, 64, true, "half a pixel into it from above"},
        {0, 0, 64, 64, 64, 64, 10, 10, false, "corners touch"},
        {10, 10, 5, 5, 0, 0, 64, 64, true, "inside"},
        {0, 0, 100, 100, 10, 10, 5, 5, true, "around"},
        {nan, 0, 64, 64, 0, 0, 64, 64, false, "NaN"},
        {0, 0, 64, 64, 0, nan, 64, 64, false, "NaN in the second"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rectCollisionDetect(c.x1, c.y1, c.w1, c.h1, c.x2, c.y2, c.w2, c.h2), c.overlap)
            << c.what;
    }
}

// The pipe collision step for pair 0 of each size, the pair's scrolled left edge at
// pipeX[0] + pipePan = 400 unless a case moves it.
class PipeCollisionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGame();
    }

    // Moves the pair through pipePan while pipeX stays at 400, so the scroll offset takes part in
    // each case. Setting alive back to 1 on each call keeps an earlier hit from counting again.
    static bool hits(int size, float playerX, float playerY, float left = 400.0f) {
        pipeSize[0] = size;
        pipeX[0] = 400;
        pipePan = left - 400.0f;
        rectObjectPlayer.x = playerX;
        rectObjectPlayer.y = playerY;
        alive = 1;
        collidePipePair(0);
        return alive == 0;
    }
};

// The player's x equals the pair's left edge, so the boxes overlap horizontally and y alone
// decides. For size 1 the gap runs from 192 to 344: the 64-pixel player fits at y 192 and at y
// 280, but not at 191 or 281.
TEST_F(PipeCollisionTest, BoxesOfEachSizeHaveTheirEdgesWhereTheLayoutPutsThem) {
    const struct {
        int size;
        float topHeight;
        float bottomY;
    } sizes[] = {{1, 192, 344}, {2, 256, 408}, {3, 320, 536}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(::testing::Message() << "size " << s.size);
        EXPECT_FALSE(hits(s.size, 400, s.topHeight)) << "top edge on the top box's bottom";
        EXPECT_TRUE(hits(s.size, 400, s.topHeight - 1));
        EXPECT_FALSE(hits(s.size, 400, s.bottomY - 64)) << "bottom edge on the bottom box's top";
        EXPECT_TRUE(hits(s.size, 400, s.bottomY - 63));
        EXPECT_TRUE(hits(s.size, 400, 599.5f)) << "every bottom box reaches down to 600";
        EXPECT_FALSE(hits(s.size, 400, 600)) << "below the window nothing collides";
        EXPECT_FALSE(hits(s.size, 400, -64)) << "bottom edge at y 0 passes over";
        EXPECT_TRUE(hits(s.size, 400, -63.5f));
        EXPECT_TRUE(hits(s.size, 400, 539.2f)) << "a resting player hits every bottom box";
    }
}

TEST_F(PipeCollisionTest, TouchingThePipesLeftEdgeDoesNotCollideOnePixelFurtherDoes) {
    for (int size = 1; size <= 3; size++) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        // At y 539.2 the player is level with the bottom box of each size, so only x matters. Its
        // right edge is 360 + 64 = 424, and a pipe at 296 ends at 360, where the player begins.
        EXPECT_FALSE(hits(size, 360, 539.2f, 424));
        EXPECT_TRUE(hits(size, 360, 539.2f, 423));
        EXPECT_TRUE(hits(size, 360, 539.2f, 297));
        EXPECT_FALSE(hits(size, 360, 539.2f, 296)) << "pipe's right edge on the player's left";
        EXPECT_TRUE(hits(size, 360, 539.2f, 423.5f)) << "the pipe's edge is not truncated";
    }
}

TEST_F(PipeCollisionTest, PlayerXIsTruncatedAndYIsNot) {
    // 360.9 counts as 360, so a pipe at 424 only touches it.
    EXPECT_FALSE(hits(1, 360.9f, 539.2f, 424));
    // 280.5 stays 280.5: its bottom edge 344.5 is inside the size-1 bottom box at 344.
    EXPECT_TRUE(hits(1, 360, 280.5f));
    // At 280 the bottom edge only touches 344. A truncated 280.5 would give this same miss, so the
    // pair of checks tells the two apart.
    EXPECT_FALSE(hits(1, 360, 280.0f));
}

TEST_F(PipeCollisionTest, ThePlayerAboveTheWindowPassesOverEveryPair) {
    for (int size = 1; size <= 3; size++) {
        // The sweep passes both touching positions, 296 and 424, with misses on either side. Steps
        // of 0.5 are exact in float, so left does not drift and 430 is reached.
        for (float left = 290; left <= 430; left += 0.5f) {
            ASSERT_FALSE(hits(size, 360, -64, left)) << "size " << size << " left " << left;
            ASSERT_FALSE(hits(size, 360, -5000, left)) << "size " << size << " left " << left;
        }
    }
}

} // namespace
