/*
 * Turns a motion and a time into joint angles with no memory between calls: the same choice, time
 * and seed give the same pose. ChooseMotion first settles which motion and variant apply, then
 * PoseFor hands them to a curve function such as Idle, Walk or Dance. For some motions it then
 * overwrites part of the result, and the joints it leaves alone keep the movement of the curve
 * underneath. Fields that no curve sets stay at zero.
 */
#include "render/scene/FigurePose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/text/Hash.h"

namespace render {

namespace {

constexpr float kPi = glm::pi<float>();
// Dance has cases 0 to 5 and a default, seven styles in all, so a new style needs a case of its
// own as well as a higher count here.
constexpr int kDanceStyles = 7;

// Same state, same dance: the choice must not flicker from frame to frame.
int StableHash(std::string_view s) { return static_cast<int>(engine::Fnv1a(s) % 1000003u); }

// `phase` is counted in whole cycles, not radians: 0.25 shifts the wave by a quarter, and seeds
// from 0 to 1 spread people over one full cycle.
float Wave(float t, float hz, float phase = 0.f) { return std::sin((t * hz + phase) * 2.f * kPi); }
// The same wave moved into 0 to 1, for amounts that must not go negative, such as the depth of a
// squat.
float Pulse(float t, float hz, float phase = 0.f) { return 0.5f + 0.5f * Wave(t, hz, phase); }

FigurePose Idle(float t, float seed) {
    FigurePose p;
    const float breathe = Wave(t, 0.25f, seed);
    p.offset.y = 0.005f * breathe;
    p.lean = 0.02f * breathe;
    // A slower rate and a phase of its own keep the head from swaying in step with the breathing.
    p.headTilt = 0.06f * Wave(t, 0.11f, seed * 1.7f);
    p.leftArm = {0.05f, 0.12f + 0.02f * breathe, 0.15f};
    p.rightArm = {0.05f, 0.12f + 0.02f * breathe, 0.15f};
    return p;
}

// The legs swing against each other, and each arm against the leg on its own side. One cycle of
// `hz` is two steps; `stride` scales the swing, so 1.35 takes the thigh from 0.55 to 0.74 radians.
FigurePose Walk(float t, float seed, float hz, float stride) {
    FigurePose p;
    const float s = Wave(t, hz, seed);
    // A quarter cycle ahead of the legs, so the body is highest as they pass each other (s = 0)
    // and lowest when they are furthest apart. The absolute value gives one rise for each step.
    p.offset.y = 0.03f * std::abs(Wave(t, hz, seed + 0.25f)) * stride;
    p.lean = 0.06f * stride;
    // The opposite signs and the max let one knee bend at a time. At s = 1 the shifted wave is
    // 0.81, so the right knee, its leg behind, bends by 0.1 + 0.5 * 0.81 = 0.5 while the left
    // stays at 0.1.
    p.leftLeg = {0.55f * s * stride, 0.f, 0.1f + 0.5f * std::max(0.f, -Wave(t, hz, seed + 0.1f)) * stride};
    p.rightLeg = {-0.55f * s * stride, 0.f, 0.1f + 0.5f * std::max(0.f, Wave(t, hz, seed + 0.1f)) * stride};
    p.leftArm = {-0.5f * s * stride, 0.1f, 0.3f + 0.4f * (stride - 1.f)};
    p.rightArm = {0.5f * s * stride, 0.1f, 0.3f + 0.4f * (stride - 1.f)};
    p.roll = 0.03f * s;
    return p;
}

FigurePose Dance(int style, float t, float seed) {
    FigurePose p;
    const float beat = 2.0f;  // steps a second
    switch (style) {
    case 0: {  // arms up, hips swaying
        const float s = Wave(t, beat / 2.f, seed);
        p.roll = 0.18f * s;
        p.offset.x = 0.05f * s;
        p.leftArm = {2.6f, 0.3f + 0.2f * s, 0.3f};
        p.rightArm = {2.6f, 0.3f - 0.2f * s, 0.3f};
        p.headTilt = -0.2f * s;
        p.leftLeg.bend = 0.2f * std::max(0.f, s);
        p.rightLeg.bend = 0.2f * std::max(0.f, -s);
        break;
    }
    case 1: {  // star jumps
        const float j = Pulse(t, beat / 2.f, seed);
        // In the air at both ends of the wave, limbs wide or closed, and on the ground halfway
        // between them.
        p.offset.y = 0.18f * std::abs(Wave(t, beat / 2.f, seed));
        p.leftArm = {0.f, 0.3f + 2.4f * j, 0.1f};
        p.rightArm = {0.f, 0.3f + 2.4f * j, 0.1f};
        p.leftLeg.out = 0.35f * j;
        p.rightLeg.out = 0.35f * j;
        break;
    }
    case 2: {  // spin with arms wide
        p.yaw = t * 2.f * kPi * 0.6f;
        p.leftArm = {0.2f, 1.45f, 0.1f};
        p.rightArm = {0.2f, 1.45f, 0.1f};
        p.offset.y = 0.04f * Pulse(t, beat, seed);
        p.headNod = -0.15f;
        break;
    }
    case 3: {  // disco point, left and right
        const float s = Wave(t, beat / 4.f, seed);
        // The sign of s picks the side, not its size, so the pose snaps across; at half a cycle a
        // second each side is held for one second.
        const bool right = s > 0.f;
        (right ? p.rightArm : p.leftArm) = {2.4f, 0.7f, 0.05f};
        (right ? p.leftArm : p.rightArm) = {0.3f, 0.1f, 1.6f};
        p.roll = right ? -0.12f : 0.12f;
        p.headTilt = right ? -0.25f : 0.25f;
        p.offset.y = -0.05f * Pulse(t, beat, seed);
        (right ? p.leftLeg : p.rightLeg) = {0.3f, 0.1f, 0.5f};
        break;
    }
    case 4: {  // squats with pumping fists
        const float d = Pulse(t, beat / 2.f, seed);
        p.offset.y = -0.25f * d;
        p.leftLeg = {0.9f * d, 0.15f, 1.6f * d};
        p.rightLeg = {0.9f * d, 0.15f, 1.6f * d};
        p.lean = 0.35f * d;
        const float pump = Pulse(t, beat, seed);
        p.leftArm = {1.2f + 1.4f * pump, 0.2f, 1.5f - 1.2f * pump};
        // The right arm takes 1 - pump, so it is low and bent just when the left is high and
        // nearly straight.
        p.rightArm = {1.2f + 1.4f * (1.f - pump), 0.2f, 1.5f - 1.2f * (1.f - pump)};
        break;
    }
    case 5: {  // side steps and claps
        const float s = Wave(t, beat / 2.f, seed);
        p.offset.x = 0.15f * s;
        p.roll = -0.08f * s;
        p.leftLeg.out = 0.25f * std::max(0.f, s);
        p.rightLeg.out = 0.25f * std::max(0.f, -s);
        const float clap = Pulse(t, beat, seed);
        p.leftArm = {1.3f, -0.2f * clap + 0.2f, 1.0f};
        p.rightArm = {1.3f, -0.2f * clap + 0.2f, 1.0f};
        p.headNod = 0.1f * Wave(t, beat, seed);
        break;
    }
    default: {  // the robot: stiff, stepwise turns of the arms
        // Rounding down holds each pose for half a second. The arms swap at each step and the body
        // turns after two, so the pattern repeats after two seconds.
        const float step = std::floor(t * beat);
        const int k = static_cast<int>(step) % 4;
        p.leftArm = {k % 2 ? 1.57f : 0.3f, 0.3f, 1.57f};
        p.rightArm = {k % 2 ? 0.3f : 1.57f, 0.3f, 1.57f};
        p.yaw = (k < 2 ? 0.3f : -0.3f);
        p.headTilt = (k % 2 ? 0.2f : -0.2f);
        p.offset.y = -0.03f * (k % 2);
        break;
    }
    }
    return p;
}

FigurePose Sit(float t, float seed) {
    FigurePose p = Idle(t, seed);
    // With the hips at 0.86 - 0.42 = 0.44 and right angles at hip and knee, shins of 0.40 bring
    // the feet just to the floor.
    p.offset.y = -0.42f;
    p.offset.z = -0.1f;
    p.leftLeg = {1.57f, 0.08f, 1.57f};
    p.rightLeg = {1.57f, 0.08f, 1.57f};
    p.leftArm = {0.5f, 0.1f, 0.9f};
    p.rightArm = {0.5f, 0.1f, 0.9f};
    return p;
}

} // namespace

MotionChoice ChooseMotion(Motion pose, std::string_view state, bool walking) {
    if (walking) return {Motion::Walk, 0};
    // The remainder gives 0 to 6 from the state's name, not from the time, so a dancer keeps the
    // style as long as the state lasts.
    if (pose == Motion::Dance) return {Motion::Dance, StableHash(state) % kDanceStyles};
    return {pose, 0};
}

FigurePose PoseFor(MotionChoice choice, float t, float seed) {
    switch (choice.motion) {
    case Motion::Idle: return Idle(t, seed);
    case Motion::Walk: return Walk(t, seed, 1.7f, 1.f);
    case Motion::Run: return Walk(t, seed, 2.6f, 1.35f);
    case Motion::Dance: return Dance(choice.variant, t, seed);
    case Motion::Sing: {
        // The first dance supplies the swaying hips and knees; the arms are replaced.
        FigurePose p = Dance(0, t, seed);
        p.rightArm = {1.6f, -0.35f, 2.3f};  // the microphone at the mouth
        p.leftArm = {1.9f + 0.5f * Wave(t, 0.5f, seed), 0.8f, 0.2f};
        p.headNod = -0.15f;
        return p;
    }
    case Motion::Sit: return Sit(t, seed);
    case Motion::Visitor: {
        FigurePose p = Sit(t, seed);
        p.rightArm = {0.9f + 0.3f * Wave(t, 0.7f, seed), 0.3f, 1.0f + 0.4f * Wave(t, 1.1f, seed)};
        p.headNod = 0.1f * Wave(t, 0.6f, seed);
        return p;
    }
    case Motion::Lift: {
        FigurePose p = Idle(t, seed);
        const float up = Pulse(t, 0.5f, seed);
        // The elbows straighten as the arms rise, from a bend of 2.0 down to 0. Both arms share
        // the angles, which keeps the bar drawn between the hands level.
        p.leftArm = {1.2f + 1.7f * up, 0.25f, 2.0f * (1.f - up)};
        p.rightArm = p.leftArm;
        p.leftLeg = {0.f, 0.15f, 0.f};
        p.rightLeg = {0.f, 0.15f, 0.f};
        p.offset.y = -0.03f * (1.f - up);
        return p;
    }
    case Motion::Lie: {
        FigurePose p;
        p.bodyPitch = 1.5f;
        p.offset = {0.f, 0.45f, -0.8f};
        p.leftArm = {0.1f, 0.2f, 0.2f};
        p.rightArm = {0.1f, 0.2f, 0.2f};
        p.lean = 0.02f * Wave(t, 0.2f, seed);
        return p;
    }
    case Motion::Phone: {
        FigurePose p = Idle(t, seed);
        p.rightArm = {1.2f, -0.2f, 2.4f};
        p.headTilt = 0.2f;
        return p;
    }
    case Motion::Talk: {
        FigurePose p = Idle(t, seed);
        p.leftArm = {0.7f + 0.25f * Wave(t, 0.8f, seed), 0.2f, 1.2f};
        p.rightArm = {0.6f + 0.3f * Wave(t, 0.9f, seed + 0.3f), 0.2f, 1.1f + 0.3f * Wave(t, 1.3f, seed)};
        p.headNod = 0.08f * Wave(t, 1.2f, seed);
        return p;
    }
    case Motion::Cheer: {
        // Keeps the hops and legs of the star jumps but holds the arms up.
        FigurePose p = Dance(1, t, seed);
        p.leftArm = {2.9f, 0.4f, 0.1f};
        p.rightArm = {2.9f, 0.4f, 0.1f};
        return p;
    }
    case Motion::Sad: {
        FigurePose p = Idle(t, seed);
        p.headNod = 0.45f;
        p.lean = 0.15f;
        p.leftArm = {0.f, 0.05f, 0.f};
        p.rightArm = {0.f, 0.05f, 0.f};
        return p;
    }
    }
    // The switch has no default, so a pose without a case ends here and stands idle.
    return Idle(t, seed);
}

} // namespace render
