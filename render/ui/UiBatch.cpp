/*
 * Collects the interface's quads and draws them with as few state changes as their order allows.
 * Init must succeed first, with a current GL context. Add then appends four vertices for a quad
 * and extends or opens a run of quads sharing a texture and a shader variant. Flush uploads the
 * vertices, draws the runs in order and empties the batch. Ready links a variant's program on
 * first use and remembers a failure.
 */
#include "render/ui/UiBatch.h"

#include <cstddef>

#include <epoxy/gl.h>

namespace render {

namespace {

// Positions arrive in pixels with the origin at the bottom left and are mapped to clip space from
// -1 to 1: in an 800 by 600 viewport, (400, 300) lands on (0, 0).
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // size x, size y, radius, mode
layout(location = 5) in vec4 aFill;    // method, amount, origin, clockwise
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
}
)";

// A program for pictures and glyphs, one for rounded shapes and one, used only where a fill cuts a quad,
// that does everything: the software rasteriser runs every branch of a shader for every pixel, so the
// program that could do it all cost the interface most of its frame.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec4 vFill;
uniform sampler2D uTexture;
out vec4 outColor;
const float PI = 3.14159265;

bool InsideFill() {
    if (vFill.x < -0.5) return true;
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (amount >= 1.0) return true;
    if (method == 0) return origin == 1 ? vLocal.x >= 1.0 - amount : vLocal.x <= amount;
    if (method == 1) return origin == 1 ? vLocal.y >= 1.0 - amount : vLocal.y <= amount;
    vec2 p = vLocal - 0.5;
    float start = origin == 0 ? -0.5 * PI : origin == 1 ? 0.0 : origin == 2 ? 0.5 * PI : PI;
    float a = atan(p.y, p.x);
    float swept = mod(vFill.w > 0.5 ? start - a : a - start, 2.0 * PI);
    return swept < amount * 2.0 * PI;
}

vec4 Shape(vec4 tint) {
    vec2 size = vShape.xy;
    float r = min(vShape.z, 0.5 * min(size.x, size.y));
    vec2 q = abs((vLocal - 0.5) * size) - 0.5 * size + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    return tint * clamp(0.5 - d, 0.0, 1.0);
}

