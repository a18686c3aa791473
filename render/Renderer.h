#pragma once
// The frame: clears the window, draws the studio in 3D from the scene inside a 9:16 picture, then the
// interface over it. Reads the scene and never changes it. Needs a current GL 3.3 core context.
#include <memory>
#include <string>

namespace engine {
class Scene;
}

namespace render {

struct Viewport {
    int x = 0, y = 0, width = 1, height = 1;
};

// The largest picture of `aspectW`:`aspectH` centred in a window, bars on the other sides.
Viewport LetterBox(int windowWidth, int windowHeight, int aspectW = 9, int aspectH = 16);

struct FrameStats {
    std::size_t solids = 0;   // instances drawn
    std::size_t shadows = 0;
    std::size_t pictures = 0;
    int drawCalls = 0;
    // With measuring on: milliseconds of the 3D pass and of the interface, each waited for.
    double sceneMs = 0, interfaceMs = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `dataDir` holds Sprites/. False with the reason when the shaders cannot be made.
    bool Init(const std::string& dataDir, std::string& error);
    // Draws the scene into `picture` of a `windowWidth` x `windowHeight` framebuffer; `language` picks the
    // interface's fonts.
    void Draw(const engine::Scene& scene, int windowWidth, int windowHeight, Viewport picture, const std::string& language);
    const FrameStats& Stats() const;
    // Waits for the GPU after each pass to time it (slower: for reports only).
    void SetMeasuring(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
