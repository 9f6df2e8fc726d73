// molvek wordlist: the secret word, picked at start-up from a line of wordlist.txt.
#include "programs/molvek/wordlist.h"

#include <cstdlib>

namespace molvek {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

char word[wordLength + 1] = {};
int wordLine = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Sets word from the first characters of a line that was read, up to five and up to the
// line's end (newline, carriage return or the terminator); the rest of word is NUL, so
// nothing that an earlier, longer line left in the buffer after the terminator gets in.
static void takeWord(const char* buffer) {
    int i = 0;
    for (; i < wordLength; i++) {
        const char c = buffer[i];
        if (c == '\0' || c == '\n' || c == '\r') {
            break;
        }
        word[i] = c;
    }
    for (; i <= wordLength; i++) {
        word[i] = '\0';
    }
}

void readWordAt(std::FILE* list, int line) {
    char buffer[lineBufferSize] = {};
    takeWord(buffer);
    for (int i = 0; i <= line; i++) {
        // A read that finds nothing (end of the list, or a read error such as on a directory)
        // leaves word as the last line that was read; word stays empty if none was.
        if (std::fgets(buffer, lineReadLimit, list) != nullptr) {
            takeWord(buffer);
        }
    }
}

void initializeGame() {
    std::FILE* list = std::fopen("wordlist.txt", "r");
    if (list == nullptr) {
        std::printf("Error opening wordlist.txt\n");
        std::exit(1);
    }
    std::printf("wordlist opened.\n");
    wordLine = std::rand() % wordListLines;
    readWordAt(list, wordLine);
    std::fclose(list);
}

} // namespace molvek
