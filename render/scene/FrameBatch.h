#pragma once
// What one frame draws, gathered from the scene before any GL call: solids by mesh, soft shadows on the
// ground and flat pictures. Kept apart from GL so the scene walk can be checked without a context.
#include <array>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "render/scene/Meshes.h"

namespace render {

struct SolidInstance {
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};
};

// A soft dark round on the ground, its model matrix scaling the unit disc.
struct ShadowBlob {
    glm::mat4 model{1.f};
    float strength = 0.35f;
};

struct Billboard {
    glm::vec3 center{0.f};
    glm::vec2 size{1.f};
    glm::vec4 color{1.f};
    std::string sprite;     // empty: a plain bubble
    bool faceCamera = true;
    glm::mat4 orientation{1.f};  // used when not facing the camera
};

struct FrameBatch {
    std::array<std::vector<SolidInstance>, kMeshKindCount> opaque;
    std::array<std::vector<SolidInstance>, kMeshKindCount> transparent;
    std::vector<ShadowBlob> shadows;
    std::vector<Billboard> billboards;

    void Clear() {
        for (auto& v : opaque) v.clear();
        for (auto& v : transparent) v.clear();
        shadows.clear();
        billboards.clear();
    }
    void Add(MeshKind kind, const glm::mat4& model, const glm::vec4& color) {
        (color.a < 0.999f ? transparent : opaque)[static_cast<int>(kind)].push_back({model, color});
    }
    std::size_t SolidCount() const {
        std::size_t n = 0;
        for (const auto& v : opaque) n += v.size();
        for (const auto& v : transparent) n += v.size();
        return n;
    }
};

} // namespace render
