// zembrix player: the 64 x 64 body that falls, rests on the floor line and lifts on z, and its
// collision test against the pipe boxes.
#include "programs/zembrix/player.h"

#include "programs/zembrix/course.h"
#include "programs/zembrix/settings.h"
#include "rasterkit/arith.h"
#include "rasterkit/keys.h"

namespace zembrix {

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

rectBody rectObjectPlayer = {360.0f, 280.0f, 0.0f, 0.0f, 0.0f, 0.0f, 50.0f, 64.0f, 64.0f};
int liftUp = 0;
int alive = 1;

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

void updatePhysics() {
    rectBody& body = rectObjectPlayer;
    if (body.y + playerSize < floorLine && liftUp == 0) {
        // Summed in double from the widened velocity, then stored as float: after five frames
        // from rest this gives 0.4000000059604645, where float sums would give 0.39999998.
        body.velocityY = static_cast<float>(static_cast<double>(body.velocityY) + gravity);
    } else {
        // On or below the floor line, or lifting. The move that went below is not undone.
        body.velocityY = 0.0f;
    }
    if (liftUp > 0) {
        liftUp--;
        body.velocityY = liftVelocity;
    } else if (rasterkit::Keys[rasterkit::keyZ] == 1) {
        liftUp = rasterkit::wrapMul(liftFrames, alive); // no lift once alive is 0
    }
}

bool rectCollisionDetect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                         float h2) {
    return x1 < x2 + w2 && x2 < x1 + w1 && y1 < y2 + h2 && y2 < y1 + h1;
}

void collidePipePair(int i) {
    if (i < 0 || i >= pipeCount) {
        return;
    }
    const pipeLayout* layout = layoutOfSize(pipeSize[i]);
    if (layout == nullptr) {
        return;
    }
    // The player's x is truncated to a whole pixel, its y is not. Boxes are in course
    // coordinates: the view pan never enters the test.
    const float playerX = static_cast<float>(rasterkit::truncToInt(rectObjectPlayer.x));
    const float playerY = rectObjectPlayer.y;
    const float left = static_cast<float>(pipeX[i]) + pipePan;
    const float width = static_cast<float>(pipeWidth);
    if (rectCollisionDetect(playerX, playerY, playerSize, playerSize, left, 0.0f, width,
                            static_cast<float>(layout->topBoxHeight))) {
        alive = 0;
    }
    if (rectCollisionDetect(playerX, playerY, playerSize, playerSize, left,
                            static_cast<float>(layout->bottomY), width,
                            static_cast<float>(layout->bottomBoxHeight))) {
        alive = 0;
    }
}

void updateRectObject(rectBody& body) {
    body.x = body.x + body.velocityX;
    body.y = body.y + body.velocityY;
}

} // namespace zembrix
