// rasterkit keys: the table of held keys and the record of presses, fed by the two GLUT
// keyboard callbacks.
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

int pendingPresses[pressLimit] = {};
int pendingPressCount = 0;
int framePresses[pressLimit] = {};
int framePressCount = 0;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Stores value in the flag whose character code is exactly key and gives its index; other
// codes change nothing and give -1.
static int setKeyFlag(unsigned char key, int value) {
    for (int i = 0; i < keyCount; i++) {
        if (keyCodes[i] == key) {
            Keys[i] = value;
            return i;
        }
    }
    return -1;
}

void ButtonsDown(unsigned char key, int, int) {
    const int index = setKeyFlag(key, 1);
    if (index >= 0 && pendingPressCount < pressLimit) {
        pendingPresses[pendingPressCount] = index;
        pendingPressCount++;
    }
    glutPostRedisplay();
}

void ButtonsUp(unsigned char key, int, int) {
    setKeyFlag(key, 0);
    glutPostRedisplay();
}

void takeKeyPresses() {
    for (int p = 0; p < pendingPressCount; p++) {
        framePresses[p] = pendingPresses[p];
    }
    framePressCount = pendingPressCount;
    pendingPressCount = 0;
}

int keyPressed(int key) {
    int presses = 0;
    for (int p = 0; p < framePressCount; p++) {
        if (framePresses[p] == key) {
            presses++;
        }
    }
    return presses;
}

} // namespace rasterkit
