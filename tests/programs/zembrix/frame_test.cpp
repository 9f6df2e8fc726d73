// The frame: its call and primitive stream, the per-frame line, the scroll, the order of
// the collision tests against the move, the stopped state and the view pan.
#include "announce_recorder.h"
#include "game_state.h"
#include "gl_recorder.h"
#include "programs/zembrix/course.h"
#include "programs/zembrix/frame.h"
#include "programs/zembrix/player.h"
#include "programs/zembrix/player_texture.h"
#include "programs/zembrix/settings.h"
#include "rasterkit/grid.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace zembrix;

using glrec::Op;
using glrec::Primitive;
using rasterkit::Keys;

namespace {

const std::string arrayLine = "ARRAY (5) = [1 1 1 1 1]\n";
constexpr float restY = 539.199951171875f; // where the player comes to rest on the floor

// The drawn columns of one pipe size: rows of the top pipe, y and rows of the bottom pipe.
struct drawnSize {
    int topRows;
    int bottomY;
    int bottomRows;
};
const drawnSize drawnSizes[] = {{0, 0, 0}, {3, 344, 4}, {4, 408, 3}, {5, 536, 2}};

// The seven white quads of a pair of the given size drawn at x.
std::vector<Primitive> pairQuads(int x, int size) {
    const glrec::Colour white = glrec::rgb(1, 1, 1);
    std::vector<Primitive> out;
    const drawnSize& d = drawnSizes[size];
    for (int r = 0; r < d.topRows; r++) {
        out.push_back(glrec::rectQuad(white, x, 64 * r, x + 64, 64 * r + 64));
    }
    for (int r = 0; r < d.bottomRows; r++) {
        const int top = d.bottomY + 64 * r;
        out.push_back(glrec::rectQuad(white, x, top, x + 64, top + 64));
    }
    return out;
}

// The player's black cell and the 4096 points of its sprite at (x, y).
std::vector<Primitive> playerPrimitives(int x, int y) {
    std::vector<Primitive> out = {glrec::rectQuad(glrec::rgb(0, 0, 0), x, y, x + 64, y + 64)};
    for (int r = 0; r < 64; r++) {
        for (int c = 0; c < 64; c++) {
            const int* p = playerTexture + (r * 64 + c) * 3;
            out.push_back(glrec::point(glrec::ub(p[0], p[1], p[2]), x + c, y + r));
        }
    }
    return out;
}

// Every vertex moved by (dx, dy).
std::vector<Primitive> shifted(std::vector<Primitive> prims, int dx, int dy) {
    for (Primitive& p : prims) {
        for (auto& v : p.vertices) {
            v[0] += dx;
            v[1] += dy;
        }
    }
    return prims;
}

// What one frame left behind.
struct frameRecord {
    std::vector<Primitive> primitives;
    int alive;
    float pipePan;
    float playerY;
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGame();
        farCourse();
        ::testing::internal::CaptureStdout();
    }

    void TearDown() override {
        ::testing::internal::GetCapturedStdout();
    }

    // A course whose pairs stand far to the right, sizes 1, 2, 3, 1, ...
    static void farCourse() {
        for (int i = 0; i < pipeCount; i++) {
            pipeX[i] = 5000 + 300 * i;
            pipeSize[i] = i % 3 + 1;
        }
    }

    // The player at rest on the floor line.
    static void playerAtRest() {
        rectObjectPlayer.y = restY;
        rectObjectPlayer.velocityY = 0.0f;
    }

    // What the frames printed since the last call; capturing goes on for the next frames.
    static std::string output() {
        std::string text = ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        return text;
    }

    // Runs one frame and records it.
    static frameRecord frame() {
        glrec::reset();
        display();
        EXPECT_TRUE(glrec::errors.empty()) << glrec::errors.front();
        return {glrec::primitives(), alive, pipePan, rectObjectPlayer.y};
    }
};

