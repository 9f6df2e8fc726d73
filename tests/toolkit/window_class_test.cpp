// The window class: its names from the title, and openWindow setting it on the new window
// right after glutCreateWindow, with no GL call of its own.
#include "gl_recorder.h"
#include "rasterkit/window_class.h"
#include "test_window.h"
#include "x11_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glrec::Op;

struct NamesCase {
    const char* title;
    const char* instance;
    const char* windowClass;
};

class WindowClassNames : public testing::TestWithParam<NamesCase> {};

TEST_P(WindowClassNames, InstanceInLowerCaseAndClassWithACapital) {
    const NamesCase& c = GetParam();
    char instance[rasterkit::windowClassSize];
    char windowClass[rasterkit::windowClassSize];
    rasterkit::windowClassNames(c.title, instance, windowClass);
    EXPECT_STREQ(instance, c.instance);
    EXPECT_STREQ(windowClass, c.windowClass);
}

INSTANTIATE_TEST_SUITE_P(Titles, WindowClassNames,
                         testing::Values(NamesCase{"MOLVEK", "molvek", "Molvek"},
                                         NamesCase{"zembrix", "zembrix", "Zembrix"},
                                         NamesCase{"KORVAMIN", "korvamin", "Korvamin"},
                                         // Only ASCII letters change case; the rest stays as it is.
                                         NamesCase{"My Demo 2", "my demo 2", "My demo 2"},
                                         NamesCase{"3D View", "3d view", "3d view"},
                                         NamesCase{"\xc3\x89T\xc3\x89", "\xc3\x89t\xc3\x89",
                                                   "\xc3\x89t\xc3\x89"},
                                         NamesCase{"", "", ""}));

// Every letter of the alphabet, written out, and every other byte: a bound of the letter range
// that is one off keeps a capital (or lowers a neighbour such as '@', '[', '`' or '{').
TEST(WindowClassNames, LowersEveryCapitalAndNoOtherByte) {
    char instance[rasterkit::windowClassSize];
    char windowClass[rasterkit::windowClassSize];
    rasterkit::windowClassNames("ABCDEFGHIJKLMNOPQRSTUVWXYZ", instance, windowClass);
    EXPECT_STREQ(instance, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(windowClass, "Abcdefghijklmnopqrstuvwxyz");
    rasterkit::windowClassNames("abcdefghijklmnopqrstuvwxyz", instance, windowClass);
    EXPECT_STREQ(instance, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(windowClass, "Abcdefghijklmnopqrstuvwxyz");

    const std::string capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string small = "abcdefghijklmnopqrstuvwxyz";
    for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (capitals.find(c) != std::string::npos) {
            continue;
        }
        // The byte after a marker that is no letter, so that only the instance rule applies to
        // it; first, so that the class's capital applies to it.
        const char inside[] = {'.', c, '\0'};
        rasterkit::windowClassNames(inside, instance, windowClass);
        EXPECT_EQ(instance[1], c) << "byte " << byte;
        EXPECT_EQ(windowClass[1], c) << "byte " << byte;
        const char first[] = {c, '\0'};
        rasterkit::windowClassNames(first, instance, windowClass);
        EXPECT_EQ(instance[0], c) << "byte " << byte;
        const std::size_t letter = small.find(c);
        const char expectedFirst = letter == std::string::npos ? c : capitals[letter];
        EXPECT_EQ(windowClass[0], expectedFirst) << "byte " << byte;
    }
}

TEST(WindowClassNames, LongTitlesAreCutToSixtyThreeCharacters) {
    const std::string title(100, 'Q');
    char instance[rasterkit::windowClassSize];
    char windowClass[rasterkit::windowClassSize];
    rasterkit::windowClassNames(title.c_str(), instance, windowClass);
    EXPECT_EQ(std::string(instance), std::string(63, 'q'));
    EXPECT_EQ(std::string(windowClass), "Q" + std::string(62, 'q'));

    const std::string fits(63, 'Q');
    rasterkit::windowClassNames(fits.c_str(), instance, windowClass);
    EXPECT_EQ(std::string(instance), std::string(63, 'q'));
}

TEST(OpenWindow, SetsTheClassOfTheNewWindowRightAfterCreatingIt) {
    glrec::reset();
    x11rec::reset();
    openTestWindow("MOLVEK", 400, 600);

    const std::vector<Op> expected = {Op::GlutInit, Op::InitDisplayMode, Op::InitWindowSize,
                                      Op::InitWindowPosition, Op::CreateWindow};
    EXPECT_EQ(glrec::outerOps(), expected);
    ASSERT_EQ(x11rec::classHints.size(), 1u);
    const x11rec::ClassHint& hint = x11rec::classHints[0];
    EXPECT_EQ(hint.instance, "molvek");
    EXPECT_EQ(hint.windowClass, "Molvek");
    EXPECT_EQ(hint.window, x11rec::currentWindow);
    EXPECT_EQ(hint.glCallsBefore, 5u);
}

TEST(NameWindowClass, DoesNothingWithoutACurrentContext) {
    glrec::reset();
    x11rec::reset();
    rasterkit::nameWindowClass("MOLVEK");
    EXPECT_TRUE(x11rec::classHints.empty());
    EXPECT_TRUE(glrec::calls.empty());
}

} // namespace
