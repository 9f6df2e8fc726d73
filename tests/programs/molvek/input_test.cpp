// Guess entry from key presses and the scoring of a full guess.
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

// A copy of the five cells, so a result stays as it was when later keys change tempMap.
Row typedRow() {
    return {tempMap[0], tempMap[1], tempMap[2], tempMap[3], tempMap[4]};
}

// n counts from 1, as row does, and must be 1 to 6: row 3 is cells 10 to 14.
Row boardRow(int n) {
    const int* cells = mainMap + 5 * (n - 1);
    return {cells[0], cells[1], cells[2], cells[3], cells[4]};
}

// Takes the whole array by its size and does not stop at the first NUL, so bytes left behind after
// the typed letters are compared too.
std::string typedText() {
    return std::string(input, sizeof input);
}

// The typed text's six bytes for text, NUL after it.
std::string text(const std::string& t) {
    // Padding makes the comparison exact to the last byte: "ab " becomes a, b, a space and three
    // NULs.
    std::string out = t;
    out.resize(6, '\0');
    return out;
}

// The code of the key of letter on the on-screen keyboard.
int keyCode(char letter) {
    // Plain codes run from 1 for a to 26 for z, and a found key has 78 added: p is 16, then 94.
    // The two ranges do not overlap, so a code matches one letter only.
    const int plain = letter - 'a' + 1;
    for (int* keys : {kbMap1, kbMap2, kbMap3}) {
        const int count = keys == kbMap1 ? kbColumns1 : keys == kbMap2 ? kbColumns2 : kbColumns3;
        for (int k = 0; k < count; k++) {
            if (keys[k] == plain || keys[k] == plain + 78) {
                return keys[k];
            }
        }
    }
    // No key has this code, so a letter absent from all three rows fails the caller's comparison.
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
    // Codes are places in the alphabet: 17, 23, 5 are q, w, e. The rows of 10, 9 and 7 keys hold
    // the 26 letters between them.
    EXPECT_EQ(std::vector<int>(kbMap1, kbMap1 + 10),
              (std::vector<int>{17, 23, 5, 18, 20, 25, 21, 9, 15, 16}));
    EXPECT_EQ(std::vector<int>(kbMap2, kbMap2 + 9),
              (std::vector<int>{1, 19, 4, 6, 7, 8, 10, 11, 12}));
    EXPECT_EQ(std::vector<int>(kbMap3, kbMap3 + 7), (std::vector<int>{26, 24, 3, 22, 2, 14, 13}));
    EXPECT_EQ(std::vector<int>(titleMap, titleMap + 6), (std::vector<int>{13, 15, 12, 22, 5, 11}));
}

TEST_F(InputTest, ScoringMarksPlacedPresentAndFoundKeysWithoutCountingOccurrences) {
    // A scored code is the letter's place in the alphabet, plus 26 when it is elsewhere in the
    // word or 52 when it is in place. For p, 16, that gives 16, 42 or 68. In "paper" against
    // "apple" the first p is 42, a is 1 + 26 = 27, the second p is 68, e is 31, and r stays 18.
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
        // No enter is typed: scoring is called directly, so the codes can be read from the typed
        // row. A commit would move them to the board and leave the row at zero.
        processInput();
        EXPECT_EQ(typedRow(), c.codes) << c.word << "/" << c.guess;
        // Goes through all 26 keys, so a key wrongly marked as found fails as well as one that was
        // missed.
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
    // p scores in all three guesses, yet 78 is added once: a second addition would give 172, and
    // keyCode would return -1. r is in "paper" but not in the word, so it stays plain.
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
    // Enter on four letters changes nothing: the row, the write position and the board stay as
    // they were.
    typeKeys("appl\r");
    EXPECT_EQ(row, 1);
    EXPECT_EQ(tempWrite, 4);
    EXPECT_EQ(boardRow(1), (Row{0, 0, 0, 0, 0}));

    typeKeys("e\r");
    // The commit copies the scored codes to board row 1, moves on to row 2 and empties the typed
    // cells, but the text keeps its letters.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(tempWrite, 0);
    EXPECT_EQ(typedRow(), (Row{0, 0, 0, 0, 0}));
    EXPECT_EQ(boardRow(1), (Row{53, 68, 68, 64, 57}));
    EXPECT_EQ(typedText(), text("apple"));

    typeKeys("x");
    // The next letter overwrites the first byte only, so the rest of the old guess still shows
    // behind it.
    EXPECT_EQ(typedText(), text("xpple"));
    EXPECT_EQ(typedRow(), (Row{24, 0, 0, 0, 0}));
}

TEST_F(InputTest, BackspaceRemovesOneLetterAndLeavesASpace) {
    typeKeys("\b");
    // With nothing typed, backspace must not take the write position below zero or put a space in
    // the text.
    EXPECT_EQ(tempWrite, 0);
    EXPECT_EQ(typedText(), text(""));
    typeKeys("abc\b");
    EXPECT_EQ(tempWrite, 2);
    // The erased cell goes back to 0, while its byte in the text becomes a space and not a NUL.
    EXPECT_EQ(typedRow(), (Row{1, 2, 0, 0, 0}));
    EXPECT_EQ(typedText(), text("ab "));
    hold("\b"); // held over three frames: one press, one letter
    inputFrame();
    inputFrame();
    inputFrame();
    release("\b");
    inputFrame();
    EXPECT_EQ(tempWrite, 1);
    EXPECT_EQ(typedText(), text("a  "));
}

