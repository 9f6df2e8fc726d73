// The word game's start-up sequence, through its real main compiled as molvekMain.
#include "molvek_support.h"
#include "program_window.h"
#include "programs/molvek/frame.h"
#include "programs/molvek/window_icon.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace molvek;

int molvekMain(int argc, char** argv);

using glrec::Op;

namespace {

// Joins the names of the outer calls with single spaces and no trailing one, so a whole call
// sequence can be compared as one string.
std::string opNames() {
    std::string out;
    for (Op op : glrec::outerOps()) {
        std::ostringstream name;
        name << op;
        out += (out.empty() ? "" : " ") + name.str();
    }
    return out;
}

// Prints the calls made so far on standard error when the process ends.
void printOpsAtExit() {
    // exit runs its handlers in reverse order of registration, so this one, registered inside the
    // test, runs before static objects built earlier are destroyed.
    std::fprintf(stderr, "ops: %s\n", opNames().c_str());
}

// The main loop is left out because both outcomes share this prefix: a successful start appends
// glutMainLoop, a start without a list ends here.
const char* const startOps = "glutInit glutInitDisplayMode glutInitWindowSize "
                             "glutInitWindowPosition glutCreateWindow glClearColor gluOrtho2D "
                             "glutDisplayFunc glutKeyboardFunc glutKeyboardUpFunc";

// Each test gets an empty directory of its own and decides whether to put a wordlist.txt in it. It
// then enters the directory through WorkingDir before calling runMain.
class StartUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        molvektest::resetGame();
        dir = molvektest::makeTempDir();
    }

    int runMain() {
        // argv needs modifiable characters, hence an array and not a literal, and the null after
        // the last argument is what the language promises main.
        char name[] = "molvek";
        char* argv[] = {name, nullptr};
        return molvekMain(1, argv);
    }

    std::string dir;
};

TEST_F(StartUpTest, OpensTheWindowRegistersCallbacksReadsTheListThenRunsTheMainLoop) {
    molvektest::writeFile(dir + "/wordlist.txt", "crane\n");
    molvektest::WorkingDir in(dir);
    x11rec::reset();
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMain(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wordlist opened.\n");
    EXPECT_EQ(opNames(), std::string(startOps) + " glutMainLoop");
    EXPECT_EQ(std::string(word), "crane");

    // The indices follow startOps: 0 is glutInit, 1 the display mode, 2 the window size, 3 its
    // position and 4 its creation.
    EXPECT_EQ(glrec::calls[1].i[0], 2);
    EXPECT_EQ(glrec::calls[2].i[0], 400);
    EXPECT_EQ(glrec::calls[2].i[1], 600);
    EXPECT_EQ(glrec::calls[3].i[0], 200);
    EXPECT_EQ(glrec::calls[3].i[1], 200);
    EXPECT_EQ(glrec::calls[4].text, std::vector<std::string>{"MOLVEK"});
    EXPECT_EQ(glrec::displayCallback, &display);
    EXPECT_EQ(glrec::keyboardCallback, &rasterkit::ButtonsDown);
    EXPECT_EQ(glrec::keyboardUpCallback, &rasterkit::ButtonsUp);
    programwindow::expectHints(molvekWindowIcon, 400, 600);
}

TEST_F(StartUpTest, SeedsTheGeneratorWithTheTimeJustBeforeTheWordIsPicked) {
    std::string bytes;
    for (int k = 0; k < molvektest::listLines; k++) {
        bytes += "abcde\n";
    }
    molvektest::writeFile(dir + "/wordlist.txt", bytes);
    molvektest::WorkingDir in(dir);
    std::srand(12345); // a seed main must replace
    const std::time_t before = std::time(nullptr);
    testing::internal::CaptureStdout();
    runMain();
    testing::internal::GetCapturedStdout();
    // The pick is kept before the loop below reseeds the generator.
    const int picked = wordLine;
    const std::time_t after = std::time(nullptr);
    std::vector<int> possible;
    // The clock may tick while main runs, so each second from before to after, both included, is
    // tried as the seed.
    for (std::time_t t = before; t <= after; t++) {
        std::srand(static_cast<unsigned>(t));
        possible.push_back(std::rand() % 14856);
    }
    EXPECT_NE(std::find(possible.begin(), possible.end(), picked), possible.end())
        << "word line " << picked;
}

TEST_F(StartUpTest, WithoutAListItEndsWithStatusOneAfterTheCallbacksBeforeTheMainLoop) {
    molvektest::WorkingDir in(dir);
    // The block runs in a child process, so its exit, redirection and handler leave the test
    // process alone. A death test matches standard error only, hence the dup2. Without setvbuf the
    // error message could stay buffered until after the exit handlers and follow the "ops:" line,
    // failing the pattern.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            std::setvbuf(stdout, nullptr, _IONBF, 0);
            std::atexit(printOpsAtExit);
            runMain();
        },
        testing::ExitedWithCode(1),
        std::string("^Error opening wordlist.txt\nops: ") + startOps + "\n$");
}

} // namespace
