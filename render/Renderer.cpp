/*
 * Draws one frame of a scene: the solids, the background, the shadows, the transparent meshes, the
 * world pictures and last the interface. Init makes the programs and buffers once; after that Draw
 * gathers the scene into the batch and runs the passes over it. The passes depend on their order,
 * because a later one works with the depth contents, blending and uniforms that an earlier one
 * left. Instanced draws share a single buffer, which is refilled for each of them.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/text/Hash.h"
#include "render/TextureUpload.h"
#include "render/scene/CoveredSlabs.h"
#include "render/scene/FrameBatch.h"
#include "render/scene/SceneCollector.h"
#include "render/scene/Shaders.h"
#include "render/ui/UiRenderer.h"

namespace render {

namespace {

constexpr glm::vec3 kBarColor{0.08f, 0.07f, 0.10f};
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// Where the frame is seen from.
struct FrameView {
    glm::mat4 viewProj{1.f};
    glm::vec3 position{0.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
};

// The scale by -1 mirrors the picture in x, which turns the winding of the triangles round just as
// a scene camera's mirrored z does. Without it the culling in DrawSolids would keep the wrong
// faces.
glm::mat4 FallbackView() {
    // No camera in the scene: look at the origin from above and behind, as the studio's camera does.
    return glm::lookAt(glm::vec3(0.f, 14.f, -14.f), glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f)) *
           glm::scale(glm::mat4(1.f), glm::vec3(-1.f, 1.f, 1.f));
}

} // namespace

// Compares the two shapes by cross-multiplying, so no fraction is rounded before the choice. A
// 1920 x 1080 window at 9:16 gives 30720 > 9720, so the height stays 1080, the width becomes 1080
// * 9 / 16 = 607 and x is (1920 - 607) / 2 = 656.
Viewport LetterBox(int windowWidth, int windowHeight, int aspectW, int aspectH) {
    // A window without a size counts as one pixel, so the picture never has a zero side and ViewOf
    // can divide by its height.
    windowWidth = std::max(windowWidth, 1);
    windowHeight = std::max(windowHeight, 1);
    Viewport v;
    if (static_cast<long>(windowWidth) * aspectH > static_cast<long>(windowHeight) * aspectW) {
        v.height = windowHeight;
        v.width = std::max(1, static_cast<int>(static_cast<long>(windowHeight) * aspectW / aspectH));
    } else {
        v.width = windowWidth;
        v.height = std::max(1, static_cast<int>(static_cast<long>(windowWidth) * aspectH / aspectW));
    }
    // The halves are rounded down: of 1313 spare columns 656 go to the left and 657 to the right.
    v.x = (windowWidth - v.width) / 2;
    v.y = (windowHeight - v.height) / 2;
    return v;
}

struct Renderer::Impl {
    std::string dataDir;
    std::array<GpuMesh, kMeshKindCount> meshes;
    GLuint instanceVbo = 0;
    // Holds no attributes. The background reads no vertex data, but a core profile still wants a
    // vertex array bound to draw.
    GLuint backgroundVao = 0;
    GLuint pictureVao = 0;  // the quad without per-instance data
    Program lit, shadow, billboard, background;
    SceneCollector collector;
    FrameBatch batch;
    FrameStats stats;
    bool measuring = false;
    bool backgroundHidden = false;  // this frame, a floor fills the picture
    std::map<std::string, GLuint, std::less<>> textures;  // 0: the picture could not be read
    UiRenderer ui;
    bool uiReady = false;

    // Needs the GL context still current. Names that are still 0, as after an Init that stopped
    // early, are ignored by the delete calls.
    ~Impl() {
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &backgroundVao);
        glDeleteVertexArrays(1, &pictureVao);
        for (auto& [name, tex] : textures)
            if (tex) glDeleteTextures(1, &tex);
    }

    void Upload(MeshKind kind) {
        const MeshData data = BuildMesh(kind);
        GpuMesh& m = meshes[static_cast<int>(kind)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ebo);
        // The vertex array remembers this binding, so DrawInstances has to bind nothing else to
        // find the indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.count = static_cast<GLsizei>(data.indices.size());
        // Per instance: the model matrix in four columns, then the colour.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // An attribute pointer takes the buffer bound at the time of its call, hence the switch to
        // the instance buffer first. Attribute 2 + i starts at byte 16 * i: the matrix columns are
        // 2 to 5 at bytes 0 to 48, the colour is 6 at byte 64.
        for (int i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SolidInstance),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * sizeof(glm::vec4)));
            // Advances once per instance instead of once per vertex.
            glVertexAttribDivisor(2 + i, 1);
        }
        glBindVertexArray(0);
    }

    void DrawInstances(MeshKind kind, const std::vector<SolidInstance>& instances) {
        if (instances.empty()) return;
        const GpuMesh& m = meshes[static_cast<int>(kind)];
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Asks for new storage on each call, so the driver need not wait until an earlier draw has
        // finished reading the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(SolidInstance)),
                     instances.data(), GL_STREAM_DRAW);
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
        ++stats.drawCalls;
    }

    // The passes of the 3D picture, in the order they are drawn.
    void DrawSolids(const FrameView& view, Viewport picture);
    void DrawBoxes(const FrameView& view, Viewport picture);
    void DrawBackground();
    void DrawShadows(const FrameView& view);
    void DrawTransparent();
    void DrawBillboards(const engine::Scene& scene, const FrameView& view);

    // Loads a picture on its first use and remembers the result by sprite name. A failure is
    // remembered too, as 0, so a missing file is not looked for again in each frame.
    GLuint Texture(const engine::Scene& scene, const std::string& sprite) {
        if (auto it = textures.find(sprite); it != textures.end()) return it->second;
        GLuint tex = 0;
        const std::string file = scene.GetHost().sprites.FileOf(sprite);
        int w = 0, h = 0, n = 0;
        // The 4 asks for RGBA whatever the file holds, since UploadMipmapped reads four bytes per
        // pixel.
        if (unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &n, 4)) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            UploadMipmapped(w, h, pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            stbi_image_free(pixels);
        }
        textures.emplace(sprite, tex);
        return tex;
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because the unique_ptr can delete Impl only where its definition is known.
Renderer::~Renderer() = default;

const FrameStats& Renderer::Stats() const { return impl_->stats; }
void Renderer::SetMeasuring(bool on) { impl_->measuring = on; }

bool Renderer::Init(const std::string& dataDir, std::string& error) {
    Impl& r = *impl_;
    r.dataDir = dataDir;
    if (!BuildPrograms(r.lit, r.shadow, r.billboard, r.background, error)) return false;
    // Must come before the uploads, which record this buffer in the vertex array of each mesh.
    glGenBuffers(1, &r.instanceVbo);
    for (int k = 0; k < kMeshKindCount; ++k) r.Upload(static_cast<MeshKind>(k));
    glGenVertexArrays(1, &r.backgroundVao);
    const GpuMesh& quad = r.meshes[static_cast<int>(MeshKind::Quad)];
    // Borrows the quad's vertex and index buffers, so it follows the uploads. The buffers remain
    // the mesh's and are deleted with it.
    glGenVertexArrays(1, &r.pictureVao);
    glBindVertexArray(r.pictureVao);
    glBindBuffer(GL_ARRAY_BUFFER, quad.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.ebo);
    glBindVertexArray(0);
    std::string uiError;
    r.uiReady = r.ui.Init(dataDir, uiError);
    if (!r.uiReady) {
        error = "the interface cannot be drawn: " + uiError;
        return false;
    }
    return true;
}

namespace {

FrameView ViewOf(const engine::Scene& scene, Viewport picture) {
    const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    const engine::Camera* camera = engine::Camera::Main(scene);
    const glm::mat4 view = camera ? camera->ViewMatrix() : FallbackView();
    const glm::mat4 projection =
        camera ? camera->ProjectionMatrix(aspect) : glm::perspective(glm::radians(50.f), aspect, 0.3f, 500.f);
    // The inverse of the view matrix holds the camera's right, up and position in columns 0, 1 and
    // 3. The axes are normalized so that a billboard's size is not scaled by them.
    const glm::mat4 cameraToWorld = glm::inverse(view);
    FrameView v;
    v.viewProj = projection * view;
    v.position = glm::vec3(cameraToWorld[3]);
    v.right = glm::normalize(glm::vec3(cameraToWorld[0]));
    v.up = glm::normalize(glm::vec3(cameraToWorld[1]));
    return v;
}

void ClearFrame(int windowWidth, int windowHeight, Viewport picture) {
    // A scissor would limit the clear too, so it is off until the bars have their colour. From
    // then on it keeps the passes inside the picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(picture.x, picture.y, picture.width, picture.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(picture.x, picture.y, picture.width, picture.height);
}

} // namespace

// Draws the boxes in two groups: those that cover no part of the work twice go in one instanced
// call, while a floor lying under others is drawn just in the rectangles where it can still be
// seen. Expects the lit program and the sorted list that DrawSolids prepares.
void Renderer::Impl::DrawBoxes(const FrameView& view, Viewport picture) {
    auto& boxes = batch.opaque[static_cast<int>(MeshKind::Box)];
    // Holds two corners, not a corner and a size: x = 656 with a width of 607 gives x1 = 1263. The
    // scissor calls below subtract them again.
    const PixelRect whole{picture.x, picture.y, picture.x + picture.width, picture.y + picture.height};
    const auto covered = FindCoveredSlabs(boxes, view.viewProj, view.position, whole);
    // Set before the early return, because Draw reads it in every frame to decide on the
    // background.
    backgroundHidden = AFloorFillsThePicture(boxes, view.viewProj, view.position, whole);
    if (covered.empty()) {
        DrawInstances(MeshKind::Box, boxes);
        return;
    }
    std::vector<SolidInstance> rest, one(1);
    // Marks by index, so a box goes either into the common call or into the separate ones, never
    // both.
    std::vector<char> under(boxes.size(), 0);
    for (const auto& c : covered) under[c.box] = 1;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (!under[i]) rest.push_back(boxes[i]);
    DrawInstances(MeshKind::Box, rest);
    // The floors under others last, as their size put them anyway, each only round what covers it.
    for (const auto& c : covered) {
        one[0] = boxes[c.box];
        // One draw call per rectangle; a floor with an empty list is not drawn at all.
        for (const PixelRect& r : c.drawIn) {
            glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
            DrawInstances(MeshKind::Box, one);
        }
    }
    // Without this the later passes would be cut to the last rectangle.
    glScissor(picture.x, picture.y, picture.width, picture.height);
}

void Renderer::Impl::DrawSolids(const FrameView& view, Viewport picture) {
    // Set in full, because the later passes of a frame change the depth test, the depth writes and
    // the blending.
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass too, so the background on the far plane can show where the depth buffer
    // still has its cleared value.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(lit.Uniform("uCameraPos"), 1, glm::value_ptr(view.position));
    glUniform3fv(lit.Uniform("uSunDir"), 1, glm::value_ptr(kSunDirection));
    // Nearest and smallest first, so the software rasteriser's depth test skips hidden pixels before
    // shading them; floors go last. Only quads are seen from both sides: the camera mirrors z, so the
    // solids' outer faces wind clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Distance to the centre plus half the sum of the three axis lengths. At distance 10 a unit
    // cube gets 10 + 1.5 = 11.5 and a 20 x 0.2 x 20 floor gets 10 + 20.1 = 30.1, so the floor
    // comes later although both centres are equally far.
    auto farKey = [&](const SolidInstance& s) {
        const float radius = 0.5f * (glm::length(glm::vec3(s.model[0])) + glm::length(glm::vec3(s.model[1])) +
                                     glm::length(glm::vec3(s.model[2])));
        return glm::length(glm::vec3(s.model[3]) - view.position) + radius;
    };
    for (int k = 0; k < kMeshKindCount; ++k) {
        auto& list = batch.opaque[k];
        // Orders within one mesh kind; the kinds themselves follow their enum values.
        std::sort(list.begin(), list.end(), [&](const SolidInstance& a, const SolidInstance& b) { return farKey(a) < farKey(b); });
        if (static_cast<MeshKind>(k) == MeshKind::Quad) glDisable(GL_CULL_FACE);
        if (static_cast<MeshKind>(k) == MeshKind::Box)
            DrawBoxes(view, picture);
        else
            DrawInstances(static_cast<MeshKind>(k), list);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::Impl::DrawBackground() {
    // Only where no solid is: it lies on the far plane.
    glDepthMask(GL_FALSE);
    // The depth test is still on from DrawSolids, and it is what keeps the solids uncovered.
    glUseProgram(background.id);
    glBindVertexArray(backgroundVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::Impl::DrawShadows(const FrameView& view) {
    // Soft shadows lie on what is drawn already: no depth writes, pulled towards the camera.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Repeated here since DrawBackground, which also turns depth writes off, is skipped when a
    // floor fills the picture.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the depth nearer without moving the shape on screen; at equal depth
    // the shadow and the floor would flicker through each other.
    glPolygonOffset(-2.f, -4.f);
    if (!batch.shadows.empty()) {
        std::vector<SolidInstance> blobs;
        blobs.reserve(batch.shadows.size());
        // The strength travels as the alpha of a black colour, which lets shadows use the same
        // instance layout as the meshes.
        for (const auto& s : batch.shadows) blobs.push_back({s.model, glm::vec4(0.f, 0.f, 0.f, s.strength)});
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
        DrawInstances(MeshKind::Quad, blobs);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Relies on two earlier passes: the lit program keeps the uniforms DrawSolids gave it, and
// DrawShadows leaves blending on and depth writes off.
void Renderer::Impl::DrawTransparent() {
    // Effects and glass after the opaque solids, their far sides left out so they do not darken twice.
    glUseProgram(lit.id);
    for (int k = 0; k < kMeshKindCount; ++k) {
        // A quad is left unculled, as it has no far side and must be visible from behind.
        if (static_cast<MeshKind>(k) != MeshKind::Quad) glEnable(GL_CULL_FACE);
        DrawInstances(static_cast<MeshKind>(k), batch.transparent[k]);
        glDisable(GL_CULL_FACE);
    }
}

void Renderer::Impl::DrawBillboards(const engine::Scene& scene, const FrameView& view) {
    // Pictures in the world: the emoji bubbles.
    if (batch.billboards.empty()) return;
    glUseProgram(billboard.id);
    glUniformMatrix4fv(billboard.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform1i(billboard.Uniform("uTexture"), 0);
    // Texture() binds a newly loaded picture on the active unit, so the unit is chosen before the
    // loop.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(pictureVao);
    // The pictures show in front of solids that stand nearer to the camera.
    glDisable(GL_DEPTH_TEST);
    for (const auto& b : batch.billboards) {
        // A picture facing the camera is spanned by the view's axes, another by the first two
        // columns of its own orientation.
        const glm::vec3 right = b.faceCamera ? view.right : glm::vec3(b.orientation[0]);
        const glm::vec3 up = b.faceCamera ? view.up : glm::vec3(b.orientation[1]);
        const GLuint tex = Texture(scene, b.sprite);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform3fv(billboard.Uniform("uCenter"), 1, glm::value_ptr(b.center));
        glUniform3fv(billboard.Uniform("uRight"), 1, glm::value_ptr(right * b.size.x));
        glUniform3fv(billboard.Uniform("uUp"), 1, glm::value_ptr(up * b.size.y));
        glUniform4fv(billboard.Uniform("uColor"), 1, glm::value_ptr(b.color));
        // With no texture the shader is told so, and the picture is still drawn.
        glUniform1i(billboard.Uniform("uHasTexture"), tex != 0);
        // A number from 0 to 4 taken from the sprite's name, so it stays the same from frame to
        // frame.
        glUniform1f(billboard.Uniform("uFace"), static_cast<float>(engine::Fnv1a(b.sprite) % 5u));
        glDrawElements(GL_TRIANGLES, meshes[static_cast<int>(MeshKind::Quad)].count, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
}

void Renderer::Draw(const engine::Scene& scene, int windowWidth, int windowHeight, Viewport picture,
                    const std::string& language) {
    Impl& r = *impl_;
    r.stats = {};
    using Clock = std::chrono::steady_clock;
    if (r.measuring) glFinish();  // the previous frame's work is not this one's
    const auto begin = Clock::now();
    ClearFrame(windowWidth, windowHeight, picture);
    const FrameView view = ViewOf(scene, picture);
    r.batch.Clear();
    // The collector is given the camera position, so the view has to be worked out first.
    r.collector.Collect(scene, {scene.GetHost().time.time, view.position}, r.batch);

    r.DrawSolids(view, picture);
    if (!r.backgroundHidden) r.DrawBackground();
    r.DrawShadows(view);
    r.DrawTransparent();
    r.DrawBillboards(scene, view);
    glBindVertexArray(0);
    // glClear skips the depth buffer while depth writes are off, so they must be on again before
    // the next ClearFrame.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    r.stats.solids = r.batch.SolidCount();
    r.stats.shadows = r.batch.shadows.size();
    r.stats.pictures = r.batch.billboards.size();

    auto uiBegin = Clock::now();
    if (r.measuring) {
        glFinish();
        // Read again after the wait, so the 3D pass does not count towards the interface. Without
        // measuring both times stay 0.
        uiBegin = Clock::now();
        r.stats.sceneMs = std::chrono::duration<double, std::milli>(uiBegin - begin).count();
    }
    if (r.uiReady) r.ui.Draw(scene, picture.x, picture.y, picture.width, picture.height, language);
    if (r.measuring) {
        glFinish();
        r.stats.interfaceMs = std::chrono::duration<double, std::milli>(Clock::now() - uiBegin).count();
    }
    glDisable(GL_SCISSOR_TEST);
}

} // namespace render
