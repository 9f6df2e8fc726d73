// rasterkit keys: the table of held keys, fed by the two GLUT keyboard callbacks.
#include "rasterkit/keys.h"

#include <GL/glut.h>

namespace rasterkit {

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

const unsigned char keyCodes[keyCount] = {
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n',
    'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', 8,   13,
};

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

int Keys[keyCount] = {};

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Stores value in the flag whose character code is exactly key; other codes change nothing.
static void setKeyFlag(unsigned char key, int value) {
    for (int i = 0; i < keyCount; i++) {
        if (keyCodes[i] == key) {
            Keys[i] = value;
            return;
        }
    }
}

void ButtonsDown(unsigned char key, int, int) {
    setKeyFlag(key, 1);
    glutPostRedisplay();
}

void ButtonsUp(unsigned char key, int, int) {
    setKeyFlag(key, 0);
    glutPostRedisplay();
}

} // namespace rasterkit
