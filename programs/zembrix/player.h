// zembrix player: the 64 x 64 body that falls, rests on the floor line and lifts on z, and its
// collision test against the pipe boxes.
//
// The player never moves sideways; the course scrolls past it. Gravity adds 0.08 pixels per
// frame to the downward velocity (summed in double precision) while the body is above the
// floor line and no lift is running. Pressing z arms a lift of three frames at -3 pixels per
// frame. Any overlap with a pipe box clears alive for good: the course stops and z no longer
// arms a lift.
#pragma once

namespace zembrix {

//----------------------------------------------------------------------------------
// Types
//----------------------------------------------------------------------------------

// A moving rectangle in window pixels. Only x, y and the two velocities take part in motion;
// the remaining fields are carried along and read by nothing.
struct rectBody {
    float x;             // left edge
    float y;             // top edge (y grows downwards)
    float velocityX;     // added to x each frame
    float velocityY;     // added to y each frame; positive moves down
    float accelerationX; // unused
    float accelerationY; // unused
    float mass;          // unused
    float width;         // unused; the tests use the constant playerSize
    float height;        // unused; the tests use the constant playerSize
};

//----------------------------------------------------------------------------------
// Constants
//----------------------------------------------------------------------------------

constexpr float playerSize = 64.0f;   // width and height of the player box
constexpr double gravity = 0.08;      // pixels per frame added to velocityY while falling
constexpr float floorLine = 600.0f;   // the player falls until its bottom edge reaches this
constexpr float liftVelocity = -3.0f; // velocityY during each lift frame
constexpr int liftFrames = 3;         // lift frames per arming

//----------------------------------------------------------------------------------
// State
//----------------------------------------------------------------------------------

extern rectBody rectObjectPlayer; // the player; starts at (360, 280) at rest
extern int liftUp;                // lift frames still to come, 0 when idle
extern int alive;                 // 1 until the first collision, 0 from then on

//----------------------------------------------------------------------------------
// Functions
//----------------------------------------------------------------------------------

// Gravity and floor, then the lift: sets velocityY for this frame and counts the lift down.
void updatePhysics();

// True when the two rectangles overlap with positive area; touching edges do not overlap.
bool rectCollisionDetect(float x1, float y1, float w1, float h1, float x2, float y2, float w2,
                         float h2);

// Tests the player against both boxes of pair i at the scrolled course position; clears alive
// on an overlap.
void collidePipePair(int i);

// Moves the body by its velocity.
void updateRectObject(rectBody& body);

} // namespace zembrix
