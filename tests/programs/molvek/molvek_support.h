// Helpers shared by the word game's unit tests: the game state put back to its start values,
// the letter font written out independently of the generated tables, and scratch files.
#pragma once

#include "gl_recorder.h"

#include <string>
#include <vector>

namespace molvektest {

// Lines of the bundled word list: the game picks its word from one of them.
constexpr int listLines = 14856;

// The letter font as the player sees it: seven rows of '#' (lit) and '.' (dark) per letter,
// top row first, separated by single spaces.
struct LetterRows {
    char letter;
    const char* rows;
};

// clang-format off
inline const LetterRows letters[26] = {
    {'a', "..###.. .#...#. #.....# ####### #.....# #.....# #.....#"},
    {'b', "######. #.....# #.....# ######. #.....# #.....# ######."},
    {'c', ".###### #...... #...... #...... #...... #...... .######"},
    {'d', "######. #.....# #.....# #.....# #.....# #.....# ######."},
    {'e', "####### #...... #...... ####### #...... #...... #######"},
    {'f', "####### #...... #...... ####### #...... #...... #......"},
    {'g', "####### #...... #...... #..#### #.....# #.....# #######"},
    {'h', "#.....# #.....# #.....# ####### #.....# #.....# #.....#"},
    {'i', "...#... ...#... ...#... ...#... ...#... ...#... ...#..."},
    {'j', "...#... ...#... ...#... ...#... ...#... ...#... .##...."},
    {'k', "#...#.. #..#... #.#.... ##..... #.#.... #..#... #...#.."},
    {'l', "#...... #...... #...... #...... #...... #...... ####..."},
    {'m', "#.....# ##...## #.#.#.# #..#..# #.....# #.....# #.....#"},
    {'n', "#.....# ##....# #.#...# #..#..# #...#.# #....## #.....#"},
    {'o', ".#####. #.....# #.....# #.....# #.....# #.....# .#####."},
    {'p', "####... #...#.. #...#.. ####... #...... #...... #......"},
    {'q', ".#####. #.....# #.....# #.....# #.....# .#####. ......#"},
    {'r', "####... #...#.. #...#.. ####... #.#.... #..#... #...#.."},
    {'s', ".###### #...... #...... .#####. ......# ......# ######."},
    {'t', ".#####. ...#... ...#... ...#... ...#... ...#... ...#..."},
    {'u', "#.....# #.....# #.....# #.....# #.....# #.....# .#####."},
    {'v', "#.....# #.....# #.....# #.....# .#...#. ..#.#.. ...#..."},
    {'w', "#.....# #.....# #.....# .#...#. .#.#.#. .#.#.#. ..#.#.."},
    {'x', "#.....# .#...#. ..#.#.. ...#... ..#.#.. .#...#. #.....#"},
    {'y', "#.....# .#...#. ..#.#.. ...#... ...#... ...#... ...#..."},
    {'z', "####### .....#. ....#.. ...#... ..#.... .#..... #######"},
};
// clang-format on

// The quads that the glyph of letter (1 to 26) at (x, y) with cells of scale pixels calls for.
std::vector<glrec::Primitive> glyphQuads(int letter, int x, int y, int scale);

// Puts every global of the game, the key table and the two scales back to their start values
// and forgets the recorded GL calls.
void resetGame();

// Sets the secret word (up to five characters; the rest NUL).
void setWord(const char* text);

// Presses or releases the keys of text ('a' to 'z', '\b' backspace, '\r' enter), in order,
// through the key callbacks, as GLUT delivers them.
void hold(const std::string& keys);
void release(const std::string& keys);

// One frame of input: the input step with the keys held now.
void inputFrame();

// Types a whole guess as a player would, one key press and release after another, each
// followed by a frame, as GLUT delivers them; '\b' is backspace, '\r' enter.
void typeKeys(const std::string& keys);

// A fresh, empty directory of its own under the test temp directory.
std::string makeTempDir();

// Writes bytes to path, replacing what was there.
void writeFile(const std::string& path, const std::string& bytes);

// Changes the working directory for the life of the object and puts it back after.
struct WorkingDir {
    explicit WorkingDir(const std::string& path);
    ~WorkingDir();
    std::string saved;
};

} // namespace molvektest
