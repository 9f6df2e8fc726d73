// The key table: which codes set and clear which flag, which presses the record holds and in
// what order, and that every event asks for a redraw.
#include "gl_recorder.h"
#include "rasterkit/keys.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using rasterkit::Keys;

namespace {

// Sends key events to ButtonsDown and ButtonsUp and checks the two things they maintain side by
// side: the Keys flags, which tell what is held now, and a record of presses. takeKeyPresses hands
// that record to the frame as framePresses and framePressCount, and keyPressed counts only what
// was handed over, so a test must call it between the events and the count. Events are also
// expected to request a redraw, which the GL recorder counts. All this state is global and is
// reset before each test.
class KeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glrec::reset();
        resetToolkitState();
    }
};

TEST_F(KeysTest, EachFlaggedCodeSetsAndClearsExactlyItsFlag) {
    // Letters take their distance from 'a', so 'm' is 12. Codes 8 and 13 follow directly after
    // 'z', at 26 and 27.
    const struct {
        unsigned char code;
        int index;
    } cases[] = {{'a', 0}, {'m', 12}, {'z', 25}, {8, 26}, {13, 27}};
    for (const auto& c : cases) {
        // The last two arguments are the pointer position that GLUT passes along; the flags must
        // not depend on it.
        rasterkit::ButtonsDown(c.code, 5, 7);
        // Looks at the whole table, so a press that set a second flag, or a flag left over from
        // the case before, would fail.
        for (int i = 0; i < rasterkit::keyCount; i++) {
            EXPECT_EQ(Keys[i], i == c.index ? 1 : 0) << "code " << int(c.code) << " flag " << i;
        }
        rasterkit::ButtonsUp(c.code, 0, 0);
        EXPECT_EQ(Keys[c.index], 0) << "code " << int(c.code);
    }
}

TEST_F(KeysTest, CodesWithoutAFlagChangeNothingButStillRequestARedraw) {
    // Subtracting 'a' gives -32 for 'A' and 103 for 200, neither of them the index of a named key,
    // so a code has to be checked before it is used as an index. Line feed, 10, is not enter,
    // which is 13.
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
    // The total equals the number of redraw requests, so these events caused no other recorded
    // call.
    EXPECT_EQ(glrec::calls.size(), static_cast<size_t>(events));
}

TEST_F(KeysTest, ReleaseOfAnotherCharacterLeavesTheFlagHeld) {
    rasterkit::ButtonsDown('q', 0, 0);
    rasterkit::ButtonsDown('w', 0, 0);
    rasterkit::ButtonsUp('Q', 0, 0); // Shift went down while q was held
    // Index 16 is q. Flags follow characters, not physical keys: a release that arrives as 'Q'
    // matches no flag, so q counts as held until a release of 'q' comes in.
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
    // Each repeated press is a press of its own.
    rasterkit::takeKeyPresses();
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyZ), 3);
}

TEST_F(KeysTest, EveryKeyHasANameForItsFlag) {
    const struct {
        int name;
        int index;
        unsigned char code;
    } cases[] = {
        {rasterkit::keyA, 0, 'a'},     {rasterkit::keyB, 1, 'b'},  {rasterkit::keyC, 2, 'c'},
        {rasterkit::keyD, 3, 'd'},     {rasterkit::keyE, 4, 'e'},  {rasterkit::keyF, 5, 'f'},
        {rasterkit::keyG, 6, 'g'},     {rasterkit::keyH, 7, 'h'},  {rasterkit::keyI, 8, 'i'},
        {rasterkit::keyJ, 9, 'j'},     {rasterkit::keyK, 10, 'k'}, {rasterkit::keyL, 11, 'l'},
        {rasterkit::keyM, 12, 'm'},    {rasterkit::keyN, 13, 'n'}, {rasterkit::keyO, 14, 'o'},
        {rasterkit::keyP, 15, 'p'},    {rasterkit::keyQ, 16, 'q'}, {rasterkit::keyR, 17, 'r'},
        {rasterkit::keyS, 18, 's'},    {rasterkit::keyT, 19, 't'}, {rasterkit::keyU, 20, 'u'},
        {rasterkit::keyV, 21, 'v'},    {rasterkit::keyW, 22, 'w'}, {rasterkit::keyX, 23, 'x'},
        {rasterkit::keyY, 24, 'y'},    {rasterkit::keyZ, 25, 'z'}, {rasterkit::keyBackspace, 26, 8},
        {rasterkit::keyEnter, 27, 13},
    };
    for (const auto& c : cases) {
        // The constant's number and the index that the event handlers use are checked separately,
        // as either could change without the other.
        EXPECT_EQ(c.name, c.index) << "key " << int(c.code);
        rasterkit::ButtonsDown(c.code, 0, 0);
        EXPECT_EQ(Keys[c.name], 1) << "key " << int(c.code);
        rasterkit::ButtonsUp(c.code, 0, 0);
    }
}