// Key events after a typed start, a frame after each group: "+c" presses the key of c ('\b'
// backspace, '\r' enter), "-c" releases it, "." is a frame without an event (a repaint).
TEST_F(InputTest, EachPressActsOnceInTheFrameItCausesInTheOrderThePressesCame) {
    // A second "+e" without a "-e" between is a key repeat and types another letter, while a held
    // key over "." frames types nothing more. The cases with several events in one frame depend on
    // their order: with four letters typed, "+e+\r" commits the guess, but "+\r+e" has its enter
    // ignored and ends with five letters still in row 1.
    const struct {
        const char* name;
        const char* typedBefore;
        std::vector<std::string> frames; // the events before each frame
        int tempWrite;
        int row;
        Row typed;
        const char* text;
    } cases[] = {
        {"music, each key let go after the next goes down",
         "",
         {"+m", "+u", "-m", "+s", "-u", "+i", "-s", "+c", "-i", "-c"},
         5,
         1,
         {13, 21, 19, 9, 3},
         "music"},
        {"two held together, let go in the order pressed",
         "",
         {"+a", "+b", "-a", "-b"},
         2,
         1,
         {1, 2, 0, 0, 0},
         "ab"},
        {"two held together, let go in the other order",
         "",
         {"+b", "+a", "-a", "-b"},
         2,
         1,
         {2, 1, 0, 0, 0},
         "ba"},
        {"backspace still held when the next letter goes down",
         "a",
         {"+b", "+\b", "-b", "+c", "-\b", "-c"},
         2,
         1,
         {1, 3, 0, 0, 0},
         "ac"},
        {"enter held while the next row is typed",
         "apple",
         {"+\r", "+x", "-\r", "-x"},
         1,
         2,
         {24, 0, 0, 0, 0},
         "xpple"},
        {"a held key repeating", "", {"+e", "+e", "+e", ".", "-e"}, 3, 1, {5, 5, 5, 0, 0}, "eee"},
        {"a held key over repaints", "", {"+e", ".", ".", "-e", "."}, 1, 1, {5, 0, 0, 0, 0}, "e"},
        {"presses of one frame in their order", "", {"+d+b+a-d-b-a"}, 3, 1, {4, 2, 1, 0, 0}, "dba"},
        {"a press and its release in one frame", "", {"+q-q"}, 1, 1, {17, 0, 0, 0, 0}, "q"},
        {"letter then backspace in one frame", "ab", {"+c+\b"}, 2, 1, {1, 2, 0, 0, 0}, "ab "},
        {"backspace then letter in one frame", "abc", {"+\b+x"}, 3, 1, {1, 2, 24, 0, 0}, "abx"},
        {"fifth letter then enter in one frame", "abcd", {"+e+\r"}, 0, 2, {0, 0, 0, 0, 0}, "abcde"},
        {"enter then fifth letter in one frame", "abcd", {"+\r+e"}, 5, 1, {1, 2, 3, 4, 5}, "abcde"},
        {"backspace then enter with five", "abcde", {"+\b+\r"}, 4, 1, {1, 2, 3, 4, 0}, "abcd "},
        {"at most five letters", "", {"+z+y+x+w+v+u+t"}, 5, 1, {26, 25, 24, 23, 22}, "zyxwv"},
        {"five typed: letters ignored", "abcde", {"+f", "-f"}, 5, 1, {1, 2, 3, 4, 5}, "abcde"},
    };
    for (const auto& c : cases) {
        molvektest::resetGame();
        // Neither guess committed in the table, "apple" or "abcde", has a z, so no letter of them
        // matches.
        molvektest::setWord("zzzzz");
        // None of these starts holds an enter, so every case begins its events in row 1.
        typeKeys(c.typedBefore);
        for (const std::string& events : c.frames) {
            // Events are read as pairs of sign and key, so "+d+b+a-d-b-a" is six events before one
            // frame. A lone "." is too short to make a pair: the loop is skipped and only the
            // frame runs.
            for (size_t e = 0; e + 1 < events.size(); e += 2) {
                const std::string key = events.substr(e + 1, 1);
                if (events[e] == '+') {
                    hold(key);
                } else {
                    release(key);
                }
            }
            inputFrame();
        }
        EXPECT_EQ(tempWrite, c.tempWrite) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(typedRow(), c.typed) << c.name;
        EXPECT_EQ(typedText(), text(c.text)) << c.name;
    }
}

TEST_F(InputTest, WithAllSixRowsFullEnterCommitsNothingButTypingGoesOn) {
    molvektest::setWord("apple");
    // Six commits fill the board, the last with the word itself, so solving it does not keep row
    // from reaching 7.
    for (const char* guess : {"paper", "ppppp", "xyzzy", "lapel", "plead", "apple"}) {
        typeKeys(std::string(guess) + "\r");
    }
    // 7 is one past the last board row. The checks below mean nothing unless the board is full, so
    // the test stops here otherwise.
    ASSERT_EQ(row, 7);
    const std::vector<int> boardBefore(mainMap, mainMap + boardCells);
    const std::vector<int> keysBefore = keyboard();

    typeKeys("pe");
    EXPECT_EQ(tempWrite, 2);
    // The text still holds "apple" from the last commit, and p and e replace its first two bytes.
    EXPECT_EQ(typedText(), text("peple"));
    typeKeys("ppa\r");
    EXPECT_EQ(tempWrite, 5);
    EXPECT_EQ(row, 7);
    // Plain codes: scoring "peppa" against "apple" would have turned the first p from 16 into 42
    // and the third letter into 68.
    EXPECT_EQ(typedRow(), (Row{16, 5, 16, 16, 1})) << "the guess is not scored";
    EXPECT_EQ(std::vector<int>(mainMap, mainMap + boardCells), boardBefore);
    EXPECT_EQ(keyboard(), keysBefore);

    // The refused enter leaves the five letters open to editing, so backspace still takes the last
    // one.
    typeKeys("\b");
    EXPECT_EQ(tempWrite, 4);
    EXPECT_EQ(typedText(), text("pepp "));
}

} // namespace