void main() {
    vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
#if VARIANT == 0
    outColor = texture(uTexture, vUv) * tint;
#elif VARIANT == 1
    outColor = Shape(tint);
#else
    if (!InsideFill()) discard;
    outColor = vShape.w < 1.5 ? texture(uTexture, vUv) * tint : Shape(tint);
#endif
}
)";

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted.
unsigned Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("interface shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

UiBatch::~UiBatch() {
    // The context may already be gone when the front end failed to start.
    if (!vertexShader_) return;
    glDeleteShader(vertexShader_);
    for (const auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &white_);
}

// A failed variant is not tried again, so a shader that does not build costs one attempt instead
// of one a frame. `error` is filled by that first attempt; later calls return false and leave it
// as it was.
bool UiBatch::Ready(int variant, std::string& error) {
    VariantProgram& p = programs_[variant];
    if (p.id || p.failed) return p.id != 0;
    p.id = Link(vertexShader_, variant, error);
    p.failed = p.id == 0;
    p.viewport = p.id ? glGetUniformLocation(p.id, "uViewport") : -1;
    return p.id != 0;
}

unsigned UiBatch::Link(unsigned vs, int variant, std::string& error) {
    // GLSL wants #version before anything else, so the define goes between it and the shared body.
    // The number must agree with the body's #if: 0 samples a texture, 1 draws a shape, anything
    // else takes the fill branch.
    const std::string fragment = "#version 330 core\n#define VARIANT " + std::to_string(variant) + "\n" + kFragmentShader;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) return 0;
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The vertex shader is shared by all variants, so it is only detached. The fragment shader
    // belongs to this program alone: deleting it while attached marks it, and GL frees it along
    // with the program.
    glDetachShader(program, vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("interface shader does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    // glUniform1i writes to the program in use. The sampler is set once to unit 0, the unit Flush
    // activates.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUseProgram(0);
    return program;
}

bool UiBatch::Init(std::string& error) {
    vertexShader_ = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertexShader_) return false;
    // The program for fills is linked when a fill is first drawn: each program holds on to a megabyte.
    for (int v : {kTextured, kShape})
        if (!Ready(v, error)) return false;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding, so Flush only
    // has to bind it. The index buffer must stay bound until the vertex array is released, or that
    // binding would be lost from it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The offset is in bytes into the buffer bound to GL_ARRAY_BUFFER. Each attribute reads
    // `count` floats in a row from the named field, so the order of Vertex's fields is part of
    // this layout.
    const auto attribute = [](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 2, offsetof(Vertex, lx));
    attribute(3, 4, offsetof(Vertex, r));
    attribute(4, 4, offsetof(Vertex, sx));
    attribute(5, 4, offsetof(Vertex, method));
    glBindVertexArray(0);

    // One white pixel stands in for "no texture": sampling it gives 1, which leaves the tint
    // unchanged.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Needed because GL's default minifying filter expects mipmaps, and a texture without them
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void UiBatch::Add(const Quad& q) {
    const unsigned texture = q.texture ? q.texture : white_;
    // A fill takes the third program even for a shape, as the other two do not run InsideFill.
    // That program then tells shape from picture by the mode.
    const int variant = q.fill.method >= 0 ? kFilled : q.mode == QuadMode::Shape ? kShape : kTextured;
    // Only the last run can be extended, which keeps the painting order: textures A, A, B, A make
    // three runs, not two.
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().variant != variant)
        runs_.push_back({texture, variant, QuadCount(), 0});
    ++runs_.back().quads;

    const glm::vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    // Both arrays go round the quad in the same order as `corners`. The shader reads local
    // coordinates as 0 to 1 across the element: a horizontal fill of 0.25 from origin 0 keeps what
    // has local x up to 0.25.
    const glm::vec2 local[4] = {q.localMin, {q.localMax.x, q.localMin.y}, q.localMax, {q.localMin.x, q.localMax.y}};
    for (int i = 0; i < 4; ++i) {
        // Size, radius, mode and fill are the same at all four corners, so interpolation leaves
        // them constant across the quad.
        vertices_.push_back({q.corners[i].x, q.corners[i].y, uv[i].x, uv[i].y, local[i].x, local[i].y,
                             q.color.r, q.color.g, q.color.b, q.color.a, q.size.x, q.size.y, q.radius,
                             static_cast<float>(q.mode), static_cast<float>(q.fill.method), q.fill.amount,
                             static_cast<float>(q.fill.origin), q.fill.clockwise ? 1.f : 0.f});
    }
}

// Sets no blending itself. The shaders multiply the tint's colour by its alpha, so the caller's
// blend function has to suit premultiplied colour.
void UiBatch::Flush(int viewportW, int viewportH) {
    // Without the basic program nothing can be drawn; the quads are dropped so that they do not
    // pile up.
    if (vertices_.empty() || !programs_[kTextured].id) {
        vertices_.clear();
        runs_.clear();
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    const std::size_t quads = QuadCount();
    // The index pattern depends only on a quad's number, so a buffer built for a large batch also
    // serves smaller ones. Quad 2 gets 8, 9, 10 and 8, 10, 11, two triangles sharing a diagonal.
    if (quads > indexCapacity_) {
        std::vector<std::uint32_t> indices;
        indices.reserve(quads * 6);
        for (std::uint32_t i = 0; i < quads; ++i)
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(i * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
        indexCapacity_ = quads;
    }
    int variant = -1;
    unsigned texture = 0;
    for (const Run& run : runs_) {
        if (run.variant != variant) {
            std::string error;
            // May link the fill program in the middle of a batch. Link leaves no program in use,
            // so glUseProgram has to come after it.
            if (!Ready(run.variant, error)) continue;  // drawn by Init's programs, this cannot fail alone
            variant = run.variant;
            VariantProgram& p = programs_[variant];
            glUseProgram(p.id);
            // Uniforms belong to a program, so each one remembers the viewport it was last given
            // and gets a new size when it is next used.
            if (p.viewportW != viewportW || p.viewportH != viewportH) {
                glUniform2f(p.viewport, static_cast<float>(viewportW), static_cast<float>(viewportH));
                p.viewportW = viewportW;
                p.viewportH = viewportH;
            }
        }
        if (run.texture != texture) {
            texture = run.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        // The offset is in bytes: a run of 3 quads starting at quad 10 draws 18 indices from index
        // 60, byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    vertices_.clear();
    runs_.clear();
}

} // namespace render
