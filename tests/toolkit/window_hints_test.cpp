// The window's hints to the window manager: openWindow fixes its size (least and greatest both
// the window's), keeps GLUT's position and size hints, names the process and hands over the
// icon's values as they are, right after glutCreateWindow and with no GL call of its own.
#include "gl_recorder.h"
#include "rasterkit/window_hints.h"
#include "test_window.h"
#include "x11_recorder.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Two pictures, 2 x 1 and 1 x 1, in the layout of _NET_WM_ICON: opaque red and see-through
// green, then a half-transparent white.
const unsigned long iconValues[] = {2, 1, 0xffff0000, 0x0000ff00, 1, 1, 0x80ffffff};
const rasterkit::WindowIcon icon = {iconValues, 7};

// The properties set, by name, in the order they were set.
std::vector<std::string> propertyNames() {
    std::vector<std::string> names;
    for (const x11rec::Property& p : x11rec::properties) {
        names.push_back(p.name);
    }
    return names;
}

struct SizeCase {
    int width;
    int height;
};

class FixedSize : public testing::TestWithParam<SizeCase> {};

TEST_P(FixedSize, LeastAndGreatestSizeAreTheWindowsAndGlutsHintsStay) {
    const SizeCase& c = GetParam();
    glrec::reset();
    x11rec::reset();
    x11rec::windowHints = {USPosition | USSize, 200, 200, c.width, c.height, 0, 0, 0, 0};
    openTestWindow("MOLVEK", c.width, c.height, icon);

    ASSERT_EQ(x11rec::normalHints.size(), 1u);
    const x11rec::NormalHints& set = x11rec::normalHints[0];
    EXPECT_EQ(set.window, x11rec::currentWindow);
    EXPECT_EQ(set.glCallsBefore, 5u); // glutInit to glutCreateWindow
    EXPECT_EQ(set.hints.flags, USPosition | USSize | PMinSize | PMaxSize);
    EXPECT_EQ(set.hints.x, 200);
    EXPECT_EQ(set.hints.y, 200);
    EXPECT_EQ(set.hints.width, c.width);
    EXPECT_EQ(set.hints.height, c.height);
    EXPECT_EQ(set.hints.minWidth, c.width);
    EXPECT_EQ(set.hints.maxWidth, c.width);
    EXPECT_EQ(set.hints.minHeight, c.height);
    EXPECT_EQ(set.hints.maxHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FixedSize,
                         testing::Values(SizeCase{400, 600}, SizeCase{800, 600}, SizeCase{1, 1},
                                         SizeCase{4096, 17}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(WindowHints, WithoutHintsToReadBackOnlyTheSizeIsHinted) {
    glrec::reset();
    x11rec::reset();
    x11rec::windowHasHints = false;
    openTestWindow("MOLVEK", 320, 200, icon);
    ASSERT_EQ(x11rec::normalHints.size(), 1u);
    const x11rec::SizeHints& set = x11rec::normalHints[0].hints;
    EXPECT_EQ(set.flags, PMinSize | PMaxSize);
    EXPECT_EQ(set.x, 0);
    EXPECT_EQ(set.width, 0);
    EXPECT_EQ(set.minWidth, 320);
    EXPECT_EQ(set.maxHeight, 200);
}

TEST(WindowHints, NamesTheProcessAndHandsOverTheIconAsItIs) {
    glrec::reset();
    x11rec::reset();
    openTestWindow("MOLVEK", 400, 600, icon);
    ASSERT_EQ(propertyNames(), (std::vector<std::string>{"_NET_WM_PID", "_NET_WM_ICON"}));

    const x11rec::Property& pid = x11rec::properties[0];
    EXPECT_EQ(pid.type, "CARDINAL");
    EXPECT_EQ(pid.format, 32);
    EXPECT_EQ(pid.mode, PropModeReplace);
    EXPECT_EQ(pid.window, x11rec::currentWindow);
    EXPECT_EQ(pid.values, std::vector<unsigned long>{static_cast<unsigned long>(getpid())});

    const x11rec::Property& set = x11rec::properties[1];
    EXPECT_EQ(set.type, "CARDINAL");
    EXPECT_EQ(set.format, 32);
    EXPECT_EQ(set.mode, PropModeReplace);
    EXPECT_EQ(set.window, x11rec::currentWindow);
    EXPECT_EQ(set.values, std::vector<unsigned long>(iconValues, iconValues + 7));
    // Nothing but GLUT's five start-up calls, before and after.
    EXPECT_EQ(set.glCallsBefore, 5u);
    EXPECT_EQ(glrec::calls.size(), 5u);
}

TEST(WindowHints, AWindowWithoutAnIconGetsItsSizeAndProcessOnly) {
    glrec::reset();
    x11rec::reset();
    openTestWindow("consumer", 200, 100);
    EXPECT_EQ(propertyNames(), std::vector<std::string>{"_NET_WM_PID"});
    ASSERT_EQ(x11rec::normalHints.size(), 1u);
    EXPECT_EQ(x11rec::normalHints[0].hints.maxWidth, 200);
}

TEST(WindowHints, DoNothingWithoutACurrentContext) {
    glrec::reset();
    x11rec::reset();
    rasterkit::hintWindow(400, 600, icon);
    EXPECT_TRUE(x11rec::normalHints.empty());
    EXPECT_TRUE(x11rec::properties.empty());
    EXPECT_TRUE(glrec::calls.empty());
}

} // namespace
