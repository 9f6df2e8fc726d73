// Each committed guess told in words through the toolkit's announce channel, and the round's
// end: solved, or six rows used with the word told then and never before.
#include "announce_recorder.h"
#include "molvek_support.h"
#include "programs/molvek/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using announcetest::heard;
using molvektest::setWord;
using molvektest::typeKeys;

namespace {

class AnnounceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        molvektest::resetGame();
        announcetest::startRecording();
    }

    void TearDown() override {
        announcetest::stopRecording();
    }

    // Types each guess and enter, as a player does.
    static void guess(const std::vector<std::string>& guesses) {
        for (const std::string& g : guesses) {
            typeKeys(g + "\r");
        }
    }
};

TEST_F(AnnounceTest, EachLetterIsToldWithTheResultTheBoardShows) {
    const struct {
        const char* word;
        const char* guess;
        const char* told;
    } cases[] = {
        {"crane", "trace",
         "T not in the word, R in place, A in place, C in the word elsewhere, E in place"},
        {"crane", "moist",
         "M not in the word, O not in the word, I not in the word, S not in the word, "
         "T not in the word"},
        // Each position is judged on its own: a letter guessed more often than the word has
        // it is elsewhere or in place wherever it stands, as its tiles are coloured.
        {"apple", "ppppp",
         "P in the word elsewhere, P in place, P in place, P in the word elsewhere, "
         "P in the word elsewhere"},
        {"apple", "paper",
         "P in the word elsewhere, A in the word elsewhere, P in place, "
         "E in the word elsewhere, R not in the word"},
        {"wasms", "sassy",
         "S in the word elsewhere, A in place, S in place, S in the word elsewhere, "
         "Y not in the word"},
    };
    for (const auto& c : cases) {
        molvektest::resetGame();
        announcetest::startRecording();
        setWord(c.word);
        guess({c.guess});
        EXPECT_EQ(heard, std::vector<std::string>{c.told}) << c.word << " " << c.guess;
    }
}

TEST_F(AnnounceTest, NothingIsToldUntilAGuessIsCommitted) {
    setWord("crane");
    typeKeys("cran\r");  // four letters: enter does nothing
    typeKeys("e\b\b\b"); // typing and erasing
    EXPECT_TRUE(heard.empty());
    typeKeys("rane\r");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnnounceTest, TheGuessWithEveryLetterInPlaceEndsTheRound) {
    const struct {
        std::vector<std::string> guesses;
        const char* last;
    } cases[] = {
        {{"crane"},
         "C in place, R in place, A in place, N in place, E in place. Solved in 1 guess"},
        {{"trace", "moist", "crane"},
         "C in place, R in place, A in place, N in place, E in place. Solved in 3 guesses"},
        {{"trace", "moist", "trace", "moist", "trace", "crane"},
         "C in place, R in place, A in place, N in place, E in place. Solved in 6 guesses"},
    };
    for (const auto& c : cases) {
        molvektest::resetGame();
        announcetest::startRecording();
        setWord("crane");
        guess(c.guesses);
        ASSERT_EQ(heard.size(), c.guesses.size());
        EXPECT_EQ(heard.back(), c.last) << c.guesses.size() << " guesses";
    }
}

TEST_F(AnnounceTest, SixRowsWithoutTheWordTellTheWordThenAndNeverBefore) {
    setWord("crane");
    guess({"trace", "moist", "trace", "moist", "trace", "nacre"});
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[5], "N in the word elsewhere, A in the word elsewhere, "
                        "C in the word elsewhere, R in the word elsewhere, E in place. "
                        "Six guesses used: the word was CRANE");
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(heard[k].find("CRANE"), std::string::npos) << "guess " << k + 1;
        EXPECT_EQ(heard[k].find("word was"), std::string::npos) << "guess " << k + 1;
    }
    // The board is full: enter commits nothing more, and nothing more is told.
    typeKeys("crane\r");
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(AnnounceTest, AfterASolvedRoundGuessesAreToldLetterByLetterOnly) {
    setWord("crane");
    guess({"crane", "trace", "moist", "trace", "moist", "crane"});
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[1],
              "T not in the word, R in place, A in place, C in the word elsewhere, E in place");
    EXPECT_EQ(heard[5], "C in place, R in place, A in place, N in place, E in place");
}

TEST_F(AnnounceTest, AWordOfAShortLineIsToldAsFarAsItGoes) {
    setWord("ab");
    guess({"abbey", "abbey", "abbey", "abbey", "abbey", "abbey"});
    ASSERT_EQ(heard.size(), 6u);
    EXPECT_EQ(heard[5], "A in place, B in place, B in the word elsewhere, E not in the word, "
                        "Y not in the word. Six guesses used: the word was AB");
}

TEST_F(AnnounceTest, NativelyNothingListens) {
    announcetest::stopRecording();
    EXPECT_EQ(rasterkit::announcer, nullptr);
    setWord("crane");
    guess({"crane"}); // the text is written, and goes nowhere
    EXPECT_TRUE(heard.empty());
}

} // namespace
