// korvamin's icon, as the icon maker (tools/gen_icon.cpp) draws it.
#include "programs/korvamin/logo.h"
#include "tools/gen_icon.h"

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The demo's logo, 96 x 96.
Picture programIcon() {
    return pictureOfImage(korvamin::logo, korvamin::logoSize, korvamin::logoSize);
}