TEST_F(FrameTest, OneFrameDrawsEveryPairTopThenBottomAndThePlayerLast) {
    const frameRecord f = frame();
    std::vector<Primitive> expected;
    for (int i = 0; i < pipeCount; i++) {
        const auto quads = pairQuads(pipeX[i] + 7, pipeSize[i]); // scrolled from 10 to 7
        expected.insert(expected.end(), quads.begin(), quads.end());
    }
    const auto player = playerPrimitives(360, 280); // 280.08 after the first fall
    expected.insert(expected.end(), player.begin(), player.end());
    ASSERT_EQ(f.primitives.size(), 224u + 1u + 4096u);
    for (size_t k = 0; k < expected.size(); k++) {
        ASSERT_EQ(f.primitives[k], expected[k]) << "primitive " << k;
    }
    const std::vector<Op> ops = glrec::outerOps();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], Op::Clear);
    EXPECT_EQ(glrec::calls[0].i[0], 0x4100);
    EXPECT_EQ(ops[1], Op::PostRedisplay);
    EXPECT_EQ(ops.back(), Op::SwapBuffers);
    EXPECT_EQ(glrec::count(Op::Clear), 1);
    EXPECT_EQ(glrec::count(Op::PostRedisplay), 1);
    EXPECT_EQ(glrec::count(Op::SwapBuffers), 1);
    EXPECT_EQ(output(), arrayLine);
}

TEST_F(FrameTest, EachSizeDrawsItsColumnsWhereTheLayoutPutsThem) {
    // The size-3 bottom column reaches y 664, below the window's bottom edge.
    const struct {
        int size;
        std::vector<std::array<int, 2>> spans; // top and bottom y of each white quad
    } cases[] = {
        {1, {{0, 64}, {64, 128}, {128, 192}, {344, 408}, {408, 472}, {472, 536}, {536, 600}}},
        {2, {{0, 64}, {64, 128}, {128, 192}, {192, 256}, {408, 472}, {472, 536}, {536, 600}}},
        {3, {{0, 64}, {64, 128}, {128, 192}, {192, 256}, {256, 320}, {536, 600}, {600, 664}}},
    };
    for (const auto& c : cases) {
        resetGame();
        farCourse();
        pipeX[0] = 93;
        pipeSize[0] = c.size;
        const frameRecord f = frame();
        for (size_t k = 0; k < c.spans.size(); k++) {
            EXPECT_EQ(f.primitives[k],
                      glrec::rectQuad(glrec::rgb(1, 1, 1), 100, c.spans[k][0], 164, c.spans[k][1]))
                << "size " << c.size << " quad " << k;
        }
    }
}

TEST_F(FrameTest, PipeDrawingXIsTruncatedTowardZero) {
    pipePan = 10.5f; // 7.5 after the scroll
    pipeX[0] = 100;
    pipeX[1] = -10;
    const frameRecord f = frame();
    EXPECT_EQ(f.primitives[0].vertices[0][0], 107);
    EXPECT_EQ(f.primitives[7].vertices[0][0], -2) << "-2.5 truncates to -2, not -3";
}

TEST(PrintIntArray, PrintsTheCountAndTheValuesSeparatedBySingleSpaces) {
    const int values[] = {-1, 42, 7, 2147483647};
    const struct {
        int count;
        const char* line;
    } cases[] = {
        {0, "ARRAY (0) = []\n"},
        {1, "ARRAY (1) = [-1]\n"},
        {4, "ARRAY (4) = [-1 42 7 2147483647]\n"},
        {-3, "ARRAY (-3) = []\n"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        printIntArray(values, c.count);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line);
    }
}

TEST_F(FrameTest, EveryFramePrintsExactlyOneArrayLine) {
    for (int f = 0; f < 12; f++) {
        frame();
        EXPECT_EQ(output(), arrayLine) << "frame " << f;
    }
}

