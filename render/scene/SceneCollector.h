#pragma once
// Walks the scene once a frame and fills the frame's batch: every visible shape, and by the render role the
// scene gives an object (engine/gfx/RenderRole.h): people as posed figures, doors sliding open, locks over
// room covers, effects bursting while they are shown; and pictures.
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "render/scene/FrameBatch.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
} // namespace engine

namespace render {

class SceneCollector {
public:
    struct View {
        double time = 0.0;           // scaled seconds, as the animation controller counts
        glm::vec3 cameraPosition{0.f};
    };

    void Collect(const engine::Scene& scene, const View& view, FrameBatch& out);

private:
    void Walk(const engine::GameObject& object, const glm::mat4& parent, FrameBatch& out);
    void WalkDoor(const engine::GameObject& door, const engine::Animator& animator, const glm::mat4& world, FrameBatch& out);
    void AddShapes(const engine::GameObject& object, const glm::mat4& world, FrameBatch& out, float scale = 1.f);
    void AddFigure(const engine::GameObject& root, const glm::mat4& world, FrameBatch& out);
    void AddLock(const engine::GameObject& cover, const glm::mat4& world, FrameBatch& out);
    void AddEffect(const engine::GameObject& fx, const glm::mat4& world, FrameBatch& out);
    float ShownFor(const engine::GameObject& object);
    void FindCovers(const engine::GameObject& object, const glm::mat4& parent);
    bool UnderCover(glm::vec3 feet) const;

    View view_;
    // When each effect was last seen appearing; effects hide themselves, so a gap restarts the burst.
    struct Seen {
        double since = 0.0;
        long frame = 0;
    };
    std::map<int, Seen> shown_;
    struct Box {
        glm::vec3 lo, hi;
    };
    std::vector<Box> covers_;  // this frame's closed rooms
    long frame_ = 0;
};

// The local matrix of a transform: translate, rotate, scale.
glm::mat4 LocalMatrix(const engine::GameObject& object);

} // namespace render
