// Guess entry from held keys and the scoring of a full guess.
#include "molvek_support.h"
#include "programs/molvek/input.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/wordlist.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace molvek;

using molvektest::hold;
using molvektest::inputFrame;
using molvektest::release;
using molvektest::typeKeys;

namespace {

using Row = std::array<int, 5>;

Row typedRow() {
    return {tempMap[0], tempMap[1], tempMap[2], tempMap[3], tempMap[4]};
}

Row boardRow(int n) {
    const int* cells = mainMap + 5 * (n - 1);
    return {cells[0], cells[1], cells[2], cells[3], cells[4]};
}

std::string typedText() {
    return std::string(input, sizeof input);
}

// The typed text's six bytes for text, NUL after it.
std::string text(const std::string& t) {
    std::string out = t;
    out.resize(6, '\0');
    return out;
}

// The code of the key of letter on the on-screen keyboard.
int keyCode(char letter) {
    const int plain = letter - 'a' + 1;
    for (int* keys : {kbMap1, kbMap2, kbMap3}) {
        const int count = keys == kbMap1 ? kbColumns1 : keys == kbMap2 ? kbColumns2 : kbColumns3;
        for (int k = 0; k < count; k++) {
            if (keys[k] == plain || keys[k] == plain + 78) {
                return keys[k];
            }
        }
    }
    return -1;
}

// Every keyboard key as letter and code, to compare the whole keyboard at once.
std::vector<int> keyboard() {
    std::vector<int> out(kbMap1, kbMap1 + kbColumns1);
    out.insert(out.end(), kbMap2, kbMap2 + kbColumns2);
    out.insert(out.end(), kbMap3, kbMap3 + kbColumns3);
    return out;
}

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        molvektest::resetGame();
    }
};

