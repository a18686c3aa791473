/*
 * Turns a scene's interface objects into screen-space quads and draws them over the current
 * framebuffer. Draw first works out which buttons fingers hold, then walks the objects in draw
 * order; DrawObject places each one and hands its images and labels to DrawImage and DrawLabel,
 * whose quads go through Emit into one UiBatch. Glyphs are packed into a shared atlas while labels
 * are laid out, so the atlas is uploaded after the walk and before the batch is flushed. If the
 * atlas fills up during the walk, the gathered quads are dropped and the walk is done a second
 * time. Sprites are loaded when first asked for and kept, failures included, until the renderer is
 * destroyed.
 */
#include "render/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <fstream>
#include <set>
#include <stdexcept>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"
#include "render/TextureUpload.h"
#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"
#include "render/text/TextShaper.h"
#include "render/ui/UiBatch.h"

namespace render {

namespace {

// Canvas units (reference pixels of the 1080 x 1920 layout).
constexpr float kPanelCornerRadius = 22.f;
// Scaled by the element's vertical scale before use, so at scale 0.5 the lip is 4 pixels deep.
constexpr float kButtonLip = 8.f;  // the darker edge under a raised button
// Goes into a Turn as its cosine with a sine of 0, which makes that turn a pure shrink instead of
// a rotation.
constexpr float kPressedScale = 0.95f;
constexpr float kPressedShade = 0.82f;
constexpr float kDisabledShade = 0.7f;
constexpr float kLipShade = 0.62f;
// The glyphs of a language's labels fit the first size; more (CJK) grow it.
constexpr int kAtlasSize = 1024;
// The limit handed to Grow; when growing is refused, the atlas is emptied and filled again with
// what the current frame needs.
constexpr int kLargestAtlas = 4096;
// Light text gets a soft drop shadow, so it reads on coloured buttons and over the studio.
constexpr float kShadowOffset = 2.5f;  // canvas units, down
constexpr float kShadowAlpha = 0.28f;
constexpr float kLightText = 0.75f;    // luminance from which a label is light

// Owns one GL texture name, released by Impl's destructor. A border of all zeros means the picture
// is drawn as a single quad instead of nine pieces.
struct SpriteTexture {
    unsigned texture = 0;
    glm::ivec2 size{0};
    glm::vec4 border{0.f};  // left, bottom, right, top in the picture's pixels; kept unstretched
};

// A picture's border file beside it ("UI/Window.json": {"border": [left, bottom, right, top]}).
// A broken one is logged, naming the file, and the picture simply stretches.
glm::vec4 ReadBorder(const std::string& pictureFile, glm::ivec2 size, engine::Log& log) {
    // Cuts exactly four characters, so it relies on an extension of a dot and three letters:
    // "Window.png" becomes "Window.json".
    const std::string file = pictureFile.substr(0, pictureFile.size() - 4) + ".json";
    std::ifstream in(file);
    // Having no border file is the ordinary case for a plain picture, so nothing is logged.
    if (!in) return glm::vec4(0.f);
    try {
        const auto json = nlohmann::json::parse(in);
        const auto& b = json.at("border");
        if (!b.is_array() || b.size() != 4) throw std::runtime_error("\"border\" must be [left, bottom, right, top]");
        glm::vec4 border(0.f);
        for (int i = 0; i < 4; ++i) {
            if (!b[i].is_number()) throw std::runtime_error("\"border\" must hold four numbers");
            border[i] = b[i].get<float>();
            // Written as a negated comparison so that a NaN would be refused as well.
            if (!(border[i] >= 0.f)) throw std::runtime_error("\"border\" values must not be negative");
        }
        // Opposite borders may meet but not overlap, which keeps the texture coordinates in
        // DrawSliced in rising order. A picture 64 wide with left 40 and right 30 needs 70 and is
        // refused.
        if (border.x + border.z > static_cast<float>(size.x) || border.y + border.w > static_cast<float>(size.y))
            throw std::runtime_error("\"border\" is wider than the picture");
        return border;
    } catch (const std::exception& e) {
        // Errors of the parser, of a missing "border" key and of the checks above all end here, so
        // a bad file costs the slicing and not the sprite.
        log.Write(file + ": " + e.what() + "; the picture is stretched whole");
        return glm::vec4(0.f);
    }
}

// A turn of an element about its pivot on the screen.
struct Turn {
    // In screen pixels. The pair below need not have length 1: its length is a scale applied about
    // the pivot, which is how a pressed button shrinks.
    glm::vec2 pivot;
    float cos, sin;
};

// Counter-clockwise, as y runs up: about (100, 50) with cos 0 and sin 1, the point (110, 50) goes
// to (100, 60). With cos 0.95 and sin 0 it goes to (109.5, 50), a shrink towards the pivot.
glm::vec2 Rotate(glm::vec2 p, const Turn& t) {
    const glm::vec2 d = p - t.pivot;
    return t.pivot + glm::vec2(d.x * t.cos - d.y * t.sin, d.x * t.sin + d.y * t.cos);
}

// Follows where the x axis lands and measures its direction in the screen plane, so a quarter turn
// gives pi/2 while a tilt about x alone gives 0.
float AngleAboutZ(const glm::quat& q) {
    const glm::vec3 x = q * glm::vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x);
}

// A canvas nested in another does not count, so walks up the parents go on past it to the
// outermost one.
bool IsCanvasRoot(const engine::GameObject& o) {
    const auto* c = o.GetComponent<engine::Canvas>();
    return c && engine::RootCanvasOf(o) == c;
}

// Darkens the colour and leaves alpha alone, so a shaded panel is no more transparent than before.
glm::vec4 Shade(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

} // namespace

// State that outlives a frame (sprites, fonts, atlas, finger starts) sits beside what Draw sets
// again on each call (screen, language, pressed). The helpers read the latter, so they are valid
// only within a Draw.
struct UiRenderer::Impl {
    std::string dataDir;
    UiBatch batch;
    FontLibrary fonts;
    GlyphAtlas atlas{kAtlasSize};
    unsigned atlasTexture = 0;
    int atlasTextureSize = 0;  // what the texture holds; 0: nothing yet
    // Starts at the largest value so that the atlas's first revision is not mistaken for one
    // already uploaded.
    std::uint64_t uploadedRevision = ~0ull;
    // An entry without a value records a picture that could not be loaded. It keeps the file from
    // being tried, and the failure logged, again on each frame.
    std::map<std::string, std::optional<SpriteTexture>, std::less<>> sprites;
    // Set by DrawLabel when a layout ran out of room; Draw resets it before each pass and reads it
    // after.
    bool atlasFull = false;

