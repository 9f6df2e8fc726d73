// The toolkit font as a reader sees it, written out independently of the generated tables:
// seven rows of '#' (lit) and '.' (blank) per character, top row first. Tests compare what the
// toolkit draws with the quads these rows call for.
#pragma once

#include "gl_recorder.h"

#include <cstring>
#include <vector>

namespace fontref {

struct Glyph {
    char code;
    const char* rows; // seven rows of seven cells, separated by single spaces
};

// clang-format off
inline const Glyph glyphs[] = {
    {'0', ".#####. ##....# #.#...# #..#..# #...#.# #....## .#####."},
    {'1', "...#... ..##... .#.#... ...#... ...#... ...#... .#####."},
    {'2', ".#####. #.....# ......# .#####. #...... #...... #######"},
    {'3', ".#####. #.....# ......# .#####. ......# #.....# .#####."},
    {'4', "...##.. ..#.#.. .#..#.. ####### ....#.. ....#.. ....#.."},
    {'5', "####### #...... #...... .#####. ......# #.....# .#####."},
    {'6', ".#####. #.....# #...... ######. #.....# #.....# .#####."},
    {'7', "####### .....#. ....#.. ...#... ..#.... .#..... .#....."},
    {'8', ".#####. #.....# #.....# .#####. #.....# #.....# .#####."},
    {'9', ".#####. #.....# #.....# .###### ......# #.....# .#####."},
    {'@', ".#####. #...#.# #..##.# #.#.#.# #..#### #...... .####.."},
    {'A', "..###.. .#...#. #.....# ####### #.....# #.....# #.....#"},
    {'B', "######. #.....# #.....# ######. #.....# #.....# ######."},
    {'C', ".###### #...... #...... #...... #...... #...... .######"},
    {'D', "######. #.....# #.....# #.....# #.....# #.....# ######."},
    {'E', "####### #...... #...... ####### #...... #...... #######"},
    {'F', "####### #...... #...... ####### #...... #...... #......"},
    {'G', ".#####. #.....# #...... #..###. #.....# #.....# .#####."},
    {'H', "#.....# #.....# #.....# ####### #.....# #.....# #.....#"},
    {'I', ".#####. ...#... ...#... ...#... ...#... ...#... .#####."},
    {'J', ".#####. ...#... ...#... ...#... ...#... ...#... .##...."},
    {'K', ".#...#. .#..#.. .#.#... .##.... .#.#... .#..#.. .#...#."},
    {'L', ".#..... .#..... .#..... .#..... .#..... .#..... .####.."},
    {'M', "#.....# ##...## #.#.#.# #..#..# #.....# #.....# #.....#"},
    {'N', "#.....# ##....# #.#...# #..#..# #...#.# #....## #.....#"},
    {'O', ".#####. #.....# #.....# #.....# #.....# #.....# .#####."},
    {'P', ".####.. .#...#. .#...#. .####.. .#..... .#..... .#....."},
    {'Q', ".#####. #.....# #.....# #.....# #.....# .#####. ......#"},
    {'R', "#####.. #....#. #....#. #####.. #..#... #...#.. #....#."},
    {'S', ".#####. #.....# #...... .#####. ......# #.....# .#####."},
    {'T', ".#####. ...#... ...#... ...#... ...#... ...#... ...#..."},
    {'U', "#.....# #.....# #.....# #.....# #.....# #.....# .#####."},
    {'V', "#.....# #.....# #.....# #.....# .#...#. ..#.#.. ...#..."},
    {'W', "#.....# #.....# #.....# .#...#. .#.#.#. .#.#.#. ..#.#.."},
    {'X', "#.....# .#...#. ..#.#.. ...#... ..#.#.. .#...#. #.....#"},
    {'Y', "#.....# .#...#. ..#.#.. ...#... ...#... ...#... ...#..."},
    {'Z', "####### .....#. ....#.. ...#... ..#.... .#..... #######"},
    {'a', "....... ..###.. .....#. ..####. .#...#. .#...#. ..####."},
    {'b', ".#..... .#..... .#..... .####.. .#...#. .#...#. .####.."},
    {'c', "....... ....... ....... ..####. .#..... .#..... ..####."},
    {'d', ".....#. .....#. .....#. ..####. .#...#. .#...#. ..####."},
    {'e', "....... ....... ..###.. .#...#. .#####. .#..... ..####."},
};
// clang-format on

constexpr int glyphCount = sizeof(glyphs) / sizeof(glyphs[0]);

// The rows of character code, or nullptr when the font has no glyph for it.
inline const char* rowsOf(unsigned char code) {
    for (const Glyph& g : glyphs) {
        if (static_cast<unsigned char>(g.code) == code) {
            return g.rows;
        }
    }
    return nullptr;
}

// Whether the cell in row r and column c of rows is lit.
inline bool lit(const char* rows, int r, int c) {
    return rows[r * 8 + c] == '#';
}

// The quads of one glyph at (x, y) with cells of s pixels: one near-black quad per lit cell,
// row by row, left to right.
inline std::vector<glrec::Primitive> glyphQuads(const char* rows, int x, int y, int s) {
    std::vector<glrec::Primitive> out;
    for (int r = 0; r < 7; r++) {
        for (int c = 0; c < 7; c++) {
            if (lit(rows, r, c)) {
                const int left = x + c * s;
                const int top = y + r * s;
                out.push_back(glrec::rectQuad(glrec::ub(1, 1, 1), left, top, left + s, top + s));
            }
        }
    }
    return out;
}

// The quads of text drawn from (x, y) with cells of s pixels, eight cells per character.
inline std::vector<glrec::Primitive> textQuads(int x, int y, int s, const char* text) {
    std::vector<glrec::Primitive> out;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; i++) {
        const char* rows = rowsOf(static_cast<unsigned char>(text[i]));
        if (rows != nullptr) {
            const auto quads = glyphQuads(rows, x + static_cast<int>(i) * 8 * s, y, s);
            out.insert(out.end(), quads.begin(), quads.end());
        }
    }
    return out;
}

} // namespace fontref
