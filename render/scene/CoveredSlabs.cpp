#include "render/scene/CoveredSlabs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace render {

namespace {

constexpr float kSlabThickness = 0.05f;  // thicker boxes are walls, blocks and furniture
constexpr float kTopsApart = 0.004f;     // far more than the depth buffer tells apart in the studio
constexpr int kHoleMargin = 1;           // pixels kept inside an upper floor's outline
// Each piece is a draw call of its own, which costs about what a thousand pixels the depth test throws
// away do: small holes are not worth it, nor a floor cut into many pieces.
constexpr double kSmallestHole = 0.02;   // of the picture
constexpr std::size_t kMostPieces = 8;

// A floor's extent on the ground and its top.
struct Slab {
    float x0, z0, x1, z1, top;
};

bool AsSlab(const glm::mat4& m, Slab& slab) {
    const float eps = 1e-4f;
    if (std::abs(m[0][3]) > eps || std::abs(m[1][3]) > eps || std::abs(m[2][3]) > eps) return false;
    // Each column along one axis (a box turned by a quarter keeps them there).
    glm::vec3 half(0.f);
    for (int col = 0; col < 3; ++col) {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (std::abs(m[col][a]) > std::abs(m[col][axis])) axis = a;
        const float along = std::abs(m[col][axis]);
        if (along <= eps) return false;
        for (int a = 0; a < 3; ++a)
            if (a != axis && std::abs(m[col][a]) > eps * along) return false;
        half[axis] += 0.5f * along;
    }
    if (2.f * half.y > kSlabThickness || half.x == 0.f || half.z == 0.f) return false;
    slab = {m[3].x - half.x, m[3].z - half.z, m[3].x + half.x, m[3].z + half.z, m[3].y + half.y};
    return true;
}

bool Overlap(const Slab& a, const Slab& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.z0 < b.z1 && b.z0 < a.z1; }

float Cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The largest easy rectangle surely inside the upper floor's top on the screen, or an empty one.
PixelRect Hole(const Slab& s, const glm::mat4& viewProj, PixelRect picture) {
    std::array<glm::vec2, 4> corners;
    const glm::vec3 world[4] = {{s.x0, s.top, s.z0}, {s.x1, s.top, s.z0}, {s.x1, s.top, s.z1}, {s.x0, s.top, s.z1}};
    const glm::vec2 size(static_cast<float>(picture.x1 - picture.x0), static_cast<float>(picture.y1 - picture.y0));
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = viewProj * glm::vec4(world[i], 1.f);
        if (clip.w <= 0.01f) return {};
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        corners[i] = glm::vec2(static_cast<float>(picture.x0), static_cast<float>(picture.y0)) + (ndc * 0.5f + 0.5f) * size;
    }
    // Of a convex outline near a rectangle, the second smallest and second largest of each coordinate
    // bound a rectangle inside it; checked below, since a turned view may make it stick out.
    std::array<float, 4> xs, ys;
    for (int i = 0; i < 4; ++i) xs[i] = corners[i].x, ys[i] = corners[i].y;
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    PixelRect hole{static_cast<int>(std::ceil(xs[1])) + kHoleMargin, static_cast<int>(std::ceil(ys[1])) + kHoleMargin,
                   static_cast<int>(std::floor(xs[2])) - kHoleMargin, static_cast<int>(std::floor(ys[2])) - kHoleMargin};
    if (hole.Empty()) return {};
    const float side = Cross(corners[0], corners[1], corners[2]) > 0.f ? 1.f : -1.f;
    for (glm::vec2 p : {glm::vec2(hole.x0, hole.y0), glm::vec2(hole.x1, hole.y0), glm::vec2(hole.x1, hole.y1), glm::vec2(hole.x0, hole.y1)})
        for (int i = 0; i < 4; ++i)
            if (side * Cross(corners[i], corners[(i + 1) % 4], p) < 0.f) return {};
    return hole;
}

// `piece` less `hole`, as up to four rectangles.
void Subtract(const PixelRect& piece, const PixelRect& hole, std::vector<PixelRect>& out) {
    if (hole.x1 <= piece.x0 || hole.x0 >= piece.x1 || hole.y1 <= piece.y0 || hole.y0 >= piece.y1) {
        out.push_back(piece);
        return;
    }
    if (hole.x0 > piece.x0) out.push_back({piece.x0, piece.y0, hole.x0, piece.y1});
    if (hole.x1 < piece.x1) out.push_back({hole.x1, piece.y0, piece.x1, piece.y1});
    const int x0 = std::max(piece.x0, hole.x0), x1 = std::min(piece.x1, hole.x1);
    if (hole.y0 > piece.y0) out.push_back({x0, piece.y0, x1, hole.y0});
    if (hole.y1 < piece.y1) out.push_back({x0, hole.y1, x1, piece.y1});
}

} // namespace

std::vector<CoveredSlab> FindCoveredSlabs(const std::vector<SolidInstance>& boxes, const glm::mat4& viewProj,
                                          glm::vec3 camera, PixelRect picture) {
    std::vector<Slab> slabs(boxes.size());
    std::vector<char> flat(boxes.size());
    std::vector<PixelRect> holes(boxes.size());
    std::vector<char> holeKnown(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) flat[i] = AsSlab(boxes[i].model, slabs[i]);
    std::vector<CoveredSlab> covered;
    std::vector<PixelRect> next;
    std::vector<std::pair<double, PixelRect>> found;
    const double area = static_cast<double>(picture.x1 - picture.x0) * static_cast<double>(picture.y1 - picture.y0);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!flat[i] || camera.y <= slabs[i].top) continue;
        found.clear();
        for (std::size_t j = 0; j < boxes.size(); ++j) {
            if (j == i || !flat[j] || slabs[j].top < slabs[i].top + kTopsApart || camera.y <= slabs[j].top ||
                !Overlap(slabs[i], slabs[j]))
                continue;
            if (!holeKnown[j]) {
                holes[j] = Hole(slabs[j], viewProj, picture);
                holeKnown[j] = 1;
            }
            const PixelRect& h = holes[j];
            const double size = static_cast<double>(h.x1 - h.x0) * static_cast<double>(h.y1 - h.y0);
            if (!h.Empty() && size >= kSmallestHole * area) found.push_back({size, h});
        }
        // The largest first: the smaller ones often lie inside them and cut nothing more.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::vector<PixelRect> drawIn{picture};
        bool any = false;
        for (const auto& [size, hole] : found) {
            next.clear();
            for (const PixelRect& r : drawIn) Subtract(r, hole, next);
            if (next.size() > kMostPieces) continue;
            any = true;
            drawIn.swap(next);
        }
        if (any) covered.push_back({i, std::move(drawIn)});
    }
    return covered;
}

bool AFloorFillsThePicture(const std::vector<SolidInstance>& boxes, const glm::mat4& viewProj, glm::vec3 camera,
                           PixelRect picture) {
    for (const SolidInstance& box : boxes) {
        Slab slab;
        if (!AsSlab(box.model, slab) || camera.y <= slab.top) continue;
        const PixelRect top = Hole(slab, viewProj, picture);
        if (!top.Empty() && top.x0 <= picture.x0 && top.y0 <= picture.y0 && top.x1 >= picture.x1 && top.y1 >= picture.y1)
            return true;
    }
    return false;
}

} // namespace render
