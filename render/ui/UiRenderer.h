#pragma once
// Draws every canvas of a scene over the 3D picture: panels, images and their fills, buttons and labels.
// Reads the scene and never changes it. Needs a current GL 3.3 context for Init and Draw.
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace render {

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // `dataDir` holds Sprites/ (the game's pictures). False with a message when the shaders or the
    // default font cannot be made; a missing sprite or font face is not an error (drawn plainly).
    bool Init(const std::string& dataDir, std::string& error);
    // Draws into the current framebuffer's viewport; `language` picks the font faces ("en", "zh", "ja"...).
    void Draw(const engine::Scene& scene, int viewportX, int viewportY, int viewportW, int viewportH,
              const std::string& language);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