// Key events as GLUT delivers them between two frames ("+c" a press of code c, "-c" its
// release; "\b" is backspace, "\r" enter), then the frame's record: the indices of its presses, in
// order.
TEST_F(KeysTest, TheFrameRecordHoldsEachPressOnceInTheOrderTheyCame) {
    const struct {
        const char* name;
        const char* events;
        std::vector<int> presses;
    } cases[] = {
        {"one press", "+m", {12}},
        {"a press and its release", "+m-m", {12}},
        {"a release only", "-m", {}},
        {"two overlapping, let go in order", "+b+a-b-a", {1, 0}},
        {"backspace and enter among letters", "+\r+x+\b", {27, 23, 26}},
        {"auto-repeat: presses without release", "+e+e+e-e", {4, 4, 4}},
        {"codes without a flag", "+A+ +9-A", {}},
    };
    for (const auto& c : cases) {
        // Some cases end with keys still down, such as "+m", so flags and record must be cleared
        // before the next one.
        resetToolkitState();
        const std::string events = c.events;
        // Each event is two characters, a sign and a code. "+b+a-b-a" reads as press b, press a,
        // release b, release a and gives {1, 0}, the order of the presses. In "+A+ +9-A" the
        // second pair is a press of the space bar.
        for (size_t e = 0; e < events.size(); e += 2) {
            const unsigned char code = static_cast<unsigned char>(events[e + 1]);
            if (events[e] == '+') {
                rasterkit::ButtonsDown(code, 0, 0);
            } else {
                rasterkit::ButtonsUp(code, 0, 0);
            }
        }
        rasterkit::takeKeyPresses();
        // Only the first framePressCount entries belong to the frame, so the comparison stops
        // there.
        EXPECT_EQ(std::vector<int>(rasterkit::framePresses,
                                   rasterkit::framePresses + rasterkit::framePressCount),
                  c.presses)
            << c.name;
        // The next frame, with no event between, has no press.
        rasterkit::takeKeyPresses();
        EXPECT_EQ(rasterkit::framePressCount, 0) << c.name;
    }
}

TEST_F(KeysTest, KeyPressedCountsTheFramesPressesOfOneKey) {
    rasterkit::ButtonsDown('c', 0, 0);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyC), 0) << "not before the frame takes it";
    rasterkit::ButtonsDown('z', 0, 0);
    rasterkit::ButtonsUp('c', 0, 0);
    rasterkit::ButtonsDown('c', 0, 0);
    rasterkit::takeKeyPresses();
    // The count covers the whole record: the two presses of c have one of z between them and still
    // add up.
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyC), 2);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyZ), 1);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyD), 0);
    // Held on into the next frame: the flags stay, the presses do not.
    rasterkit::takeKeyPresses();
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyC), 0);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyZ), 0);
    EXPECT_EQ(Keys[rasterkit::keyC], 1);
    EXPECT_EQ(Keys[rasterkit::keyZ], 1);
}

TEST_F(KeysTest, PressesBeyondTheRecordsThirtyTwoBeforeAFrameAreDropped) {
    // The first 32 presses are a and the last eight are b, so the counts per key tell which ones
    // were lost: the newest, not the oldest.
    for (int k = 0; k < 40; k++) {
        rasterkit::ButtonsDown(k < 32 ? 'a' : 'b', 0, 0);
    }
    EXPECT_EQ(glrec::count(glrec::Op::PostRedisplay), 40);
    rasterkit::takeKeyPresses();
    EXPECT_EQ(rasterkit::framePressCount, 32);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyA), 32);
    EXPECT_EQ(rasterkit::keyPressed(rasterkit::keyB), 0);
    // The flag is set although the press was dropped, so a key can be held without any press of it
    // in the record. Code that needs to know what is down must read Keys.
    EXPECT_EQ(Keys[rasterkit::keyB], 1);
}

} // namespace
