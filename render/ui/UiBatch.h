#pragma once
// The interface's quads, gathered for one frame and drawn in as few calls as the textures and kinds
// allow: sprites, glyph coverage and rounded rectangles, each with an optional fill (horizontal,
// vertical or radial) cut out of it. Colours are blended premultiplied.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace render {

// A glyph's texture must give its coverage in all four channels (the atlas is swizzled from its red),
// so that glyphs and pictures are one program.
enum class QuadMode { Sprite = 0, Glyph = 1, Shape = 2 };

struct QuadFill {
    int method = -1;  // -1 none, 0 horizontal, 1 vertical, 2 radial
    float amount = 1.f;
    int origin = 0;
    bool clockwise = true;
};

struct Quad {
    std::array<glm::vec2, 4> corners;  // screen pixels, y up: bottom-left, bottom-right, top-right, top-left
    glm::vec2 uvMin{0.f}, uvMax{1.f};   // uvMin at the bottom-left corner
    // Where the quad lies in the picture it is a piece of (a sliced panel), for fills and shapes.
    glm::vec2 localMin{0.f}, localMax{1.f};
    glm::vec4 color{1.f};               // straight alpha
    glm::vec2 size{0.f};                // the unturned size in pixels (for rounded corners)
    float radius = 0.f;                 // corner radius in pixels, shapes only
    QuadMode mode = QuadMode::Shape;
    QuadFill fill;
    unsigned texture = 0;  // 0: none (shapes)
};

class UiBatch {
public:
    UiBatch() = default;
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool Init(std::string& error);
    void Add(const Quad& quad);
    // Draws what was added into the current viewport (of this size) and empties the batch.
    void Flush(int viewportW, int viewportH);
    // Drops what was added, drawing nothing.
    void Clear() {
        vertices_.clear();
        runs_.clear();
    }
    std::size_t QuadCount() const { return vertices_.size() / 4; }

private:
    struct Vertex {
        float x, y, u, v, lx, ly, r, g, b, a, sx, sy, radius, mode, method, amount, origin, clockwise;
    };
    struct Run {
        unsigned texture;
        int variant;
        std::size_t firstQuad, quads;
    };
    static constexpr int kTextured = 0, kShape = 1, kFilled = 2, kVariants = 3;
    struct VariantProgram {
        unsigned id = 0;
        int viewport = -1;
        int viewportW = 0, viewportH = 0;  // what its viewport uniform holds
        bool failed = false;
    };

    bool Ready(int variant, std::string& error);  // links the variant's program the first time
    unsigned Link(unsigned vertexShader, int variant, std::string& error);

    std::array<VariantProgram, kVariants> programs_;
    unsigned vertexShader_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    std::size_t indexCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

} // namespace render
