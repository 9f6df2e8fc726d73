// Fuzz target of molvek's word-list reader, readWordAt.
//
// Input: two bytes that choose the line, then the content of the list. A first byte below 128
// chooses a line from 0 to 255 (where the short lists of the corpus have their lines); from
// 128 on, the two bytes choose one from 0 to 32767, past the last line that the game can
// choose (14855). The list is read from memory through fmemopen.
//
// Checked for every input: word is terminated within its six characters, and it equals what
// an independent, straightforward splitting of the content gives: the content cut into reads
// as fgets with the limit 255 cuts it (at most 254 characters, up to and including a newline),
// the read of the chosen line, or the last read when the list ends first (nothing when it
// holds no read at all), taken up to five characters and up to the first newline, carriage
// return or NUL. Before each call word is filled with garbage, so a result that is not fully
// written by the reader, or that keeps characters of an earlier, longer line, is caught.
#include "programs/molvek/wordlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace molvek;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Stops the run with a message; libFuzzer saves the input that caused it.
static void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "wordlist_fuzz: %s\n", what);
        std::abort();
    }
}

// The chosen line from the first two bytes (see the header comment).
static int chosenLine(const uint8_t* data) {
    if (data[0] < 128) {
        return data[1];
    }
    return ((data[0] - 128) << 8) | data[1];
}

// The expected word: the start of the read of the chosen line, by plain index arithmetic.
static void expectedWord(const uint8_t* list, size_t size, int line, char* expected) {
    const size_t maxRead = lineReadLimit - 1;
    size_t start = 0;
    size_t taken = size; // start of the last read found; size when there is none
    for (int read = 0; read <= line && start < size; read++) {
        taken = start;
        size_t end = start;
        while (end < size && end - start < maxRead) {
            end++;
            if (list[end - 1] == '\n') {
                break;
            }
        }
        start = end;
    }
    std::memset(expected, 0, wordLength + 1);
    for (size_t i = 0; i < static_cast<size_t>(wordLength) && taken + i < size; i++) {
        const char c = static_cast<char>(list[taken + i]);
        // A read ends after its newline, so taken + i never passes the read's own end before
        // one of these stops the word.
        if (c == '\n' || c == '\r' || c == '\0') {
            break;
        }
        expected[i] = c;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int line = chosenLine(data);
    const uint8_t* content = data + 2;
    const size_t contentSize = size - 2;

    // fmemopen wants a writable buffer of at least one byte; an empty list is an empty file.
    char* copy = static_cast<char*>(std::malloc(contentSize + 1));
    std::memcpy(copy, content, contentSize);
    std::FILE* list = contentSize > 0 ? fmemopen(copy, contentSize, "r") : std::tmpfile();
    check(list != nullptr, "cannot open the list");

    std::memset(word, '#', sizeof word);
    readWordAt(list, line);
    std::fclose(list);
    std::free(copy);

    check(std::memchr(word, '\0', sizeof word) != nullptr, "word is not terminated");
    check(std::strlen(word) <= static_cast<size_t>(wordLength), "word is longer than five");
    char expected[wordLength + 1];
    expectedWord(content, contentSize, line, expected);
    check(std::memcmp(word, expected, sizeof word) == 0,
          "word differs from the start of the chosen line");
    return 0;
}
