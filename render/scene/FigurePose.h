#pragma once
// A person's pose, worked out from its animation state's pose and the time since the state began: the
// scene gives each state its pose, the figure moves by hand-written curves (no skeletal clips ship).
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"

namespace render {

// What the body does: the pose the scene gives the state.
using Motion = engine::Pose;

// Angles in radians; "forward" angles swing a limb towards the figure's face.
struct LimbPose {
    float forward = 0.f;  // at the shoulder or hip
    float out = 0.f;      // away from the body's side
    float bend = 0.f;     // at the elbow (forward) or knee (backward)
};

struct FigurePose {
    glm::vec3 offset{0.f};  // of the whole body, in the figure's own axes
    float yaw = 0.f;        // turn about the vertical
    float lean = 0.f;       // forward tilt of the body
    float roll = 0.f;       // sideways sway of the body
    float bodyPitch = 0.f;  // whole body tipped back (lying down)
    float headNod = 0.f;
    float headTilt = 0.f;
    LimbPose leftArm, rightArm, leftLeg, rightLeg;
};

struct MotionChoice {
    Motion motion = Motion::Idle;
    int variant = 0;  // which dance, for dances
};

// `pose` is the animator's pose for `state`; `walking` is its walk flag, which wins over any pose. A dance
// is one of several, the same one for the same state.
MotionChoice ChooseMotion(Motion pose, std::string_view state, bool walking);
// `t`: seconds since the state began; `seed` staggers people doing the same thing.
FigurePose PoseFor(MotionChoice choice, float t, float seed);

} // namespace render
