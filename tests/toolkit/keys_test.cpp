// The key table: which codes set and clear which flag, and that every event asks for a redraw.
#include "gl_recorder.h"
#include "rasterkit/keys.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <algorithm>

using rasterkit::Keys;

namespace {

class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        resetToolkitState();
    }
};

TEST_F(KeysTest, EachFlaggedCodeSetsAndClearsExactlyItsFlag) {
    const struct {
        unsigned char code;
        int index;
    } cases[] = {{'a', 0}, {'m', 12}, {'z', 25}, {8, 26}, {13, 27}};
    for (const auto& c : cases) {
        rasterkit::ButtonsDown(c.code, 5, 7);
        for (int i = 0; i < rasterkit::keyCount; i++) {
            EXPECT_EQ(Keys[i], i == c.index ? 1 : 0) << "code " << int(c.code) << " flag " << i;
        }
        rasterkit::ButtonsUp(c.code, 0, 0);
        EXPECT_EQ(Keys[c.index], 0) << "code " << int(c.code);
    }
}

TEST_F(KeysTest, CodesWithoutAFlagChangeNothingButStillRequestARedraw) {
    const unsigned char codes[] = {'A', 'Z', '0', ' ', 9, 27, 127, 128, 200, 255, 0, 10};
    int events = 0;
    for (unsigned char code : codes) {
        rasterkit::ButtonsDown(code, 0, 0);
        rasterkit::ButtonsUp(code, 0, 0);
        events += 2;
    }
    for (int i = 0; i < rasterkit::keyCount; i++) {
        EXPECT_EQ(Keys[i], 0) << "flag " << i;
    }
    EXPECT_EQ(glrec::count(glrec::Op::PostRedisplay), events);
    EXPECT_EQ(glrec::calls.size(), static_cast<size_t>(events));
}

TEST_F(KeysTest, ReleaseOfAnotherCharacterLeavesTheFlagHeld) {
    rasterkit::ButtonsDown('q', 0, 0);
    rasterkit::ButtonsDown('w', 0, 0);
    rasterkit::ButtonsUp('Q', 0, 0); // Shift went down while q was held
    EXPECT_EQ(Keys[16], 1);
    EXPECT_EQ(Keys[rasterkit::keyW], 1);
    rasterkit::ButtonsUp('q', 0, 0);
    EXPECT_EQ(Keys[16], 0);
    EXPECT_EQ(Keys[rasterkit::keyW], 1);
}

TEST_F(KeysTest, RepeatedPressesKeepTheFlagAtOne) {
    for (int k = 0; k < 3; k++) {
        rasterkit::ButtonsDown('z', 0, 0);
    }
    EXPECT_EQ(Keys[rasterkit::keyZ], 1);
    EXPECT_EQ(glrec::count(glrec::Op::PostRedisplay), 3);
}

} // namespace
