// The toolkit's window opened as a program's main opens it, for the tests of what openWindow
// does against the recording doubles: a command line of one word, which GLUT is handed.
#pragma once

#include "rasterkit/startup.h"

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// openWindow with the command line "prog", the title and size given and the icon, if any.
inline void openTestWindow(const char* title, int width, int height,
                           const rasterkit::WindowIcon& icon = rasterkit::noWindowIcon) {
    char arg0[] = "prog";
    char* argv[] = {arg0, nullptr};
    int argc = 1;
    rasterkit::openWindow(&argc, argv, title, width, height, icon);
}
