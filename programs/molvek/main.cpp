// molvek: the five-letter word game.
#include "programs/molvek/frame.h"
#include "programs/molvek/window.h"
#include "programs/molvek/window_icon.h"
#include "programs/molvek/wordlist.h"
#include "rasterkit/startup.h"

#include <GL/glut.h>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    rasterkit::openWindow(&argc, argv, molvek::windowTitle, molvek::windowWidth,
                          molvek::windowHeight, molvek::molvekWindowIcon);
    molvek::init();
    rasterkit::registerCallbacks(molvek::display);
    // The first random number of the process picks the word, so it depends only on the list
    // and on the second the game started in.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    molvek::initializeGame();
    glutMainLoop();
    return 0;
}
