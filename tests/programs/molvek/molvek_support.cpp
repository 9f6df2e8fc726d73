// Helpers shared by the word game's unit tests.
#include "molvek_support.h"

#include "programs/molvek/announce.h"
#include "programs/molvek/frame.h"
#include "programs/molvek/input.h"
#include "programs/molvek/maps.h"
#include "programs/molvek/tiles.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/glyph.h"
#include "rasterkit/keys.h"
#include "toolkit_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

using namespace molvek;

namespace molvektest {

namespace {

// The keyboard rows as the game starts with them, copied before any test runs.
struct Start {
    int kb1[kbColumns1];
    int kb2[kbColumns2];
    int kb3[kbColumns3];
};

Start takeStart() {
    Start s{};
    std::copy(std::begin(kbMap1), std::end(kbMap1), s.kb1);
    std::copy(std::begin(kbMap2), std::end(kbMap2), s.kb2);
    std::copy(std::begin(kbMap3), std::end(kbMap3), s.kb3);
    return s;
}

const Start start = takeStart();

} // namespace

// The quads come out row by row and left to right, with dark cells skipped, and the tile tests
// compare them in that order. With scale 8, the cell at row 2, column 3 of a glyph at (0, 50)
// spans (24, 66) to (32, 74).
std::vector<glrec::Primitive> glyphQuads(int letter, int x, int y, int scale) {
    std::vector<glrec::Primitive> out;
    const char* rows = letters[letter - 1].rows;
    for (int r = 0; r < 7; r++) {
        for (int c = 0; c < 7; c++) {
            // A row takes eight characters of the string, seven cells and a separating space, so
            // row 2, column 3 is character 2 * 8 + 3 = 19.
            if (rows[r * 8 + c] == '#') {
                const int left = x + c * scale;
                const int top = y + r * scale;
                out.push_back(
                    glrec::rectQuad(glrec::ub(1, 1, 1), left, top, left + scale, top + scale));
            }
        }
    }
    return out;
}

void resetGame() {
    std::copy(std::begin(start.kb1), std::end(start.kb1), kbMap1);
    std::copy(std::begin(start.kb2), std::end(start.kb2), kbMap2);
    std::copy(std::begin(start.kb3), std::end(start.kb3), kbMap3);
    std::fill(std::begin(mainMap), std::end(mainMap), 0);
    std::fill(std::begin(tempMap), std::end(tempMap), 0);
    std::fill(std::begin(input), std::end(input), '\0');
    std::fill(std::begin(announcement), std::end(announcement), '\0');
    resetToolkitState();
    tempWrite = 0;
    row = 1;
    verbose = 1;
    wordLine = 0;
    setWord("");
    mapScale = 64;
    // Clearing the GL record comes last, so a test starts with an empty one whatever the steps
    // above did.
    glrec::reset();
}

void setWord(const char* text) {
    // strncpy adds no NUL when text fills all wordLength characters, so the array is cleared
    // first: "crane" takes bytes 0 to 4 and byte 5 stays NUL.
    std::fill(std::begin(word), std::end(word), '\0');
    std::strncpy(word, text, wordLength);
}

void hold(const std::string& keys) {
    for (char key : keys) {
        rasterkit::ButtonsDown(static_cast<unsigned char>(key), 0, 0);
    }
}

void release(const std::string& keys) {
    for (char key : keys) {
        rasterkit::ButtonsUp(static_cast<unsigned char>(key), 0, 0);
    }
}

void inputFrame() {
    updateInput();
}

void typeKeys(const std::string& keys) {
    for (char key : keys) {
        // The frame after the release runs with the key up, which keeps a doubled letter apart as
        // two presses: "ee" takes four frames, down, up, down, up.
        hold(std::string(1, key));
        inputFrame();
        release(std::string(1, key));
        inputFrame();
    }
}

std::string makeTempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and ends up holding the name to return.
    std::string pattern = testing::TempDir() + "molvek_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        throw std::runtime_error("cannot write " + path);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

WorkingDir::WorkingDir(const std::string& path) {
    char buffer[4096];
    // The old directory must be read before chdir replaces it. If either call fails the
    // constructor throws, the destructor never runs, and the working directory is still the old
    // one.
    if (getcwd(buffer, sizeof buffer) == nullptr || chdir(path.c_str()) != 0) {
        throw std::runtime_error("cannot change to " + path);
    }
    saved = buffer;
}

WorkingDir::~WorkingDir() {
    // A destructor is noexcept by default, so throwing here would end the process; the failure is
    // only printed.
    if (chdir(saved.c_str()) != 0) {
        std::perror("chdir");
    }
}

} // namespace molvektest
