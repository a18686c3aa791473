/*
 * Walks the scene's objects from the roots down and turns them into the draw lists of a
 * FrameBatch, multiplying matrices on the way. Collect first gathers the boxes of the covers, then
 * makes a second walk in which an object's role decides whether it becomes plain shapes, a sliding
 * door, an effect or a person built from limbs. A figure's own body shapes are not drawn: they
 * lend it a colour and a height. Between frames it remembers when each effect was first seen,
 * which needs Collect to run once for each frame drawn.
 */
#include "render/scene/SceneCollector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/gfx/RenderRole.h"
#include "engine/gfx/Shape.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/scene/SharedNames.h"
#include "engine/text/Hash.h"
#include "render/scene/FigurePose.h"

namespace render {

namespace {

constexpr float kDoorSeconds = 0.6f;
constexpr float kShadowMaxBaseHeight = 1.2f;   // higher things hang on walls: no blob on the floor under them
constexpr float kShadowMaxFootprint = 3.5f;  // floors, covers and walls darken nothing
// The length of a picture's longer side at scale 1.
constexpr float kSpriteMetres = 5.f;
constexpr float kEffectCycle = 1.2f;

// Figure measures, metres: a friendly, big-headed build.
constexpr float kHipHeight = 0.86f;
constexpr float kThigh = 0.42f, kShin = 0.40f, kLegWidth = 0.15f;
constexpr float kUpperArm = 0.27f, kForearm = 0.25f, kArmWidth = 0.11f;
constexpr float kShoulderHeight = 0.50f, kShoulderOut = 0.22f;
constexpr float kHead = 0.36f;
// 0.86 + 0.55 + 0.396, about 1.81 metres; AddFigure divides the designers' height by it, so it
// must follow the measures above.
constexpr float kFigureHeight = kHipHeight + 0.55f + kHead * 1.1f;  // to the top of the hair

const glm::vec3 kX(1.f, 0.f, 0.f), kY(0.f, 1.f, 0.f), kZ(0.f, 0.f, 1.f);

constexpr std::array<glm::vec4, 5> kSkinTones{{{0.98f, 0.82f, 0.70f, 1.f},
                                               {0.90f, 0.70f, 0.55f, 1.f},
                                               {0.76f, 0.55f, 0.40f, 1.f},
                                               {0.55f, 0.38f, 0.27f, 1.f},
                                               {0.99f, 0.87f, 0.76f, 1.f}}};
constexpr std::array<glm::vec4, 6> kHair{{{0.15f, 0.10f, 0.08f, 1.f},
                                          {0.45f, 0.28f, 0.15f, 1.f},
                                          {0.93f, 0.78f, 0.45f, 1.f},
                                          {0.75f, 0.25f, 0.15f, 1.f},
                                          {0.95f, 0.45f, 0.70f, 1.f},
                                          {0.10f, 0.10f, 0.12f, 1.f}}};
constexpr std::array<glm::vec4, 8> kShirts{{{0.95f, 0.35f, 0.45f, 1.f},
                                            {0.30f, 0.65f, 0.95f, 1.f},
                                            {0.99f, 0.80f, 0.25f, 1.f},
                                            {0.45f, 0.85f, 0.55f, 1.f},
                                            {0.70f, 0.45f, 0.95f, 1.f},
                                            {1.00f, 0.55f, 0.25f, 1.f},
                                            {0.95f, 0.95f, 0.97f, 1.f},
                                            {0.20f, 0.80f, 0.80f, 1.f}}};
constexpr std::array<glm::vec4, 5> kPants{{{0.20f, 0.25f, 0.45f, 1.f},
                                           {0.15f, 0.15f, 0.18f, 1.f},
                                           {0.55f, 0.45f, 0.35f, 1.f},
                                           {0.35f, 0.40f, 0.55f, 1.f},
                                           {0.85f, 0.85f, 0.88f, 1.f}}};
constexpr glm::vec4 kShoes{0.12f, 0.12f, 0.14f, 1.f};
constexpr glm::vec4 kEyes{0.08f, 0.08f, 0.10f, 1.f};
constexpr glm::vec4 kMetal{0.35f, 0.36f, 0.40f, 1.f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.22f, 1.f};

using engine::RenderRoleKind;

bool Is(const engine::GameObject& o, RenderRoleKind role) { return engine::RoleOf(o) == role; }
// Held things are drawn in the figure's hands, never as a body of their own.
bool IsHeld(const engine::GameObject& o) { return Is(o, RenderRoleKind::Barbell) || Is(o, RenderRoleKind::Phone); }

// Eases in and out: the slope is zero at both ends, and input beyond them is held at 0 or 1. A
// quarter of the way in gives 0.0625 * 2.5 = 0.16.
float Smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}

// 0 closed, 1 wide open.
float DoorOpening(const engine::Animator& a, double now) {
    const float k = Smooth(static_cast<float>(now - a.StateStartTime()) / kDoorSeconds);
    if (a.CurrentState() == engine::names::kDoorOpen) return k;
    // A door whose history holds just the closing state was never seen open, so it stands shut at
    // once instead of sliding in from wide open.
    if (a.CurrentState() == engine::names::kDoorClose && a.History().size() > 1) return 1.f - k;
    return 0.f;
}

glm::mat4 RotX(float a) { return glm::rotate(glm::mat4(1.f), a, kX); }
glm::mat4 RotY(float a) { return glm::rotate(glm::mat4(1.f), a, kY); }
glm::mat4 RotZ(float a) { return glm::rotate(glm::mat4(1.f), a, kZ); }
glm::mat4 Move(glm::vec3 v) { return glm::translate(glm::mat4(1.f), v); }
glm::mat4 Size(glm::vec3 v) { return glm::scale(glm::mat4(1.f), v); }

// A rounded limb hanging from `joint` along its -y, `length` long.
void AddLimb(FrameBatch& out, const glm::mat4& joint, float length, float width, glm::vec4 color) {
    // The unit cylinder is centred on the origin, so it moves down by half its length to start at
    // the joint. The ball rounds this end; the far end is left to the next part, a shin, forearm,
    // hand or shoe.
    out.Add(MeshKind::SmallCylinder, joint * Move({0.f, -length * 0.5f, 0.f}) * Size({width, length, width}), color);
    out.Add(MeshKind::SmallSphere, joint * Size(glm::vec3(width)), color);
}

// The matrix that stretches the unit cylinder between two points.
glm::mat4 Between(glm::vec3 a, glm::vec3 b, float width) {
    const glm::vec3 d = b - a;
    const float len = glm::length(d);
    // Two points in one place give no direction to divide out, so a thin disc stands in for the
    // bar.
    if (len < 1e-5f) return Move(a) * Size(glm::vec3(width, 1e-3f, width));
    const glm::quat q = glm::rotation(kY, d / len);
    return Move((a + b) * 0.5f) * glm::mat4_cast(q) * Size({width, len, width});
}

glm::vec3 Origin(const glm::mat4& m) { return glm::vec3(m[3]); }
// Reads the x axis alone, so it holds for matrices that scale alike in all directions.
float ScaleOf(const glm::mat4& m) { return glm::length(glm::vec3(m[0])); }

// The first active thing below `root` held in the figure's hands as `role`.
const engine::GameObject* FindHeld(const engine::GameObject& root, RenderRoleKind role) {
    // Searches depth first and leaves out an inactive object with everything below it. The root
    // itself is not tested.
    for (auto* c : root.Children()) {
        if (!c->ActiveSelf()) continue;
        if (Is(*c, role)) return c;
        if (auto* f = FindHeld(*c, role)) return f;
    }
    return nullptr;
}

const engine::Shape* FirstShape(const engine::GameObject& o) {
    // The object's own shape comes before its children's. The shape's enabled and visible flags
    // are not asked here, unlike in GrowBounds.
    if (auto* s = o.GetComponent<engine::Shape>()) return s;
    for (auto* c : o.Children())
        if (c->ActiveSelf())
            if (auto* s = FirstShape(*c)) return s;
    return nullptr;
}

// The body a person wears: the first visible child holding shapes, which the skins are.
const engine::GameObject* ActiveSkin(const engine::GameObject& root) {
    for (auto* c : root.Children()) {
        // Without the check for held things, a barbell listed before the body would set the
        // person's shirt colour and looks.
        if (!c->ActiveSelf() || IsHeld(*c)) continue;
        if (FirstShape(*c)) return c;
    }
    return nullptr;
}

// The world box of every visible shape at and below `o`.
void GrowBounds(const engine::GameObject& o, const glm::mat4& world, glm::vec3& lo, glm::vec3& hi) {
    // `world` must already include the object's own matrix. The caller starts with `lo` above
    // `hi`, and they stay that way if no shape is found, which is how callers recognise an empty
    // result.
    for (const auto& c : o.Components()) {
        auto* s = dynamic_cast<const engine::Shape*>(c.get());
        if (!s || !s->enabled || !s->visible) continue;
        // The three bits of i choose the sides: 5 is +x, -y, +z. All eight corners are needed
        // because a turned box may reach furthest with any of them.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = s->center + glm::vec3((i & 1 ? 0.5f : -0.5f) * s->size.x, (i & 2 ? 0.5f : -0.5f) * s->size.y,
                                                           (i & 4 ? 0.5f : -0.5f) * s->size.z);
            const glm::vec3 p = glm::vec3(world * glm::vec4(corner, 1.f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    for (auto* child : o.Children())
        if (child->ActiveSelf()) GrowBounds(*child, world * LocalMatrix(*child), lo, hi);
}

// The pictures on one object, `m` its world matrix.
void AddSprites(const engine::GameObject& o, const glm::mat4& m, const engine::Scene& scene, bool face,
                FrameBatch& out) {
    for (const auto& c : o.Components()) {
        auto* s = dynamic_cast<const engine::SpriteRenderer*>(c.get());
        if (!s || !s->enabled || !s->visible || s->sprite.empty()) continue;
        // The longer side is kSpriteMetres at scale 1, whatever the picture's resolution: the emoji
        // bubble, shown at a tenth, is half a metre across.
        const glm::vec2 pixels = glm::vec2(scene.GetHost().sprites.PixelSizeOr(s->sprite, glm::ivec2(1, 1)));
        // The 1 in the max prevents a division by zero. A picture of 200 x 100 pixels gives 1 x
        // 0.5, so 5 x 2.5 metres at scale 1.
        const glm::vec2 shape = pixels / std::max({pixels.x, pixels.y, 1.f});
        const glm::vec2 size = shape * kSpriteMetres * glm::vec2(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
        // Besides sparing a picture too small to see, this keeps x and y axes of no length away
        // from the normalising below.
        if (size.x < 1e-3f || size.y < 1e-3f) continue;
        Billboard b;
        b.center = Origin(m);
        b.size = size;
        b.color = s->color;
        b.sprite = s->sprite;
        b.faceCamera = face;
        // The axes are brought to unit length because `size` already contains the scale, which
        // would otherwise count twice.
        b.orientation = glm::mat4(glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
                                            glm::normalize(glm::vec3(m[2]))));
        out.billboards.push_back(b);
    }
}

// Serves the figures, whose children Walk does not enter: it takes the pictures below them and
// leaves the shapes.
void CollectSprites(const engine::GameObject& o, const glm::mat4& world, const engine::Scene& scene, bool face,
                    FrameBatch& out) {
    if (!o.ActiveSelf()) return;
    const glm::mat4 m = world * LocalMatrix(o);
    AddSprites(o, m, scene, face, out);
    for (auto* child : o.Children()) CollectSprites(*child, m, scene, face, out);
}

} // namespace

glm::mat4 LocalMatrix(const engine::GameObject& object) {
    const auto& t = object.transform;
    // Scales first, then turns, then moves, so the position is not affected by the object's own
    // scale or rotation.
    return Move(t.localPosition) * glm::mat4_cast(t.localRotation) * Size(t.localScale);
}

// Adds to `out` without clearing it, so what the batch already holds stays in it.
void SceneCollector::Collect(const engine::Scene& scene, const View& view, FrameBatch& out) {
    view_ = view;
    // Advanced before the walk, as ShownFor stamps effects with this number and the clean-up below
    // drops those without it.
    ++frame_;
    covers_.clear();
    // The covers need a full pass of their own, because a figure may come earlier in the scene
    // than the cover that hides it.
    for (auto* root : scene.Roots()) FindCovers(*root, glm::mat4(1.f));
    for (auto* root : scene.Roots()) Walk(*root, glm::mat4(1.f), out);
    // Effects not seen this frame have hidden themselves; forget them so the next show starts afresh.
    std::erase_if(shown_, [this](const auto& e) { return e.second.frame != frame_; });
}

void SceneCollector::Walk(const engine::GameObject& object, const glm::mat4& parent, FrameBatch& out) {
    if (!object.ActiveSelf()) return;
    const glm::mat4 world = parent * LocalMatrix(object);
    const auto role = engine::RoleOf(object);
    if (role == RenderRoleKind::Figure) {
        AddFigure(object, world, out);
        // The children are not walked, or the designers' body would be drawn over the one built
        // from limbs. AddFigure collects their pictures itself.
        return;
    }
    // A door without a running animator goes on as an ordinary object and is drawn where it
    // stands.
    if (role == RenderRoleKind::Door)
        if (auto* animator = object.GetComponent<engine::Animator>(); animator && animator->enabled) {
            WalkDoor(object, *animator, world, out);
            return;
        }
    if (role == RenderRoleKind::Effect) {
        AddEffect(object, world, out);
    } else {
        AddShapes(object, world, out);
        if (role == RenderRoleKind::Cover) AddLock(object, world, out);
    }
    AddSprites(object, world, object.GetScene(), false, out);
    for (auto* child : object.Children()) Walk(*child, world, out);
}

void SceneCollector::FindCovers(const engine::GameObject& object, const glm::mat4& parent) {
    if (!object.ActiveSelf()) return;
    const glm::mat4 world = parent * LocalMatrix(object);
    if (Is(object, RenderRoleKind::Cover)) {
        // Starts inside out, so the first corner sets both ends. A cover without visible shapes
        // stays that way and is left out below.
        Box b{glm::vec3(1e9f), glm::vec3(-1e9f)};
        GrowBounds(object, world, b.lo, b.hi);
        if (b.lo.x <= b.hi.x) covers_.push_back(b);
        // No need to go deeper: GrowBounds has already taken in what lies below.
        return;
    }
    for (auto* child : object.Children()) FindCovers(*child, world);
}

// A closed room hides whoever stands in it, heads and all.
bool SceneCollector::UnderCover(glm::vec3 feet) const {
    // There is no lower limit on the height. Under a cover that ends at 2.5 metres, someone
    // standing at 0 is hidden, while someone on top of it at 2.5 still shows.
    return std::any_of(covers_.begin(), covers_.end(), [&](const Box& b) {
        return feet.x > b.lo.x && feet.x < b.hi.x && feet.z > b.lo.z && feet.z < b.hi.z && feet.y < b.hi.y;
    });
}

// Door leaves slide apart, each to its own side along its wider side, by its own width.
void SceneCollector::WalkDoor(const engine::GameObject& door, const engine::Animator& animator, const glm::mat4& world,
                              FrameBatch& out) {
    const float open = DoorOpening(animator, view_.time);
    // The 0.95 leaves a twentieth of the leaf in sight when open. A shape on the door object
    // itself moves towards +x, and the children do not move with it.
    if (auto* s = door.GetComponent<engine::Shape>()) AddShapes(door, world * Move({s->size.x * 0.95f * open, 0.f, 0.f}), out);
    for (auto* child : door.Children()) {
        glm::vec3 size(1.f);
        // The slide is measured in the door's axes, so the leaf's own scale has to be multiplied
        // in.
        if (auto* s = child->GetComponent<engine::Shape>()) size = s->size * child->transform.localScale;
        const int axis = size.z > size.x ? 2 : 0;
        glm::vec3 slide(0.f);
        const float side = child->transform.localPosition[axis];
        // A leaf 1.2 wide with its centre at x = -0.6 slides by -1.2 * 0.95 = -1.14 when fully
        // open. One within a centimetre of the middle has no side to go to and stays put.
        if (std::abs(side) > 0.01f) slide[axis] = (side < 0.f ? -1.f : 1.f) * size[axis] * 0.95f * open;
        // The slide comes before the leaf's own matrix, which Walk applies, so a turned leaf still
        // moves along the door's axis.
        Walk(*child, world * Move(slide), out);
    }
}

// `scale` enlarges a shape about its own centre; the centre's place in the object does not change.
// Effects use it to pulse.
void SceneCollector::AddShapes(const engine::GameObject& object, const glm::mat4& world, FrameBatch& out, float scale) {
    for (const auto& c : object.Components()) {
        auto* s = dynamic_cast<const engine::Shape*>(c.get());
        if (!s || !s->enabled || !s->visible) continue;
        const glm::vec3 size = s->size * scale;
        const glm::mat4 at = world * Move(s->center);
        switch (s->kind) {
        case engine::ShapeKind::Box: out.Add(MeshKind::Box, at * Size(size), s->color); break;
        case engine::ShapeKind::Cylinder: out.Add(MeshKind::Cylinder, at * Size(size), s->color); break;
        case engine::ShapeKind::Sphere: out.Add(MeshKind::Sphere, at * Size(size), s->color); break;
        case engine::ShapeKind::Capsule: {
            // The height includes the round ends: 1.8 high and 0.4 across leaves a body of 1.4
            // with a ball at 0.7 above and below the centre. The max keeps the body from going
            // negative when the capsule is lower than it is wide, which then draws as a ball.
            const float d = size.x, h = std::max(size.y, d), body = h - d;
            out.Add(MeshKind::Cylinder, at * Size({size.x, body, size.z}), s->color);
            for (float end : {-1.f, 1.f})
                out.Add(MeshKind::Sphere, at * Move({0.f, end * body * 0.5f, 0.f}) * Size({size.x, d, size.z}), s->color);
            break;
        }
        case engine::ShapeKind::Quad: {
            // A quad lies across its two largest extents.
            glm::mat4 m = at;
            // The mesh lies in the xz plane, so a quad that is thin along z or x has to be stood
            // up. The size is applied before the turn, which is why size.y takes the place of the
            // mesh's z or x. When no side is clearly the thinnest, as with three equal ones, it
            // stays flat.
            if (size.z < size.y && size.z <= size.x)
                m = m * RotX(glm::half_pi<float>()) * Size({size.x, 1.f, size.y});
            else if (size.x < size.y && size.x < size.z)
                m = m * RotZ(glm::half_pi<float>()) * Size({size.y, 1.f, size.z});
            else
                m = m * Size({size.x, 1.f, size.z});
            out.Add(MeshKind::Quad, m, s->color);
            break;
        }
        }
        // Flat pictures and shapes less than half opaque cast no blob.
        if (!s->castShadow || s->kind == engine::ShapeKind::Quad || s->color.a < 0.5f) continue;
        // The blob sits under the shape's lowest point, as wide as its footprint.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                   (i & 4 ? 0.5f : -0.5f) * size.z);
            const glm::vec3 p = glm::vec3(at * glm::vec4(corner, 1.f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Measured along the world's axes, so a shape turned by 45 degrees gets a wider blob than
        // one standing square.
        const glm::vec2 foot(hi.x - lo.x, hi.z - lo.z);
        if (lo.y > kShadowMaxBaseHeight || foot.x > kShadowMaxFootprint || foot.y > kShadowMaxFootprint) continue;
        // Raised by 1.5 centimetres, or the blob would share its depth with the floor and flicker.
        // It takes its height from the shape, so a thing on a table at 0.8 darkens the table top
        // and not the floor.
        const glm::vec3 centre((lo.x + hi.x) * 0.5f, lo.y + 0.015f, (lo.z + hi.z) * 0.5f);
        // Wider than the shape, so the soft edge shows round it: a footprint of 1 metre gets a
        // blob of 1.55.
        out.shadows.push_back({Move(centre) * Size({foot.x * 1.35f + 0.2f, 1.f, foot.y * 1.35f + 0.2f}), 0.32f});
    }
}

// Builds a person as a chain of joints, each matrix being its parent's times a step, so a turn at
// the hip carries the knee, shin and shoe with it. The order of the factors matters: each turn
// happens about the joint that the moves before it have reached.
void SceneCollector::AddFigure(const engine::GameObject& root, const glm::mat4& world, FrameBatch& out) {
    if (UnderCover(Origin(world))) return;
    const engine::Animator* animator = root.GetComponent<engine::Animator>();
    if (!animator) animator = root.GetComponentInChildren<engine::Animator>();
    const std::string state = animator ? animator->CurrentState() : std::string();
    const bool walking = animator && animator->GetBool(engine::names::kWalkParameter);
    const float since = animator ? static_cast<float>(view_.time - animator->StateStartTime()) : static_cast<float>(view_.time);
    const auto* skin = ActiveSkin(root);
    // Name and instance id go into one number that is the same in each frame, so looks do not
    // flicker and two people in the same skin can still differ.
    const unsigned look = engine::Fnv1a(skin ? skin->Name() : root.Name(), static_cast<unsigned>(root.InstanceId()) * 2654435761u);
    // From 0 to just under 1, as a share of a cycle for the pose curves.
    const float seed = static_cast<float>(look % 997u) / 997.f;
    const MotionChoice motion = ChooseMotion(animator ? animator->PoseOf(state) : Motion::Idle, state, walking);
    // Walking is a flag and not a state, so it runs on the scene's clock: a change of state on the
    // way would set `since` back to zero and make the legs jump.
    const FigurePose p = PoseFor(motion, walking ? static_cast<float>(view_.time) : since, seed);

    // Dividing by a different number for each feature keeps them from changing together. A `look`
    // of 1000 gives skin 0, hair 142 % 6 = 4, shirt 18 % 8 = 2 and pants 3 % 5 = 3.
    const glm::vec4 skinTone = kSkinTones[look % kSkinTones.size()];
    const glm::vec4 hair = kHair[(look / 7u) % kHair.size()];
    // A fallback; the colour of the skin's first shape replaces it below.
    glm::vec4 shirt = kShirts[(look / 53u) % kShirts.size()];
    if (skin)
        if (auto* s = FirstShape(*skin)) shirt = s->color;
    const glm::vec4 pants = kPants[(look / 331u) % kPants.size()];

    // As tall as the designers' body for it, within reason.
    float height = 1.f;
    {
        // Measured in the root's own space, without `world`, since `world` is multiplied in
        // afterwards and its scale would count twice. Held things are left out, or a raised
        // barbell would make the person taller.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto* c : root.Children())
            if (c->ActiveSelf() && !IsHeld(*c))
                GrowBounds(*c, LocalMatrix(*c), lo, hi);
        // Without any shape hi.y is still -1e9, so the height stays 1. A body of 2.17 metres gives
        // 2.17 / 1.81 = 1.2.
        if (hi.y > 0.2f) height = std::clamp(hi.y / kFigureHeight, 0.5f, 2.f);
    }
    const glm::mat4 body = world * Size(glm::vec3(height));
    // Follows the body sideways but not upwards, so the shadow stays on the ground during a jump.
    out.shadows.push_back({body * Move({p.offset.x, 0.015f, p.offset.z}) * Size({0.75f, 1.f, 0.75f}), 0.4f});

    const glm::mat4 base = body * Move(p.offset) * RotY(p.yaw);
    // Lifted to the hips before tipping, so a person lying down turns about the hips and not the
    // feet. The minus sign tips the head backwards.
    const glm::mat4 pelvis = base * Move({0.f, kHipHeight, 0.f}) * RotX(-p.bodyPitch);
    // Lean and roll apply from the hips up; the legs hang from `pelvis` and do not follow them.
    const glm::mat4 upper = pelvis * RotZ(p.roll) * RotX(p.lean);

    // Legs, the knee bending backwards.
    for (int side : {-1, 1}) {
        const LimbPose& l = side < 0 ? p.leftLeg : p.rightLeg;
        // The face looks along +z and a limb hangs along -y, so a negative turn about x swings it
        // forwards. Multiplying by `side` mirrors the outward angle, so a positive one moves
        // either limb away from the body.
        const glm::mat4 hip = pelvis * Move({0.095f * static_cast<float>(side), 0.f, 0.f}) * RotX(-l.forward) *
                              RotZ(static_cast<float>(side) * l.out);
        AddLimb(out, hip, kThigh, kLegWidth, pants);
        // The opposite sign to the hip's turn, which folds the shin backwards; the elbow below
        // uses the negative one and folds forwards.
        const glm::mat4 knee = hip * Move({0.f, -kThigh, 0.f}) * RotX(l.bend);
        AddLimb(out, knee, kShin, kLegWidth * 0.9f, pants);
        out.Add(MeshKind::SmallSphere, knee * Move({0.f, -kShin - 0.03f, 0.05f}) * Size({0.14f, 0.09f, 0.24f}), kShoes);
    }
    // Hangs on the pelvis and not on `upper`, so it covers the joint between legs and trunk when
    // the trunk leans.
    out.Add(MeshKind::SmallSphere, pelvis * Move({0.f, 0.02f, 0.f}) * Size({0.32f, 0.2f, 0.22f}), pants);
    // Body: a rounded trunk in the shirt's colour.
    out.Add(MeshKind::SmallCylinder, upper * Move({0.f, 0.26f, 0.f}) * Size({0.36f, 0.34f, 0.24f}), shirt);
    // The trunk's cylinder runs from 0.26 - 0.17 = 0.09 to 0.26 + 0.17 = 0.43, and this ball and
    // the next sit on those two ends to round them.
    out.Add(MeshKind::SmallSphere, upper * Move({0.f, 0.43f, 0.f}) * Size({0.44f, 0.22f, 0.26f}), shirt);
    out.Add(MeshKind::SmallSphere, upper * Move({0.f, 0.09f, 0.f}) * Size({0.36f, 0.2f, 0.24f}), shirt);

    glm::vec3 hands[2];
    // The full matrix is kept for the right hand, so that a phone or microphone turns with it. The
    // barbell needs just the two points in `hands`.
    glm::mat4 rightWrist(1.f);
    for (int side : {-1, 1}) {
        const LimbPose& a = side < 0 ? p.leftArm : p.rightArm;
        const glm::mat4 shoulder = upper * Move({kShoulderOut * static_cast<float>(side), kShoulderHeight, 0.f}) *
                                   RotX(-a.forward) * RotZ(static_cast<float>(side) * a.out);
        AddLimb(out, shoulder, kUpperArm, kArmWidth, shirt);
        const glm::mat4 elbow = shoulder * Move({0.f, -kUpperArm, 0.f}) * RotX(-a.bend);
        AddLimb(out, elbow, kForearm, kArmWidth * 0.85f, skinTone);
        const glm::mat4 wrist = elbow * Move({0.f, -kForearm, 0.f});
        out.Add(MeshKind::SmallSphere, wrist * Size(glm::vec3(0.1f)), skinTone);
        hands[side < 0 ? 0 : 1] = Origin(wrist);
        if (side > 0) rightWrist = wrist;
    }

    const glm::mat4 neck = upper * Move({0.f, 0.55f, 0.f}) * RotX(p.headNod) * RotZ(p.headTilt);
    // The turns happen at the neck and the head is lifted by its radius afterwards, so a nod
    // swings it about its base.
    const glm::mat4 head = neck * Move({0.f, kHead * 0.5f, 0.f});
    out.Add(MeshKind::SmallSphere, head * Size(glm::vec3(kHead)), skinTone);
    // A slightly wider ball moved up and back. Its front ends at 0.171, behind the head's 0.18,
    // which leaves the face bare.
    out.Add(MeshKind::SmallSphere, head * Move({0.f, 0.05f, -0.02f}) * Size({kHead * 1.08f, kHead * 0.86f, kHead * 1.06f}), hair);
    // At this distance from the middle the head's surface is about 0.168 forward, so eyes centred
    // at 0.166 stand half out of it.
    for (int side : {-1, 1})
        out.Add(MeshKind::SmallSphere, head * Move({0.065f * static_cast<float>(side), 0.0f, kHead * 0.46f}) * Size({0.05f, 0.065f, 0.03f}),
                kEyes);
    // Flat and thin, and like the eyes it is placed in the head's axes, so it follows each nod and
    // tilt.
    out.Add(MeshKind::SmallSphere, head * Move({0.f, -0.07f, kHead * 0.47f}) * Size({0.07f, 0.025f, 0.02f}),
            glm::vec4(0.75f, 0.3f, 0.3f, 1.f));

    // Things in hand.
    if (FindHeld(root, RenderRoleKind::Barbell)) {
        const glm::vec3 mid = (hands[0] + hands[1]) * 0.5f;
        glm::vec3 dir = hands[1] - hands[0];
        // Hands in one place give no direction, and normalising a zero vector would spoil the
        // matrices, so the bar then lies along the figure's side axis.
        if (glm::length(dir) < 1e-4f) dir = glm::vec3(body[0]);
        // The hands are points in the world, so lengths and widths here must be scaled by hand. At
        // scale 1 the bar reaches 0.45 * 1.6 = 0.72 metres to each side, with the plates from 0.52
        // to 0.61.
        dir = glm::normalize(dir) * 0.45f * ScaleOf(body);
        out.Add(MeshKind::SmallCylinder, Between(mid - dir * 1.6f, mid + dir * 1.6f, 0.035f * ScaleOf(body)), kMetal);
        for (float end : {-1.f, 1.f})
            out.Add(MeshKind::SmallCylinder, Between(mid + dir * end * 1.15f, mid + dir * end * 1.35f, 0.28f * ScaleOf(body)),
                    glm::vec4(0.2f, 0.2f, 0.22f, 1.f));
    }
    if (FindHeld(root, RenderRoleKind::Phone))
        out.Add(MeshKind::Box, rightWrist * Move({0.f, -0.06f, 0.04f}) * Size({0.07f, 0.14f, 0.015f}),
                glm::vec4(0.1f, 0.1f, 0.15f, 1.f));
    // Depends on the motion, not on a held object, so a singer who starts to walk has no
    // microphone.
    if (motion.motion == Motion::Sing) {
        out.Add(MeshKind::SmallCylinder, rightWrist * Move({0.f, 0.02f, 0.05f}) * Size({0.035f, 0.16f, 0.035f}), kMetal);
        out.Add(MeshKind::SmallSphere, rightWrist * Move({0.f, 0.11f, 0.05f}) * Size(glm::vec3(0.07f)), glm::vec4(0.2f, 0.2f, 0.22f, 1.f));
    }

    // The emoji bubble and any other picture on the person face the camera.
    for (auto* child : root.Children()) CollectSprites(*child, world, root.GetScene(), true, out);
}

void SceneCollector::AddLock(const engine::GameObject& cover, const glm::mat4& world, FrameBatch& out) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    GrowBounds(cover, world, lo, hi);
    // A cover with nothing visible has no middle to hang the lock over.
    if (lo.x > hi.x) return;
    // Up and down by 12 centimetres, once in about three seconds.
    const float bob = 0.12f * std::sin(static_cast<float>(view_.time) * 2.f);
    const glm::vec3 at((lo.x + hi.x) * 0.5f, hi.y + 0.9f + bob, (lo.z + hi.z) * 0.5f);
    // Turned towards the camera about the vertical, so the sign reads from every side.
    glm::vec3 toCamera = view_.cameraPosition - at;
    // Dropping the height keeps the sign upright however high the camera is.
    toCamera.y = 0.f;
    // Turns the sign's +z side to the camera: one straight along +x gives 90 degrees. With the
    // camera right above there is no direction, and the sign keeps a yaw of 0.
    const float yaw = glm::length(toCamera) > 1e-4f ? std::atan2(toCamera.x, toCamera.z) : 0.f;
    // Follows the shorter side of the room: 5 x 8 metres gives 5 * 0.18 = 0.9. The limits keep it
    // readable over a small room and modest over a large one.
    const float size = std::clamp(std::min(hi.x - lo.x, hi.z - lo.z) * 0.18f, 0.6f, 1.6f);
    const glm::mat4 m = Move(at) * RotY(yaw) * Size(glm::vec3(size));
    // A cylinder stands along y, so a quarter turn about x makes its round face look along +z.
    out.Add(MeshKind::Cylinder, m * RotX(glm::half_pi<float>()) * Size({1.5f, 0.08f, 1.5f}), glm::vec4(1.f, 1.f, 1.f, 1.f));
    // The smaller disc leaves a white rim 0.09 wide. It is 0.02 further forward, or the two faces
    // would lie in one plane and flicker.
    out.Add(MeshKind::Cylinder, m * Move({0.f, 0.f, 0.02f}) * RotX(glm::half_pi<float>()) * Size({1.32f, 0.08f, 1.32f}),
            glm::vec4(0.36f, 0.42f, 0.95f, 1.f));
    out.Add(MeshKind::Box, m * Move({0.f, -0.15f, 0.1f}) * Size({0.62f, 0.48f, 0.16f}), kGold);
    // The posts run from 0.02 to 0.32 and the lock's body ends at 0.09, so they are sunk into it
    // and leave no gap.
    for (float side : {-1.f, 1.f})
        out.Add(MeshKind::Cylinder, m * Move({side * 0.2f, 0.17f, 0.1f}) * Size({0.09f, 0.3f, 0.09f}), glm::vec4(0.9f, 0.9f, 0.95f, 1.f));
    // Laid on its side over the posts: 0.2 + 0.045 to each side makes 0.49, flush with their outer
    // edges.
    out.Add(MeshKind::Cylinder, m * Move({0.f, 0.32f, 0.1f}) * RotZ(glm::half_pi<float>()) * Size({0.09f, 0.49f, 0.09f}),
            glm::vec4(0.9f, 0.9f, 0.95f, 1.f));
    // The keyhole's front is at 0.21 and the body's at 0.18, so it stands out enough to be seen.
    out.Add(MeshKind::Sphere, m * Move({0.f, -0.1f, 0.19f}) * Size({0.12f, 0.12f, 0.04f}), glm::vec4(0.35f, 0.25f, 0.05f, 1.f));
    out.Add(MeshKind::Box, m * Move({0.f, -0.2f, 0.19f}) * Size({0.05f, 0.14f, 0.04f}), glm::vec4(0.35f, 0.25f, 0.05f, 1.f));
}

float SceneCollector::ShownFor(const engine::GameObject& object) {
    // try_emplace leaves an existing entry as it is, so the starting time survives from frame to
    // frame while the effect stays in view.
    auto [it, fresh] = shown_.try_emplace(object.InstanceId(), Seen{view_.time, frame_});
    if (!fresh && it->second.frame < frame_ - 1) it->second.since = view_.time;
    // The stamp has to be renewed on each call, or Collect would drop the entry at the end of this
    // frame and the effect would start over in the next.
    it->second.frame = frame_;
    return static_cast<float>(view_.time - it->second.since);
}

void SceneCollector::AddEffect(const engine::GameObject& fx, const glm::mat4& world, FrameBatch& out) {
    const float t = ShownFor(fx);
    // The place in the current burst, from 0 up to 1 over 1.2 seconds and then back to 0 at once.
    // Sparks and ring have both faded or shrunk by then, which hides the jump.
    const float k = std::fmod(t, kEffectCycle) / kEffectCycle;
    glm::vec4 color = kGold;
    if (auto* s = fx.GetComponent<engine::Shape>()) color = s->color;
    // The effect's own shapes swell and shrink by 15 percent, nearly twice a second.
    AddShapes(fx, world, out, 1.f + 0.15f * std::sin(t * 12.f));
    const float scale = ScaleOf(world);
    const glm::vec3 at = Origin(world);
    constexpr int kSparks = 14;
    for (int i = 0; i < kSparks; ++i) {
        // Spread evenly round the circle, which turns slowly with t. Since t does not start over
        // with each burst, the turning has no break.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSparks + t * 1.5f;
        const float lift = static_cast<float>(i % 3) * 0.15f;
        // The sparks fly outwards and rise as k grows: at scale 1 and k = 0.5 they are 1 metre out
        // and 0.1 across. The positions use world axes, so a tilted effect still throws its sparks
        // straight up.
        const float r = (0.3f + 1.4f * k) * scale;
        const glm::vec3 p = at + glm::vec3(std::cos(a) * r, (0.2f + lift + 1.8f * k) * scale, std::sin(a) * r);
        // The 0.02 keeps a spark from shrinking to nothing, whatever the scale.
        const float s = 0.16f * (1.f - k) * scale + 0.02f;
        out.Add(MeshKind::Sphere, Move(p) * Size(glm::vec3(s)), i % 2 ? color : glm::vec4(1.f, 1.f, 0.85f, 1.f));
    }
    // A flat ring spreading over the ground from 0.5 to 3.5 across at scale 1. Its alpha stays at
    // 0.6 or below, so FrameBatch puts it among the transparent solids, and it has faded out when
    // the next burst begins.
    const float ring = (0.5f + 3.f * k) * scale;
    out.Add(MeshKind::Cylinder, Move(at + glm::vec3(0.f, 0.03f, 0.f)) * Size({ring, 0.02f, ring}),
            glm::vec4(glm::vec3(color), 0.6f * (1.f - k)));
}

} // namespace render