    // Per frame.
    glm::vec2 screen{0.f};
    std::string language;
    // Buttons that look held this frame. DrawImage looks up its own object here, TurnsOf also the
    // object's ancestors, so a button's label shrinks along with it.
    std::set<const engine::GameObject*> pressed;
    std::map<int, int> pressStarts;  // finger → the instance id of the button it went down on (0: none)

    // Deletes textures, so the GL context they were made in must still be current when the
    // renderer is destroyed.
    ~Impl() {
        for (auto& [name, sprite] : sprites)
            if (sprite) glDeleteTextures(1, &sprite->texture);
        if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    }

    const SpriteTexture* Sprite(const engine::Scene& scene, const std::string& name);
    void UploadAtlas();
    void FindPressed(const engine::Scene& scene);
    std::vector<Turn> TurnsOf(const engine::GameObject& o) const;
    void Emit(Quad q, const std::vector<Turn>& turns);
    void DrawObject(const engine::Scene& scene, const engine::GameObject& o);
    void DrawImage(const engine::Scene& scene, const engine::Image& image, const engine::UiPlacement& place,
                   const std::vector<Turn>& turns, const engine::Button* button);
    void DrawSliced(const Quad& whole, const SpriteTexture& sprite, const engine::UiRect& rect, glm::vec2 scale,
                    const std::vector<Turn>& turns);
    void DrawLabel(const std::string& text, const std::string& font, float size, float lineSpacing,
                   engine::TextAlignment alignment, glm::vec4 color, const engine::UiPlacement& place,
                   const std::vector<Turn>& turns);
};

// Gives null for a picture that cannot be loaded, and the caller then draws a plain shape. The
// returned pointer stays good while other sprites load, because a std::map does not move its
// entries.
const SpriteTexture* UiRenderer::Impl::Sprite(const engine::Scene& scene, const std::string& name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second ? &*it->second : nullptr;
    // The empty entry is made before loading, so an early return below already leaves the failure
    // on record.
    auto& slot = sprites[name];
    const engine::SpriteLibrary& library = scene.GetHost().sprites;
    std::string file = library.FileOf(name);
    // Without a root of its own the library gives a name relative to the sprite folder; otherwise
    // its path is used as it is.
    if (library.Root().empty() && !file.empty()) file = dataDir + "/Sprites/" + file;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = file.empty() ? nullptr : stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        // Drawn as a plain shape; the library logs the missing name when it is measured.
        scene.GetHost().log.Write("Sprite not found: \"" + name + "\" (" + (file.empty() ? "not a sprite name" : file) +
                                  "), drawn as a plain shape");
        return nullptr;
    }
    // Premultiplied, so filtering never pulls in the colour of transparent pixels.
    for (int i = 0; i < w * h; ++i) {
        unsigned char* p = pixels + i * 4;
        // Adding 127 rounds to the nearest value: 201 at alpha 128 is 100.89 and becomes 101,
        // where plain division would give 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * p[3] + 127) / 255);
    }
    SpriteTexture sprite;
    sprite.size = {w, h};
    glGenTextures(1, &sprite.texture);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    // Rows flipped: the file's first row is the top, the batch's v runs up.
    std::vector<unsigned char> flipped(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(pixels + static_cast<std::size_t>(h - 1 - y) * w * 4, w * 4, flipped.data() + static_cast<std::size_t>(y) * w * 4);
    stbi_image_free(pixels);
    UploadMipmapped(w, h, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    sprite.border = ReadBorder(file, sprite.size, scene.GetHost().log);
    slot = sprite;
    return &*slot;
}

// Brings the GL texture up to date with the atlas's pixels, and returns before touching GL when no
// revision has passed since the last upload. It must run after the last label is laid out and
// before the batch is flushed, or new glyphs would be drawn from stale texels.
void UiRenderer::Impl::UploadAtlas() {
    if (uploadedRevision == atlas.Revision()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Rows are one byte a pixel and tightly packed, so GL must not assume they are padded to four
    // bytes. The default of 4 is put back below for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A first upload or a grown atlas needs new storage of the right size; otherwise just the
    // changed rows are sent, from first up to but not including end.
    if (atlas.Size() != atlasTextureSize) {
        atlasTextureSize = atlas.Size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasTextureSize, atlasTextureSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
    } else if (const auto [first, end] = atlas.DirtyRows(); end > first) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.Size(), end - first, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(atlas.Size()));
    }
    atlas.Uploaded();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    uploadedRevision = atlas.Revision();
}

// Rebuilds the set of held buttons from the current touches and carries each finger's starting
// button over to the next frame.
void UiRenderer::Impl::FindPressed(const engine::Scene& scene) {
    pressed.clear();
    const engine::Host& host = scene.GetHost();
    const auto buttonAt = [&](glm::vec2 point) -> const engine::GameObject* {
        for (const engine::GameObject* o = host.ui.RaycastAt(point); o; o = o->Parent()) {
            // The nearest enabled Button settles the matter: one that is not interactable swallows
            // the touch instead of passing it to a button further up. A Button whose component is
            // disabled is climbed past.
            if (const auto* b = o->GetComponent<engine::Button>(); b && b->enabled) return b->interactable ? o : nullptr;
            if (IsCanvasRoot(*o)) break;
        }
        return nullptr;
    };
    // As a tap would click it: a button looks held while the finger that went down on it is still over it.
    std::map<int, int> held;
    for (const engine::Touch& t : host.input.Touches()) {
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        const engine::GameObject* under = buttonAt(t.position);
        const int underId = under ? under->InstanceId() : 0;
        std::optional<int> began;
        if (t.phase == engine::TouchPhase::Began) began = underId;
        else if (const auto it = pressStarts.find(t.fingerId); it != pressStarts.end()) began = it->second;
        if (!began) continue;  // it went down before this renderer watched
        // Kept even while the finger is elsewhere, so sliding off a button and back makes it look
        // held again, whereas a finger that started on nothing never presses what it slides over.
        held[t.fingerId] = *began;
        if (under && *began == underId) pressed.insert(under);
    }
    // Replaces the whole map, which drops the fingers that have lifted; a reused finger id
    // therefore cannot inherit an old start.
    pressStarts = std::move(held);
}

// Lists the turns from the object outwards to its canvas root, and Emit must apply them in that
// order. Each pivot is a place before any turning, so an inner turn has to happen before an outer
// one carries the result along.
std::vector<Turn> UiRenderer::Impl::TurnsOf(const engine::GameObject& o) const {
    std::vector<Turn> turns;
    for (const engine::GameObject* a = &o; a && !IsCanvasRoot(*a); a = a->Parent()) {
        const bool isPressed = pressed.count(a) != 0;
        const float angle = AngleAboutZ(a->transform.localRotation);
        // Most elements are neither turned nor held, and this spares them the placement lookup.
        if (std::abs(angle) < 1e-4f && !isPressed) continue;
        const auto place = engine::PlaceOnScreen(*a, screen);
        if (!place) continue;
        if (std::abs(angle) >= 1e-4f) turns.push_back({place->origin, std::cos(angle), std::sin(angle)});
        // A pressed button sinks a little into the screen, with everything on it.
        if (isPressed) turns.push_back({place->ScreenRect().Center(), kPressedScale, 0.f});
    }
    return turns;
}

// The last step for each quad, whatever drew it: turns it, then adds it to the batch unless it
// lies off the screen.
void UiRenderer::Impl::Emit(Quad q, const std::vector<Turn>& turns) {
    for (const Turn& t : turns)
        for (auto& c : q.corners) c = Rotate(c, t);
    // Scaled turns shrink the rounded shape too.
    for (const Turn& t : turns) {
        // 1 for a pure rotation and 0.95 for a press, so the corner radius keeps its proportion to
        // the shrunken quad.
        const float factor = std::hypot(t.cos, t.sin);
        q.size *= factor;
        q.radius *= factor;
    }
    // Windows wait off the screen until they slide in: what lies wholly outside costs draw calls and
    // triangles and shows nothing.
    const auto outside = [&](int axis, float limit, bool below) {
        return std::all_of(q.corners.begin(), q.corners.end(), [&](glm::vec2 c) { return below ? c[axis] <= 0.f : c[axis] >= limit; });
    };
    // All four corners must lie beyond the same edge. A turned quad that passes just outside a
    // screen corner may still be added, which costs a little but loses nothing visible.
    if (outside(0, screen.x, true) || outside(0, screen.x, false) || outside(1, screen.y, true) || outside(1, screen.y, false))
        return;
    batch.Add(q);
}

namespace {

// Keeps the order Quad::corners asks for: bottom-left, bottom-right, top-right, top-left.
std::array<glm::vec2, 4> Corners(glm::vec2 min, glm::vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

} // namespace

// Chooses between a whole picture, a sliced picture and a plain shape. An image with no sprite
// name and one whose sprite failed to load both end up as the shape.
void UiRenderer::Impl::DrawImage(const engine::Scene& scene, const engine::Image& image, const engine::UiPlacement& place,
                                 const std::vector<Turn>& turns, const engine::Button* button) {
    engine::UiRect rect = place.ScreenRect();
    if (rect.Size().x <= 0.f || rect.Size().y <= 0.f || image.color.a <= 0.f) return;

    glm::vec4 color = image.color;
    if (button && !button->interactable) color = Shade(color, kDisabledShade);
    else if (button && pressed.count(button->gameObject())) color = Shade(color, kPressedShade);

    Quad q;
    q.color = color;
    if (image.type == engine::ImageType::Filled) {
        // The cast holds only while the engine's fill methods are numbered as in QuadFill, where 2
        // is radial; the disc radius below depends on it too.
        q.fill.method = static_cast<int>(image.fillMethod);
        q.fill.amount = image.FillAmount();
        q.fill.origin = image.fillOrigin;
        q.fill.clockwise = image.fillClockwise;
    }

    const SpriteTexture* sprite = image.sprite.empty() ? nullptr : Sprite(scene, image.sprite);
    if (sprite) {
        if (image.preserveAspect) {
            const glm::vec2 size = rect.Size();
            const float aspect = static_cast<float>(sprite->size.x) / static_cast<float>(sprite->size.y);
            // Fits the picture inside the rectangle and lets the pivot share out the spare room. A
            // square picture in 200 x 100 becomes 100 x 100, and a pivot of 0.5 moves its left
            // edge in by 50.
            glm::vec2 fit = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
            const auto* rt = image.gameObject()->GetComponent<engine::RectTransform>();
            const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
            rect.min = rect.min + (size - fit) * pivot;
            rect.max = rect.min + fit;
        }
        q.size = rect.Size();
        q.mode = QuadMode::Sprite;
        q.texture = sprite->texture;
        // A picture that keeps its aspect is scaled evenly, so its borders need no special care
        // and it is drawn whole.
        if (sprite->border == glm::vec4(0.f) || image.preserveAspect) {
            q.corners = Corners(rect.min, rect.max);
            // A negative scale mirrors the picture (a hand pointing the other way).
            if (place.scale.x < 0.f) std::swap(q.uvMin.x, q.uvMax.x);
            if (place.scale.y < 0.f) std::swap(q.uvMin.y, q.uvMax.y);
            Emit(q, turns);
            return;
        }
        DrawSliced(q, *sprite, rect, place.scale, turns);
        return;
    }

    // No picture: a rounded panel (a full circle for a radial fill, as progress rings are), with a
    // darker lip under buttons so they read as something to press. Bars across the whole screen
    // and backdrops stay square.
    const float unit = place.scale.y;
    const glm::vec2 size = rect.Size();
    // The second limit keeps small panels from turning into pills: at scale 1 a 100 x 40 panel
    // gets 12 instead of 22.
    float radius = std::min(kPanelCornerRadius * unit, 0.3f * std::min(size.x, size.y));
    if (q.fill.method == 2) radius = 0.5f * std::min(size.x, size.y);
    // Comes last so that it overrules the disc as well; the pixel of slack absorbs rounding in the
    // placement.
    if (size.x >= screen.x - 1.f) radius = 0.f;
    q.mode = QuadMode::Shape;
    q.radius = radius;
    q.size = size;
    const bool raised = button && button->interactable && !pressed.count(button->gameObject()) && q.fill.method < 0;
    // Added before the face, which then covers all but the strip that sticks out below. A held
    // button has no lip, which adds to the look of being pushed in.
    if (raised) {
        Quad lip = q;
        lip.color = Shade(color, kLipShade);
        const glm::vec2 down(0.f, kButtonLip * unit);
        lip.corners = Corners(rect.min - down, rect.max - down);
        Emit(lip, turns);
    }
    q.corners = Corners(rect.min, rect.max);
    Emit(q, turns);
}

// Cuts the rectangle into a 3 x 3 grid: corners keep their size, edges stretch along one axis and
// the middle along both. Each piece copies the whole quad and changes just its corners and
// coordinates.
void UiRenderer::Impl::DrawSliced(const Quad& whole, const SpriteTexture& sprite, const engine::UiRect& rect,
                                  glm::vec2 scale, const std::vector<Turn>& turns) {
    // Picture pixels are canvas units, so the edges keep their size on the canvas; a rectangle too
    // small for both edges shares what there is between them.
    const glm::vec2 size = rect.Size();
    glm::vec2 lo(sprite.border.x, sprite.border.y), hi(sprite.border.z, sprite.border.w);
    glm::vec2 loPx = lo * glm::abs(scale), hiPx = hi * glm::abs(scale);
    for (int axis = 0; axis < 2; ++axis) {
        const float sum = loPx[axis] + hiPx[axis];
        if (sum > size[axis] && sum > 0.f) {
            // With borders of 15 and 15 pixels in a width of 20, each becomes 10 and the middle
            // column vanishes. The texture coordinates below still span the full borders, so edges
            // are squeezed and not cropped.
            loPx[axis] *= size[axis] / sum;
            hiPx[axis] *= size[axis] / sum;
        }
    }
    const glm::vec2 pictureSize(sprite.size);
    const float xs[4] = {rect.min.x, rect.min.x + loPx.x, rect.max.x - hiPx.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + loPx.y, rect.max.y - hiPx.y, rect.max.y};
    // Taken from the unscaled borders, as they address the picture: borders of 30 in a picture 100
    // wide give 0, 0.3, 0.7 and 1.
    const float us[4] = {0.f, lo.x / pictureSize.x, 1.f - hi.x / pictureSize.x, 1.f};
    const float vs[4] = {0.f, lo.y / pictureSize.y, 1.f - hi.y / pictureSize.y, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips columns and rows without extent, such as those of a border of 0.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad q = whole;
            q.corners = Corners({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
            q.uvMin = {us[i], vs[j]};
            q.uvMax = {us[i + 1], vs[j + 1]};
            // Tells each piece its share of the whole rectangle, so a fill sweeps once across the
            // panel and does not start anew in each of the nine.
            q.localMin = (glm::vec2(xs[i], ys[j]) - rect.min) / size;
            q.localMax = (glm::vec2(xs[i + 1], ys[j + 1]) - rect.min) / size;
            Emit(q, turns);
        }
}

// Lays the text out at its final pixel size, which packs its glyphs into the atlas, then adds a
// quad per glyph. Both label components come through here.
void UiRenderer::Impl::DrawLabel(const std::string& text, const std::string& font, float size, float lineSpacing,
                                 engine::TextAlignment alignment, glm::vec4 color, const engine::UiPlacement& place,
                                 const std::vector<Turn>& turns) {
    if (text.empty() || color.a <= 0.f) return;
    const engine::UiRect rect = place.ScreenRect();
    TextStyle style;
    style.pixelSize = size * std::abs(place.scale.y);
    style.lineSpacing = lineSpacing;
    style.alignment = alignment;
    const TextBlock block = LayOutText(text, fonts.ChainFor(font, language, text), style, rect.min, rect.max, atlas);
    if (block.atlasFull) atlasFull = true;
    const float inv = 1.f / static_cast<float>(atlas.Size());
    const float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    // White (1.0) and yellow (0.93) get a shadow, pure green (0.72) does not.
    const bool shadowed = luminance >= kLightText;
    // A whole number of pixels and at least one, so the shadow's glyphs stay as sharp as the
    // text's: 3 pixels at scale 1, and 1 at scale 0.3.
    const glm::vec2 shadowShift(0.f, -std::max(1.f, std::round(kShadowOffset * std::abs(place.scale.y))));
    const auto emit = [&](glm::vec2 shift, glm::vec4 tint) {
        for (const PlacedGlyph& g : block.glyphs) {
            Quad q;
            q.corners = Corners(g.min + shift, g.max + shift);
            // The atlas's rows run down from its first row; the quad's bottom takes the glyph's last row.
            q.uvMin = glm::vec2(static_cast<float>(g.atlasX), static_cast<float>(g.atlasY + g.atlasH)) * inv;
            // So v falls from bottom to top: a glyph at row 10, 20 high, in an atlas of 1024 runs
            // from 30/1024 to 10/1024.
            q.uvMax = glm::vec2(static_cast<float>(g.atlasX + g.atlasW), static_cast<float>(g.atlasY)) * inv;
            q.color = tint;
            q.mode = QuadMode::Glyph;
            q.texture = atlasTexture;
            q.size = g.max - g.min;
            Emit(q, turns);
        }
    };
    // The shadow of the whole label goes first; drawn glyph by glyph, one letter's shadow could
    // fall on its neighbour.
    if (shadowed) emit(shadowShift, glm::vec4(0.1f, 0.05f, 0.2f, kShadowAlpha * color.a));
    emit(glm::vec2(0.f), color);
}

// Draws the object's enabled components in the order they are attached, so a later one lies over
// an earlier one.
void UiRenderer::Impl::DrawObject(const engine::Scene& scene, const engine::GameObject& o) {
    const auto place = engine::PlaceOnScreen(o, screen);
    if (!place) return;
    std::vector<Turn> turns;
    bool turnsKnown = false;
    // Worked out on first use and shared by the components, as many objects have nothing to draw.
    const auto turnsOf = [&]() -> const std::vector<Turn>& {
        if (!turnsKnown) turns = TurnsOf(o), turnsKnown = true;
        return turns;
    };
    const auto* button = o.GetComponent<engine::Button>();
    // A disabled Button leaves its image an ordinary panel, without lip or shading.
    if (button && !button->enabled) button = nullptr;
    for (const auto& c : o.Components()) {
        if (!c->enabled) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
            DrawImage(scene, *image, *place, turnsOf(), button);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
            DrawLabel(text->text, text->font, static_cast<float>(text->fontSize), text->lineSpacing, text->alignment,
                      text->color, *place, turnsOf());
        } else if (const auto* mesh = dynamic_cast<const engine::TextMeshLabel*>(c.get())) {
            DrawLabel(mesh->text, mesh->font, mesh->fontSize, 1.f, mesh->alignment, mesh->color, *place, turnsOf());
        }
    }
}

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr needs Impl's full definition to delete it, which the header
// does not give.
UiRenderer::~UiRenderer() = default;

// The atlas texture is made last, so after a failure its name is still 0 and Draw does nothing.
bool UiRenderer::Init(const std::string& dataDir, std::string& error) {
    impl_->dataDir = dataDir;
    if (!impl_->batch.Init(error)) return false;
    if (!impl_->fonts.Find("NotoSans-Regular.ttf") && !impl_->fonts.Find("DejaVuSans.ttf")) {
        error = "no interface font: neither NotoSans-Regular.ttf nor DejaVuSans.ttf is under /usr/share/fonts "
                "(Debian packages fonts-noto-core, fonts-dejavu-core)";
        return false;
    }
    glGenTextures(1, &impl_->atlasTexture);
    glBindTexture(GL_TEXTURE_2D, impl_->atlasTexture);
    // The atlas has no mipmaps, and GL's default minifying filter would leave such a texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint coverage[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void UiRenderer::Draw(const engine::Scene& scene, int viewportX, int viewportY, int viewportW, int viewportH,
                      const std::string& language) {
    Impl& m = *impl_;
    // A viewport without area, as a minimised window may give, would have nothing to draw into.
    if (viewportW <= 0 || viewportH <= 0 || !m.atlasTexture) return;
    m.screen = glm::vec2(static_cast<float>(viewportW), static_cast<float>(viewportH));
    m.language = language;
    m.FindPressed(scene);

    const auto order = engine::InterfaceDrawOrder(scene);
    // A full atlas grows, or at its largest starts over, once; what still does not fit is left out of this frame.
    for (int pass = 0; pass < 2; ++pass) {
        m.atlasFull = false;
        // The second pass repeats the whole walk, as the first one's glyph coordinates were
        // divided by the old atlas size or point at places now emptied. Sprites come from the
        // cache by then.
        for (const engine::GameObject* o : order) m.DrawObject(scene, *o);
        if (!m.atlasFull || pass == 1) break;
        m.batch.Clear();  // the atlas those quads point into is about to change
        if (!m.atlas.Grow(kLargestAtlas)) m.atlas.Clear();
    }
    // Quads hold the atlas's texture name, not its contents, so uploading after they were gathered
    // is enough.
    m.UploadAtlas();

    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    // Quads are measured from the viewport's own corner; its offset in the framebuffer enters here
    // alone.
    glViewport(viewportX, viewportY, viewportW, viewportH);
    // Quads are painted back to front by their order alone, so the 3D picture's depth values must
    // not hide them. Culling is off because a mirrored element could turn its winding round.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source colour already carries its alpha, so it is added as it is; multiplying it once
    // more would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m.batch.Flush(viewportW, viewportH);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

} // namespace render
