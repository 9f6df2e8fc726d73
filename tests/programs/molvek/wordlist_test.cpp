// The word list reader and the start-up choice of the secret word.
#include "molvek_support.h"
#include "programs/molvek/wordlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace molvek;

using molvektest::listLines;
using molvektest::makeTempDir;
using molvektest::writeFile;

namespace {

// word as all its six bytes, so that what follows the letters is compared too.
std::string wordBytes() {
    // The explicit length keeps NUL bytes in the string; building it from the pointer alone would
    // stop at the first one.
    return std::string(word, sizeof word);
}

// The six bytes of a word holding text and NUL after it.
std::string padded(const std::string& text) {
    // resize fills with NUL up to six bytes, so "ab" becomes two letters and four NULs.
    std::string out = text;
    out.resize(wordLength + 1, '\0');
    return out;
}

// Open descriptors of this process, to see that the list is closed again.
int openDescriptors() {
    // The count includes the entries "." and ".." and the descriptor opendir itself uses. These
    // are the same on each call, so only the difference between two counts means anything. If the
    // directory cannot be opened the result is 0.
    int n = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (dir != nullptr && readdir(dir) != nullptr) {
        n++;
    }
    if (dir != nullptr) {
        closedir(dir);
    }
    return n;
}

class WordListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        molvektest::resetGame();
        dir = makeTempDir();
    }

    // Reads the word at line from a list holding bytes.
    std::string wordAt(const std::string& bytes, int line) {
        const std::string path = dir + "/list.txt";
        writeFile(path, bytes);
        std::FILE* list = std::fopen(path.c_str(), "r");
        // An ASSERT macro returns without a value, which a function returning a string cannot do,
        // so this is an EXPECT.
        EXPECT_NE(list, nullptr);
        setWordToGarbage();
        readWordAt(list, line);
        std::fclose(list);
        return wordBytes();
    }

    // Fills word with letters, so a reader that leaves a position alone shows up.
    static void setWordToGarbage() {
        // The loop covers the sixth byte too, so the reader must also write the closing NUL
        // itself.
        for (char& c : word) {
            c = 'q';
        }
    }

    std::string dir;
};

TEST_F(WordListTest, ReaderTakesTheFirstFiveCharactersOfTheChosenLine) {
    // The line has 254 + 5 + 41 = 300 characters. The cases below expect a read to stop after 254
    // of them: index 0 gives "aaaaa", index 1 starts at "bcdef", and the next real line moves to
    // index 2.
    const std::string longLine = std::string(254, 'a') + "bcdef" + std::string(41, 'g');
    const struct {
        const char* name;
        std::string bytes;
        int line;
        std::string word;
    } cases[] = {
        {"index 0", "apple\nberry\ncider\n", 0, "apple"},
        {"last index", "apple\nberry\ncider\n", 2, "cider"},
        {"fewer lines than the index", "apple\nberry\ncider\n", 9, "cider"},
        {"far past the end", "apple\nberry\ncider\n", 14855, "cider"},
        {"no final newline", "apple\nberry", 1, "berry"},
        {"no final newline, past the end", "apple\nberry", 5, "berry"},
        {"CRLF", "apple\r\nberry\r\n", 1, "berry"},
        {"longer line, first five", "abcdefgh\n", 0, "abcde"},
        {"upper case kept", "APPLE\n", 0, "APPLE"},
        {"300 characters, first read", longLine + "\nnexts\n", 0, "aaaaa"},
        {"300 characters, second read", longLine + "\nnexts\n", 1, "bcdef"},
        {"300 characters count as two lines", longLine + "\nnexts\n", 2, "nexts"},
        {"short line after a long one", "abcdefgh\nab\n", 1, "ab"},
        {"short CRLF line after a long one", "abcdefgh\nab\r\n", 1, "ab"},
        {"empty line after a long one", "abcdefgh\n\n", 1, ""},
        {"short last line, past the end", "abcdefgh\nab", 7, "ab"},
        {"empty file", "", 0, ""},
        {"empty file, far index", "", 300, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wordAt(c.bytes, c.line), padded(c.word)) << c.name;
    }
}