TEST_F(FrameTest, CollisionTestsSeeThisFramesScrolledCourse) {
    // pipePan goes from 10 to 7 before the tests: pipeX 416 stands at 426 before the scroll
    // and 423 after it, pipeX 289 at 299 before and 296 after.
    const struct {
        int pipeX;
        int alive;
    } cases[] = {{416, 0}, {417, 1}, {289, 1}, {290, 0}};
    for (const auto& c : cases) {
        resetGame();
        farCourse();
        playerAtRest();
        pipeX[0] = c.pipeX;
        frame();
        EXPECT_EQ(alive, c.alive) << "pipeX " << c.pipeX;
    }
}

TEST_F(FrameTest, CollisionTestsSeeThePlayerBeforeThisFramesMove) {
    // Size-1 bottom box from y 344: a player at 280 only touches it, at 281 it is inside.
    const struct {
        float y, velocity; // the physics step adds 0.08 to the velocity: a move of +1 or -1
        int aliveAfterFirst;
        float drawnY;
        int aliveAfterSecond; // the player now at drawnY
    } cases[] = {{280.0f, 0.92f, 1, 281.0f, 0}, {281.0f, -1.08f, 0, 280.0f, 0}};
    for (const auto& c : cases) {
        resetGame();
        farCourse();
        pipeX[0] = 393; // at 400 after the first scroll
        pipeSize[0] = 1;
        rectObjectPlayer.y = c.y;
        rectObjectPlayer.velocityY = c.velocity;
        const frameRecord f = frame();
        EXPECT_EQ(f.alive, c.aliveAfterFirst) << "from y " << c.y;
        EXPECT_EQ(f.playerY, c.drawnY) << "from y " << c.y;
        EXPECT_EQ(f.primitives[224],
                  glrec::rectQuad(glrec::rgb(0, 0, 0), 360, int(c.drawnY), 424, int(c.drawnY) + 64))
            << "the picture shows the player after the move";
        EXPECT_EQ(frame().alive, c.aliveAfterSecond) << "from y " << c.y;
    }
}

TEST_F(FrameTest, AfterACollisionTheCourseStopsTheLiftRunsOutAndThePlayerRests) {
    playerAtRest();
    pipeX[0] = 419; // 426 after the first frame's scroll, 423 after the second's
    Keys[rasterkit::keyZ] = 1;
    const frameRecord arming = frame();
    Keys[rasterkit::keyZ] = 0;
    EXPECT_EQ(arming.alive, 1);
    EXPECT_EQ(arming.pipePan, 7.0f);
    EXPECT_EQ(liftUp, 3);

    const frameRecord hit = frame();
    EXPECT_EQ(hit.alive, 0);
    EXPECT_EQ(hit.pipePan, 4.0f) << "the collision frame still scrolls";
    EXPECT_EQ(hit.playerY, restY - 3.0f);

    Keys[rasterkit::keyZ] = 1; // held from now on: it must not arm again
    float y = hit.playerY;
    for (int f = 0; f < 2; f++) {
        const frameRecord lift = frame();
        EXPECT_EQ(lift.playerY, y - 3.0f) << "remaining lift frame " << f;
        y = lift.playerY;
    }
    for (int f = 0; f < 300; f++) {
        const frameRecord later = frame();
        ASSERT_EQ(later.pipePan, 4.0f) << "frame " << f;
        ASSERT_EQ(liftUp, 0) << "frame " << f;
        ASSERT_EQ(later.primitives[0].vertices[0][0], 423) << "pair 0 stands still";
    }
    EXPECT_EQ(rectObjectPlayer.velocityY, 0.0f);
    EXPECT_GE(rectObjectPlayer.y + 64.0f, 600.0f) << "at rest on the floor line";
    EXPECT_LT(rectObjectPlayer.y + 64.0f, 604.0f);
}

