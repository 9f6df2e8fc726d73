// zembrix's icon, as the icon maker (tools/gen_icon.cpp) draws it.
#include "programs/zembrix/player_texture.h"
#include "tools/gen_icon.h"

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// The player sprite, 64 x 64.
Picture programIcon() {
    return pictureOfImage(zembrix::playerTexture, zembrix::playerTextureSize,
                          zembrix::playerTextureSize);
}
