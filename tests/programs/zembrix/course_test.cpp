// The course: randInt, the order of the draws, the listing and the ranges of a laid course.
#include "game_state.h"
#include "programs/zembrix/course.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace zembrix;

namespace {

class CourseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGame();
    }

    // Seeds the generator, lays the course and returns what generatePipes printed.
    static std::string layCourse(unsigned seed) {
        // Seeding comes right before the draws, so the seed alone decides the course. The listing
        // is returned while the course itself stays in pipeX and pipeSize for the caller to
        // inspect.
        srand(seed);
        ::testing::internal::CaptureStdout();
        generatePipes();
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(CourseTest, ListingIsThirtyTwoPositionLinesThenThirtyTwoSizeLines) {
    const std::string listing = layCourse(20260101);
    std::ostringstream expected;
    // The expected text is built from the arrays after the course is laid, so this checks that the
    // listing agrees with them, not which values they hold.
    for (int i = 0; i < pipeCount; i++) {
        expected << "pipe[" << i << "] = " << pipeX[i] << "\n";
    }
    for (int i = 0; i < pipeCount; i++) {
        expected << "pipeSize[" << i << "] = " << pipeSize[i] << "\n";
    }
    EXPECT_EQ(listing, expected.str());
}

TEST_F(CourseTest, SameSeedLaysTheSameCourse) {
    const std::string first = layCourse(4242);
    // The second call overwrites the global arrays, so the first course is copied out beforehand.
    const std::vector<int> firstX(std::begin(pipeX), std::end(pipeX));
    const std::vector<int> firstSize(std::begin(pipeSize), std::end(pipeSize));
    const std::string second = layCourse(4242);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstX, std::vector<int>(std::begin(pipeX), std::end(pipeX)));
    EXPECT_EQ(firstSize, std::vector<int>(std::begin(pipeSize), std::end(pipeSize)));
    EXPECT_NE(first, layCourse(4243));
}

TEST_F(CourseTest, FirstThirtyTwoDrawsAreTheGapsAndTheNextThirtyTwoTheSizes) {
    for (unsigned seed : {1u, 77u, 123456789u}) {
        srand(seed);
        int draws[2 * pipeCount];
        // The raw values are taken first, and layCourse then seeds again with the same number, so
        // the course is built from this very sequence.
        for (int& d : draws) {
            d = rand();
        }
        layCourse(seed);
        int position = 800;
        for (int i = 0; i < pipeCount; i++) {
            // A gap is 200 to 400, which is 201 values. A first draw of 1000 gives 1000 % 201 =
            // 196, a gap of 396 and a first position of 1196; as a size draw, 1000 % 3 = 1 gives
            // size 2.
            position += 200 + draws[i] % 201;
            EXPECT_EQ(pipeX[i], position) << "seed " << seed << " pair " << i;
            EXPECT_EQ(pipeSize[i], 1 + draws[pipeCount + i] % 3)
                << "seed " << seed << " pair " << i;
        }
    }
}

TEST_F(CourseTest, EveryGapPositionAndSizeIsInRange) {
    for (unsigned seed = 0; seed < 200; seed++) {
        layCourse(seed);
        // The first gap is added to the starting position 800, hence 1000 to 1200.
        EXPECT_GE(pipeX[0], 1000) << "seed " << seed;
        EXPECT_LE(pipeX[0], 1200) << "seed " << seed;
        for (int i = 0; i < pipeCount; i++) {
            if (i > 0) {
                EXPECT_GE(pipeX[i] - pipeX[i - 1], 200) << "seed " << seed << " pair " << i;
                EXPECT_LE(pipeX[i] - pipeX[i - 1], 400) << "seed " << seed << " pair " << i;
            }
            EXPECT_GE(pipeSize[i], 1) << "seed " << seed << " pair " << i;
            EXPECT_LE(pipeSize[i], 3) << "seed " << seed << " pair " << i;
        }
        // The last position is 800 plus 32 gaps, so it lies between 800 + 32 * 200 = 7200 and 800
        // + 32 * 400 = 13600.
        EXPECT_GE(pipeX[pipeCount - 1], 7200) << "seed " << seed;
        EXPECT_LE(pipeX[pipeCount - 1], 13600) << "seed " << seed;
    }
}

// Each call takes exactly one value r of the sequence and returns lo + r mod (hi - lo + 1); the
// ranges the program never uses still give a defined value (a reversed range gives lo).
TEST_F(CourseTest, RandIntTakesOneValueAndMapsItIntoTheRange) {
    // The expected values are computed in long long because the full int range has 2^32 values,
    // more than an int can count. For -10 to -1 the width is 10, so r = 37 gives -10 + 7 = -3.
    const struct {
        int lo, hi;
        long long (*expected)(long long r);
    } cases[] = {
        {5, 5, [](long long) { return 5LL; }},
        {200, 400, [](long long r) { return 200 + r % 201; }},
        {1, 3, [](long long r) { return 1 + r % 3; }},
        {-10, -1, [](long long r) { return -10 + r % 10; }},
        {INT_MIN, INT_MAX, [](long long r) { return INT_MIN + r; }},
        {0, INT_MAX, [](long long r) { return r % (INT_MAX + 1LL); }},
        {7, 3, [](long long) { return 7LL; }},
    };
    for (const auto& c : cases) {
        for (unsigned seed : {3u, 99u}) {
            srand(seed);
            const long long r = rand();
            const int next = rand();
            // Seeding again replays the sequence: randInt must use up its first value and no more,
            // so the rand() after it returns the second, kept in next. This holds even for 5 to 5
            // and the reversed range, where the value drawn has no effect on the result.
            srand(seed);
            EXPECT_EQ(randInt(c.lo, c.hi), c.expected(r)) << c.lo << ".." << c.hi;
            EXPECT_EQ(rand(), next) << c.lo << ".." << c.hi << " took more than one value";
        }
    }
}

} // namespace