TEST_F(FrameTest, PlayerIsDrawnAtItsYTruncatedTowardZero) {
    // A running lift sets the velocity to -3 exactly, so the player is drawn at its y minus 3.
    // Rounding to nearest would draw 280.75 at 281 and -10.75 at -11; flooring would draw both
    // negative ones at -11. The player reaches negative y by lifting past the top edge.
    const struct {
        float y;
        int drawnY;
    } cases[] = {{283.5f, 280}, {283.75f, 280}, {-7.25f, -10}, {-7.75f, -10}, {-2.5f, -5}};
    for (const auto& c : cases) {
        resetGame();
        farCourse();
        rectObjectPlayer.y = c.y;
        liftUp = 2;
        const frameRecord f = frame();
        ASSERT_EQ(f.playerY, c.y - 3.0f) << "from y " << c.y;
        ASSERT_EQ(f.primitives.size(), 224u + 1u + 4096u);
        const std::vector<Primitive> player(f.primitives.begin() + 224, f.primitives.end());
        EXPECT_TRUE(player == playerPrimitives(360, c.drawnY))
            << "from y " << c.y << ": " << player[0] << " and its sprite";
    }
}

TEST_F(FrameTest, ALiftArmedInTheCrashFrameStillRaisesThePlayer) {
    // The physics step runs before the collision tests: in the frame of the crash the player
    // is still alive when z arms the lift, so it gets its three lift frames.
    playerAtRest();
    pipeX[0] = 393; // at 400 after the scroll: its bottom box reaches the resting player
    pipeSize[0] = 1;
    Keys[rasterkit::keyZ] = 1; // held throughout
    const frameRecord crash = frame();
    EXPECT_EQ(crash.alive, 0);
    EXPECT_EQ(liftUp, 3) << "armed while still alive";
    EXPECT_EQ(crash.playerY, restY) << "the arming frame moves by the floor's velocity 0";
    float y = crash.playerY;
    for (int f = 0; f < 3; f++) {
        const frameRecord lift = frame();
        EXPECT_EQ(lift.playerY, y - 3.0f) << "lift frame " << f;
        y = lift.playerY;
    }
    EXPECT_EQ(liftUp, 0);
    const frameRecord coast = frame();
    EXPECT_EQ(liftUp, 0) << "z held after the crash arms no further lift";
    EXPECT_EQ(coast.playerY, y - 2.92f) << "coasting up from the lift velocity";
}

TEST_F(FrameTest, PanKeysMovePipesAndPlayerTogetherAndChangeNoCollision) {
    // The same run twice: without the view pan, and with d and s held, then r.
    auto run = [](bool pan) {
        resetGame();
        farCourse();
        pipeX[0] = 428; // at 423 in the fifth frame, when the player is at 280.8
        std::vector<frameRecord> frames;
        for (int f = 0; f < 8; f++) {
            Keys[rasterkit::keyD] = Keys[rasterkit::keyS] = pan && f < 7;
            Keys[rasterkit::keyR] = pan && f == 7;
            frames.push_back(frame());
        }
        return frames;
    };
    const std::vector<frameRecord> still = run(false);
    const std::vector<frameRecord> panned = run(true);
    EXPECT_EQ(still[3].alive, 1);
    EXPECT_EQ(still[4].alive, 0) << "the run has its collision";
    for (int f = 0; f < 8; f++) {
        const int offset = f < 7 ? 2 * (f + 1) : 0;
        EXPECT_EQ(panned[f].alive, still[f].alive) << "frame " << f;
        EXPECT_EQ(panned[f].pipePan, still[f].pipePan) << "frame " << f;
        EXPECT_EQ(panned[f].playerY, still[f].playerY) << "frame " << f;
        EXPECT_TRUE(panned[f].primitives == shifted(still[f].primitives, offset, offset))
            << "frame " << f << " is the unpanned picture moved by " << offset;
    }
}

TEST_F(FrameTest, EveryPairIsTestedWhereverItStands) {
    for (int target : {0, 13, 31}) {
        resetGame();
        farCourse();
        playerAtRest();
        for (int i = 0; i < target; i++) {
            pipeX[i] = -3000 + 10 * i; // long past the player
        }
        pipeX[target] = 393; // at 400 after the scroll
        frame();
        EXPECT_EQ(alive, 0) << "pair " << target;
    }
    resetGame();
    farCourse();
    playerAtRest();
    frame();
    EXPECT_EQ(alive, 1) << "no pair near the player";
}

