// The toolkit font as a reader sees it, read from the font's own description (the file
// RASTERKIT_TOOLKIT_FONT, tools/fonts/toolkit.txt, that the toolkit's tables are generated from)
// rather than from those tables: seven rows of '#' (lit) and '.' (blank) per character, top row
// first. Tests compare what the toolkit draws with the quads these rows call for.
#pragma once

#include "gl_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace fontref {

struct Glyph {
    char code;
    std::string rows; // seven rows of seven cells, separated by single spaces
};

// Ends the test program with what is wrong with the description.
[[noreturn]] inline void unreadable(const char* what) {
    std::fprintf(stderr, "font_reference.h: %s: %s\n", RASTERKIT_TOOLKIT_FONT, what);
    std::abort();
}

// The description's glyphs, in its order: for each, a line 'table-name character-code' and its
// seven rows; empty lines and lines starting with "# " are comments. Read at the first call.
inline const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> read = [] {
        std::ifstream in(RASTERKIT_TOOLKIT_FONT);
        if (!in) {
            unreadable("cannot be opened");
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.rfind("# ", 0) != 0) {
                lines.push_back(line);
            }
        }
        if (lines.empty() || lines.size() % 8 != 0) {
            unreadable("not a header line and seven rows for each glyph");
        }
        std::vector<Glyph> out;
        for (size_t at = 0; at < lines.size(); at += 8) {
            const size_t space = lines[at].find(' ');
            if (space == std::string::npos) {
                unreadable("a header line without its character code");
            }
            Glyph glyph{static_cast<char>(std::atoi(lines[at].c_str() + space + 1)), ""};
            for (size_t r = 1; r <= 7; r++) {
                const std::string& row = lines[at + r];
                if (row.size() != 7 || row.find_first_not_of("#.") != std::string::npos) {
                    unreadable("a row that is not seven cells of '#' and '.'");
                }
                glyph.rows += (r == 1 ? "" : " ") + row;
            }
            out.push_back(glyph);
        }
        return out;
    }();
    return read;
}

// The rows of character code, or nullptr when the font has no glyph for it.
inline const char* rowsOf(unsigned char code) {
    for (const Glyph& g : glyphs()) {
        if (static_cast<unsigned char>(g.code) == code) {
            return g.rows.c_str();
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
