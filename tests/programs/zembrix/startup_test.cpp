// Start-up: zembrix's main, renamed zembrixMain for this test, run against the recording GL.
//
// Standard output is swapped for an unbuffered stream that notes, for every write, how many GL
// calls had been recorded by then, so the test sees where the course listing falls in the
// start-up sequence.
#include "gl_recorder.h"
#include "program_window.h"
#include "programs/zembrix/course.h"
#include "programs/zembrix/frame.h"
#include "programs/zembrix/window_icon.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/types.h>
#include <vector>

using namespace zembrix;

int zembrixMain(int argc, char** argv);

namespace {

using glrec::Op;

struct write {
    std::string text;
    size_t callsBefore; // GL calls recorded when the text was written
};
std::vector<write> writes;

ssize_t recordWrite(void*, const char* buffer, size_t size) {
    writes.push_back({std::string(buffer, size), glrec::calls.size()});
    return static_cast<ssize_t>(size);
}

TEST(ZembrixStartup, OpensTheWindowSetsTheViewLaysTheCourseThenRegistersTheCallbacks) {
    cookie_io_functions_t io = {nullptr, recordWrite, nullptr, nullptr};
    FILE* log = fopencookie(nullptr, "w", io);
    ASSERT_NE(log, nullptr);
    setvbuf(log, nullptr, _IONBF, 0);
    FILE* const original = stdout;
    stdout = log;
    glrec::reset();
    x11rec::reset();
    char name[] = "zembrix";
    char* argv[] = {name, nullptr};
    const time_t before = time(nullptr);
    const int status = zembrixMain(1, argv);
    const time_t after = time(nullptr);
    stdout = original;
    fclose(log);

    EXPECT_EQ(status, 0);
    const std::vector<Op> expectedOps = {
        Op::GlutInit,     Op::InitDisplayMode, Op::InitWindowSize, Op::InitWindowPosition,
        Op::CreateWindow, Op::ClearColor,      Op::Ortho2D,        Op::DisplayFunc,
        Op::KeyboardFunc, Op::KeyboardUpFunc,  Op::MainLoop,
    };
    ASSERT_EQ(glrec::outerOps(), expectedOps);
    const auto& calls = glrec::calls;
    EXPECT_EQ(calls[0].i[0], 1);
    EXPECT_EQ(calls[0].text, std::vector<std::string>{"zembrix"});
    EXPECT_EQ(calls[1].i[0], 2);
    EXPECT_EQ(calls[2].i[0], 800);
    EXPECT_EQ(calls[2].i[1], 600);
    EXPECT_EQ(calls[3].i[0], 200);
    EXPECT_EQ(calls[3].i[1], 200);
    EXPECT_EQ(calls[4].text, std::vector<std::string>{"zembrix"});
    EXPECT_EQ(calls[5].f, (std::array<float, 4>{0.3f, 0.3f, 0.3f, 0.0f}));
    EXPECT_EQ(calls[6].d, (std::array<double, 4>{0.0, 800.0, 600.0, 0.0}));
    EXPECT_EQ(glrec::displayCallback, &display);
    EXPECT_EQ(glrec::keyboardCallback, &rasterkit::ButtonsDown);
    EXPECT_EQ(glrec::keyboardUpCallback, &rasterkit::ButtonsUp);
    programwindow::expectHints(zembrixWindowIcon, 800, 600);

    // The whole listing is printed between gluOrtho2D and glutDisplayFunc.
    std::string listing;
    for (const write& w : writes) {
        EXPECT_EQ(w.callsBefore, 7u) << "written at the wrong place: " << w.text;
        listing += w.text;
    }

    // The course is the one that srand(time(NULL)) gives, taken from the start of the sequence.
    const std::vector<int> laidX(std::begin(pipeX), std::end(pipeX));
    const std::vector<int> laidSize(std::begin(pipeSize), std::end(pipeSize));
    bool matched = false;
    for (time_t t = before; t <= after && !matched; t++) {
        srand(static_cast<unsigned int>(t));
        ::testing::internal::CaptureStdout();
        generatePipes();
        const std::string again = ::testing::internal::GetCapturedStdout();
        matched = again == listing &&
                  laidX == std::vector<int>(std::begin(pipeX), std::end(pipeX)) &&
                  laidSize == std::vector<int>(std::begin(pipeSize), std::end(pipeSize));
    }
    EXPECT_TRUE(matched) << "the course is not the one seeded with the start-up time";
}

} // namespace
