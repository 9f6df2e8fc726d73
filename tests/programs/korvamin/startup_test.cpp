// korvamin's start-up: the exact outer calls of main, with their arguments, in order.
#include "gl_recorder.h"
#include "program_window.h"
#include "programs/korvamin/demo.h"
#include "programs/korvamin/window_icon.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace korvamin;

// Declared at global scope, because inside the unnamed namespace below it would name a different
// function, one with internal linkage and no definition.
int korvaminMain(int argc, char** argv);

namespace {

using glrec::Op;

TEST(KorvaminStartup, CallsInOrderWithTheDemoWindowValues) {
    glrec::reset();
    // Writable arrays, since main takes char** and a string literal is const. The null after the
    // last argument keeps argv[argc] null, as a real start does.
    char arg0[] = "korvamin";
    char arg1[] = "-display";
    char arg2[] = ":7";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    // The call can come back with 0 because the recorded main loop returns at once.
    EXPECT_EQ(korvaminMain(3, argv), 0);

    const std::vector<Op> expected = {
        Op::GlutInit,     Op::InitDisplayMode, Op::InitWindowSize, Op::InitWindowPosition,
        Op::CreateWindow, Op::ClearColor,      Op::Ortho2D,        Op::DisplayFunc,
        Op::KeyboardFunc, Op::KeyboardUpFunc,  Op::MainLoop,
    };
    EXPECT_EQ(glrec::outerOps(), expected);
    // As many calls in all as outer calls expected, so c[k] below is the call of expected[k]. A
    // different count stops the test before any indexing.
    ASSERT_EQ(glrec::calls.size(), expected.size());
    EXPECT_TRUE(glrec::errors.empty());

    const auto& c = glrec::calls;
    EXPECT_EQ(c[0].i[0], 3);
    EXPECT_EQ(c[0].text, (std::vector<std::string>{"korvamin", "-display", ":7"}));
    EXPECT_EQ(c[1].i[0], 2); // GLUT_DOUBLE | GLUT_RGB
    EXPECT_EQ(c[2].i[0], 800);
    EXPECT_EQ(c[2].i[1], 600);
    EXPECT_EQ(c[3].i[0], 200);
    EXPECT_EQ(c[3].i[1], 200);
    EXPECT_EQ(c[4].text, std::vector<std::string>{"KORVAMIN"});
    EXPECT_EQ(c[5].f, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.0f}));
    // Left, right, bottom, top: with bottom 600 and top 0, y grows downwards, one unit to a pixel
    // of the 800 x 600 window.
    EXPECT_EQ(c[6].d, (std::array<double, 4>{0.0, 800.0, 600.0, 0.0}));
}

TEST(KorvaminStartup, RegistersItsDisplayAndTheKeyTableCallbacks) {
    glrec::reset();
    char arg0[] = "korvamin";
    char* argv[] = {arg0, nullptr};
    korvaminMain(1, argv);
    EXPECT_EQ(glrec::displayCallback, &display);
    EXPECT_EQ(glrec::keyboardCallback, &rasterkit::ButtonsDown);
    EXPECT_EQ(glrec::keyboardUpCallback, &rasterkit::ButtonsUp);
}

TEST(KorvaminStartup, HandsItsOwnIconAndAFixedSizeToTheWindowManager) {
    glrec::reset();
    // The X11 recording is reset apart from the GL one, so the hints checked are those of this
    // run.
    x11rec::reset();
    char arg0[] = "korvamin";
    char* argv[] = {arg0, nullptr};
    korvaminMain(1, argv);
    programwindow::expectHints(korvaminWindowIcon, 800, 600);
}

} // namespace