// Values the program never produces still give defined results: a size outside 1 to 3 is no
// pair, the visited range stays inside the course, positions beyond the int range saturate and
// a NaN position draws at 0 and collides with nothing.
TEST_F(FrameTest, OutOfRangeStateGivesDefinedResults) {
    playerAtRest();
    pipeX[6] = 393;
    pipeSize[5] = 0;
    pipeSize[6] = 4;
    pipeSize[7] = -1;
    EXPECT_EQ(frame().primitives.size(), 29u * 7u + 1u + 4096u);
    EXPECT_EQ(alive, 1);

    resetGame();
    farCourse();
    renderRangeL = -5;
    renderRangeH = 100;
    EXPECT_EQ(frame().primitives.size(), 224u + 1u + 4096u);

    resetGame();
    farCourse();
    pipePan = -1e10f;
    rectObjectPlayer.y = -1e20f;
    frameRecord f = frame();
    EXPECT_EQ(f.primitives[0].vertices[0][0], INT_MIN);
    EXPECT_EQ(f.primitives[224].vertices[0][1], INT_MIN);

    resetGame();
    farCourse();
    pipeX[0] = 393;
    rectObjectPlayer.y = std::numeric_limits<float>::quiet_NaN();
    f = frame();
    EXPECT_EQ(f.alive, 1);
    EXPECT_EQ(f.primitives[224], glrec::rectQuad(glrec::rgb(0, 0, 0), 360, 0, 424, 64));
}

TEST(PlayerTexture, IsAFullColourSpriteFillingItsSquare) {
    int grey = 0;
    for (int k = 0; k < 64 * 64; k++) {
        const int* p = playerTexture + 3 * k;
        for (int c = 0; c < 3; c++) {
            ASSERT_GE(p[c], 0);
            ASSERT_LE(p[c], 255);
        }
        ASSERT_FALSE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "white pixel " << k;
        ASSERT_FALSE(p[0] == 255 && p[1] == 0 && p[2] == 255) << "key-colour pixel " << k;
        grey += p[0] == p[1] && p[1] == p[2];
    }
    EXPECT_LT(grey, 64) << "a full-colour picture";
    // The corners are backdrop, not ground: each is a colour of its own.
    const int corners[] = {0, 63, 63 * 64, 63 * 64 + 63};
    for (int k : corners) {
        const int* p = playerTexture + 3 * k;
        EXPECT_FALSE(p[0] == p[1] && p[1] == p[2]) << "corner " << k;
    }
}

} // namespace

// The frame whose test first stops the course tells where, numbered as the pipes come; the
// frames after it tell nothing more.
TEST_F(FrameTest, TheCrashFrameAnnouncesThePipeThatStoppedTheCourse) {
    const struct {
        std::vector<int> hit; // pairs standing at the player in the crash frame
        const char* told;
    } cases[] = {
        {{0}, "The course stopped at pipe 1: New game starts again"},
        {{3}, "The course stopped at pipe 4: New game starts again"},
        {{31}, "The course stopped at pipe 32: New game starts again"},
        {{3, 4}, "The course stopped at pipe 4: New game starts again"},
    };
    for (const auto& c : cases) {
        resetGame();
        farCourse();
        playerAtRest();
        announcetest::startRecording();
        for (int i = 0; i < c.hit.front(); i++) {
            pipeX[i] = -3000 + 10 * i; // long past the player
        }
        for (int i : c.hit) {
            pipeX[i] = 393; // at 400 after the scroll
        }
        frame();
        EXPECT_EQ(announcetest::heard, std::vector<std::string>{c.told});
        for (int f = 0; f < 5; f++) {
            frame();
        }
        EXPECT_EQ(announcetest::heard.size(), 1u) << "told once";
        announcetest::stopRecording();
    }
}

TEST_F(FrameTest, ACourseStillRunningAnnouncesNothing) {
    playerAtRest();
    announcetest::startRecording();
    for (int f = 0; f < 5; f++) {
        frame();
    }
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(announcetest::heard.empty());
    announcetest::stopRecording();
}