TEST_F(WordListTest, ADirectoryNamedLikeTheListGivesAnEmptyWord) {
    // glibc opens a directory for reading without complaint and only the reads fail, so the reader
    // gets a valid stream that yields no line.
    std::FILE* list = std::fopen(dir.c_str(), "r");
    if (list == nullptr) {
        GTEST_SKIP() << "this C library does not open directories for reading";
    }
    setWordToGarbage();
    readWordAt(list, 3);
    std::fclose(list);
    EXPECT_EQ(wordBytes(), padded(""));
}

TEST_F(WordListTest, BundledListHoldsOnlyFiveLetterWordsOnEveryReachableLine) {
    std::ifstream list(MOLVEK_WORDLIST);
    ASSERT_TRUE(list.good()) << MOLVEK_WORDLIST;
    const std::regex fiveLetters("[a-z]{5}");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(list, line)) {
        // regex_match has to cover the whole line, so a carriage return or a trailing space fails
        // here too.
        ASSERT_TRUE(std::regex_match(line, fiveLetters)) << "line " << lines.size() << ": " << line;
        lines.push_back(line);
    }
    // The game picks an index from 0 to 14855. With fewer lines the high indices would all give
    // the last word, and with more the extra words could never come up.
    ASSERT_EQ(lines.size(), static_cast<size_t>(listLines));

    for (int index : {0, 7428, 14855}) {
        std::FILE* file = std::fopen(MOLVEK_WORDLIST, "r");
        ASSERT_NE(file, nullptr);
        readWordAt(file, index);
        std::fclose(file);
        EXPECT_EQ(wordBytes(), padded(lines[index])) << "index " << index;
    }
}

TEST_F(WordListTest, StartUpPicksLineRandModuloTheLineCountAndClosesTheList) {
    std::string bytes;
    for (int k = 0; k < listLines; k++) {
        char name[8];
        std::snprintf(name, sizeof name, "%c%c%c%c%c", 'a' + k / 676 % 26, 'a' + k / 26 % 26,
                      'a' + k % 26, 'a' + k / 17576 % 26, 'z');
        bytes += std::string(name) + "\n";
    }
    writeFile(dir + "/wordlist.txt", bytes);
    // The line is the C library's first rand() after srand(seed), modulo 14856 (glibc's values).
    const struct {
        unsigned seed;
        int line;
    } cases[] = {{1, 13327}, {7, 8829}, {2026, 7825}, {4000000000u, 5997}};
    for (const auto& c : cases) {
        const unsigned seed = c.seed;
        const int expectedLine = c.line;
        // Seeding here and not in initializeGame makes the pick predictable; a reseed inside it
        // would break the expected lines.
        std::srand(seed);
        const int before = openDescriptors();
        molvektest::WorkingDir in(dir);
        testing::internal::CaptureStdout();
        initializeGame();
        // The capture holds descriptors of its own until it is read, so this has to come before
        // the second count.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "wordlist opened.\n");
        EXPECT_EQ(openDescriptors(), before) << "the list is left open";
        EXPECT_EQ(wordLine, expectedLine) << "seed " << seed;
        // Each entry is five letters and a newline, six bytes, so line n starts at byte 6 * n.
        EXPECT_EQ(wordBytes(), padded(bytes.substr(6 * expectedLine, 5))) << "seed " << seed;
    }
}

TEST_F(WordListTest, StartUpWithAnEmptyListLeavesTheWordEmpty) {
    writeFile(dir + "/wordlist.txt", "");
    setWordToGarbage();
    molvektest::WorkingDir in(dir);
    testing::internal::CaptureStdout();
    initializeGame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "wordlist opened.\n");
    EXPECT_EQ(wordBytes(), padded(""));
    // The line is drawn without regard to how many lines the file has, and this test sets no seed,
    // so only its range can be checked.
    EXPECT_GE(wordLine, 0);
    EXPECT_LT(wordLine, listLines);
}

// The directory is left empty, so there is no list to open. Nothing else is printed, so the
// message may wait in the buffer until exit flushes it.
TEST_F(WordListTest, StartUpWithoutAListPrintsTheMessageAndExitsWithStatusOne) {
    molvektest::WorkingDir in(dir);
    // The child sends its standard output to standard error, where the death test reads it.
    EXPECT_EXIT(
        {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            initializeGame();
        },
        testing::ExitedWithCode(1), "^Error opening wordlist.txt\n$");
}

} // namespace