TEST_F(InputTest, KeyboardRowsStartPlainWithEveryLetterOnce) {
    EXPECT_EQ(std::vector<int>(kbMap1, kbMap1 + 10),
              (std::vector<int>{17, 23, 5, 18, 20, 25, 21, 9, 15, 16}));
    EXPECT_EQ(std::vector<int>(kbMap2, kbMap2 + 9),
              (std::vector<int>{1, 19, 4, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(std::vector<int>(kbMap3, kbMap3 + 7), (std::vector<int>{26, 24, 3, 22, 2, 14, 13}));
    EXPECT_EQ(std::vector<int>(titleMap, titleMap + 6), (std::vector<int>{13, 15, 12, 22, 5, 11}));
}

TEST_F(InputTest, ScoringMarksPlacedPresentAndFoundKeysWithoutCountingOccurrences) {
    const struct {
        const char* word;
        const char* guess;
        Row codes;
        const char* found; // letters whose keys become found
    } cases[] = {
        {"apple", "ppppp", {42, 68, 68, 42, 42}, "p"},
        {"apple", "paper", {42, 27, 68, 31, 18}, "ape"},
        {"apple", "apple", {53, 68, 68, 64, 57}, "aple"},
        {"apple", "xyzzy", {24, 25, 26, 26, 25}, ""},
        {"APPLE", "apple", {1, 16, 16, 12, 5}, ""}, // upper case never matches
        {"ab", "abcab", {53, 54, 3, 27, 28}, "ab"}, // positions without a letter never match
    };
    for (const auto& c : cases) {
        molvektest::resetGame();
        molvektest::setWord(c.word);
        typeKeys(c.guess);
        processInput();
        EXPECT_EQ(typedRow(), c.codes) << c.word << "/" << c.guess;
        for (char letter = 'a'; letter <= 'z'; letter++) {
            const bool found = std::string(c.found).find(letter) != std::string::npos;
            EXPECT_EQ(keyCode(letter), letter - 'a' + 1 + (found ? 78 : 0))
                << c.word << "/" << c.guess << " key " << letter;
        }
    }
}

TEST_F(InputTest, FoundKeysStayFoundOverLaterGuesses) {
    molvektest::setWord("apple");
    typeKeys("paper\r");
    typeKeys("ppppp\r");
    typeKeys("apple\r");
    EXPECT_EQ(keyCode('p'), 16 + 78);
    EXPECT_EQ(keyCode('a'), 1 + 78);
    EXPECT_EQ(keyCode('r'), 18);
    EXPECT_EQ(boardRow(1), (Row{42, 27, 68, 31, 18}));
    EXPECT_EQ(boardRow(2), (Row{42, 68, 68, 42, 42}));
    EXPECT_EQ(boardRow(3), (Row{53, 68, 68, 64, 57}));
    EXPECT_EQ(row, 4);
}

TEST_F(InputTest, EnterCommitsFiveLettersOnlyAndKeepsTheTypedText) {
    molvektest::setWord("apple");
    typeKeys("appl\r");
    EXPECT_EQ(row, 1);
    EXPECT_EQ(tempWrite, 4);
    EXPECT_EQ(boardRow(1), (Row{0, 0, 0, 0, 0}));

    typeKeys("e\r");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(tempWrite, 0);
    EXPECT_EQ(typedRow(), (Row{0, 0, 0, 0, 0}));
    EXPECT_EQ(boardRow(1), (Row{53, 68, 68, 64, 57}));
    EXPECT_EQ(typedText(), text("apple"));

    typeKeys("x");
    EXPECT_EQ(typedText(), text("xpple"));
    EXPECT_EQ(typedRow(), (Row{24, 0, 0, 0, 0}));
}

TEST_F(InputTest, BackspaceRemovesOneLetterAndLeavesASpace) {
    typeKeys("\b");
    EXPECT_EQ(tempWrite, 0);
    EXPECT_EQ(typedText(), text(""));
    typeKeys("abc\b");
    EXPECT_EQ(tempWrite, 2);
    EXPECT_EQ(typedRow(), (Row{1, 2, 0, 0, 0}));
    EXPECT_EQ(typedText(), text("ab "));
    hold("\b"); // held over three frames: one letter a frame
    inputFrame();
    inputFrame();
    inputFrame();
    release("\b");
    EXPECT_EQ(tempWrite, 0);
    EXPECT_EQ(typedText(), text("   "));
}

TEST_F(InputTest, KeysHeldInOneFrameActInTheOrderLettersBackspaceEnter) {
    molvektest::setWord("abcde");
    const struct {
        const char* name;
        const char* typedBefore;
        const char* held; // keys held together for one frame
        int tempWrite;
        int row;
        Row typed;
        const char* text;
    } cases[] = {
        {"letter and backspace cancel", "ab", "c\b", 2, 1, {1, 2, 0, 0, 0}, "ab "},
        {"fifth letter and enter commit", "abcd", "e\r", 0, 2, {0, 0, 0, 0, 0}, "abcde"},
        {"backspace beats enter with five", "abcde", "\b\r", 4, 1, {1, 2, 3, 4, 0}, "abcd "},
        {"held letters in alphabetical order", "", "dba", 3, 1, {1, 2, 4, 0, 0}, "abd"},
        {"at most five letters", "", "zyxwvuts", 5, 1, {19, 20, 21, 22, 23}, "stuvw"},
        {"four typed, two held: only the first", "abcd", "dc", 5, 1, {1, 2, 3, 4, 3}, "abcdc"},
        {"five typed: letters ignored", "abcde", "f", 5, 1, {1, 2, 3, 4, 5}, "abcde"},
    };
    for (const auto& c : cases) {
        molvektest::resetGame();
        molvektest::setWord("abcde");
        typeKeys(c.typedBefore);
        hold(c.held);
        inputFrame();
        release(c.held);
        EXPECT_EQ(tempWrite, c.tempWrite) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(typedRow(), c.typed) << c.name;
        EXPECT_EQ(typedText(), text(c.text)) << c.name;
    }
}

TEST_F(InputTest, AHeldLetterIsAppendedAgainInEveryFrame) {
    hold("a");
    inputFrame(); // a goes down
    hold("b");
    inputFrame(); // b goes down while a is held
    EXPECT_EQ(typedText(), text("aab"));
    EXPECT_EQ(typedRow(), (Row{1, 1, 2, 0, 0}));
}

TEST_F(InputTest, WithAllSixRowsFullEnterCommitsNothingButTypingGoesOn) {
    molvektest::setWord("apple");
    for (const char* guess : {"paper", "ppppp", "xyzzy", "lapel", "plead", "apple"}) {
        typeKeys(std::string(guess) + "\r");
    }
    ASSERT_EQ(row, 7);
    const std::vector<int> boardBefore(mainMap, mainMap + boardCells);
    const std::vector<int> keysBefore = keyboard();

    typeKeys("pe");
    EXPECT_EQ(tempWrite, 2);
    EXPECT_EQ(typedText(), text("peple"));
    typeKeys("ppa\r");
    EXPECT_EQ(tempWrite, 5);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(typedRow(), (Row{16, 5, 16, 16, 1})) << "the guess is not scored";
    EXPECT_EQ(std::vector<int>(mainMap, mainMap + boardCells), boardBefore);
    EXPECT_EQ(keyboard(), keysBefore);

    typeKeys("\b");
    EXPECT_EQ(tempWrite, 4);
    EXPECT_EQ(typedText(), text("pepp "));
}

} // namespace
