// molvek's keyboard layout writer: writes where the game draws the keys of its on-screen
// keyboard, as a script of its browser page, from its own maps (maps.h and maps.cpp), at build
// time on the building machine (its row's touch layout names this file and maps.cpp).
//
// The script sets rasterkitKeyboard, which rasterkit/page/pointer.js reads for a page whose touch
// is a drawn keyboard: {"tile": edge, "rows": [{"top": y, "letters": "qwertyuiop"}, ...]}, in
// window pixels, the key in column c of a row at top t covering x from c * edge to
// (c + 1) * edge and y from t to t + edge. It fails (status 1, nothing written) unless every
// key is a letter and the keyboard holds each letter once.
//
// usage: gen_keyboard_molvek OUT.js
#include "programs/molvek/maps.h"

#include <cstdio>

using namespace molvek;

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr int letters = 26; // tile codes 1 to 26 are a to z

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

struct Row {
    const int* map; // the row's tile codes from the left
    int columns;    // its keys
    int top;        // its top edge in window pixels
};

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const Row rows[] = {
    {kbMap1, kbColumns1, kbTop1}, {kbMap2, kbColumns2, kbTop2}, {kbMap3, kbColumns3, kbTop3}};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Whether every key is a letter and each letter is on the keyboard once.
static bool eachLetterOnce() {
    int seen[letters + 1] = {};
    int keys = 0;
    for (const Row& row : rows) {
        for (int c = 0; c < row.columns; c++) {
            int code = row.map[c];
            if (code < 1 || code > letters || seen[code]++) {
                return false;
            }
            keys++;
        }
    }
    return keys == letters;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_keyboard_molvek OUT.js\n");
        return 2;
    }
    if (!eachLetterOnce()) {
        std::fprintf(stderr, "gen_keyboard_molvek: the keyboard does not hold each letter once\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// molvek's on-screen keyboard as the game draws it, in window pixels: each "
                      "row's top\n// edge and its letters from the left, on keys of `tile` pixels "
                      "from x = 0.\n// Written by programs/molvek/keyboard_layout.cpp from "
                      "programs/molvek/maps.h "
                      "and maps.cpp.\n");
    std::fprintf(out, "var rasterkitKeyboard = {\"tile\": %d, \"rows\": [", kbScale);
    const char* separator = "";
    for (const Row& row : rows) {
        std::fprintf(out, "%s\n  {\"top\": %d, \"letters\": \"", separator, row.top);
        for (int c = 0; c < row.columns; c++) {
            std::fputc('a' + row.map[c] - 1, out);
        }
        std::fprintf(out, "\"}");
        separator = ",";
    }
    std::fprintf(out, "\n]};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
