// The announce channel: natively nothing listens; an announcer gets each text as it was given.
#include "announce_recorder.h"
#include "gl_recorder.h"
#include "rasterkit/announce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using announcetest::heard;

namespace {

TEST(AnnounceTest, NativelyTheTextGoesNowhereAndNoGlCallIsMade) {
    glrec::reset();
    EXPECT_EQ(rasterkit::announcer, nullptr);
    rasterkit::announce("Solved in 3 guesses");
    EXPECT_TRUE(glrec::primitives().empty());
    EXPECT_TRUE(glrec::errors.empty());
}

TEST(AnnounceTest, TheAnnouncerGetsEachTextInOrder) {
    announcetest::startRecording();
    char buffer[] = "first";
    rasterkit::announce(buffer);
    buffer[0] = 'F'; // the program may write its buffer again
    rasterkit::announce(buffer);
    rasterkit::announce("");
    rasterkit::announce(nullptr); // no text: nothing to hand on
    announcetest::stopRecording();
    rasterkit::announce("after");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "First", ""}));
}

} // namespace
