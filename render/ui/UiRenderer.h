#pragma once
// Draws every canvas of a scene over the 3D picture: panels, images and their fills, buttons and labels.
// Reads the scene and never changes it. Needs a current GL 3.3 context for Init and Draw.
//
// Pictures are the host's sprites (data/Sprites/<name>.png). A picture with a border file beside it
// (<name>.json: {"border": [left, bottom, right, top]} in pixels, one pixel a canvas unit) keeps those
// edges at their size and stretches its middle, so round corners stay round. An image without a picture
// is a rounded panel in its colour (square when it spans the screen's width; a disc for a radial fill);
// one whose picture is missing is drawn the same way, with one log line. A button held down by a finger
// is drawn darker and a little smaller, one that is not interactable darker. Labels wrap at their
// rectangle's width and overflow it rather than lose a line.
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
