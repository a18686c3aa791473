/*
 * Builds the vertices and triangle indices of the unit solids by formula, one builder for each
 * form, with BuildMesh choosing the builder and its number of sides. Corners are shared where the
 * surface is smooth and repeated where it has a hard edge, so that each copy can carry its own
 * normal. The order of the indices decides which side counts as the front, so a change to a
 * corner's order must keep it.
 */
#include "render/scene/Meshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace render {

namespace {

constexpr int kRoundSegments = 14;
constexpr int kSphereRings = 8;
// Fewer sides pay off in vertices: a small sphere has 9 * 6 = 54, the full one 15 * 9 = 135.
constexpr int kSmallRoundSegments = 8;
constexpr int kSmallSphereRings = 5;

// The corners must run counter-clockwise seen from the side `n` points to; the two triangles share
// the diagonal from a to c.
void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    for (auto p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.f, 1.f}) {
            glm::vec3 n(0.f);
            n[axis] = s;
            glm::vec3 u(0.f), v(0.f);
            // Taking the next two axes in turn makes u x v point along +axis. On the negative side
            // the swap below reverses that, without which three faces would be wound inwards.
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            if (s < 0) std::swap(u, v);
            const glm::vec3 c = n * h;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    // The last column repeats the first, so the index loop needs no wrap-around: 14 sides have 15
    // columns.
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
        // The minus sign makes the angle run counter-clockwise seen from above, which the index
        // order below relies on.
        const glm::vec3 n(std::cos(a), 0.f, -std::sin(a));
        m.vertices.push_back({glm::vec3(n.x * r, -h, n.z * r), n});
        m.vertices.push_back({glm::vec3(n.x * r, h, n.z * r), n});
    }
    for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i) {
        const unsigned b = i * 2;
        m.indices.insert(m.indices.end(), {b, b + 2, b + 3, b, b + 3, b + 1});
    }
    for (float s : {-1.f, 1.f}) {
        // The caps get rim points of their own, since their normals point up or down and not
        // outwards.
        const auto centre = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({glm::vec3(0.f, s * h, 0.f), glm::vec3(0.f, s, 0.f)});
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
            m.vertices.push_back({glm::vec3(std::cos(a) * r, s * h, -std::sin(a) * r), glm::vec3(0.f, s, 0.f)});
        }
        for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i) {
            // Seen from below the rim runs the other way, so the bottom cap swaps its last two
            // indices.
            if (s > 0)
                m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
            else
                m.indices.insert(m.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
        }
    }
    return m;
}

MeshData Sphere(int segments, int rings) {
    MeshData m;
    for (int ring = 0; ring <= rings; ++ring) {
        const float v = glm::pi<float>() * static_cast<float>(ring) / rings;
        for (int i = 0; i <= segments; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
            // From the top pole at ring 0 down to the bottom one. On a sphere around the origin
            // the normal is also the direction of the point.
            const glm::vec3 n(std::sin(v) * std::cos(a), std::cos(v), -std::sin(v) * std::sin(a));
            m.vertices.push_back({n * 0.5f, n});
        }
    }
    const auto row = static_cast<unsigned>(segments) + 1;
    for (unsigned ring = 0; ring < static_cast<unsigned>(rings); ++ring)
        for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i) {
            // `a` lies on the upper ring and `b` straight below it. At the poles a whole ring is
            // one point, so one triangle of each pair there has no area and draws nothing.
            const unsigned a = ring * row + i, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

MeshData Quad() {
    MeshData m;
    AddQuad(m, {-0.5f, 0.f, 0.5f}, {0.5f, 0.f, 0.5f}, {0.5f, 0.f, -0.5f}, {-0.5f, 0.f, -0.5f}, {0.f, 1.f, 0.f});
    return m;
}

// A flat round, for shadows and bubbles: its fragments know their distance from the centre by the normal's x.
MeshData Disc(int segments) {
    MeshData m;
    // The normal's x is 0 here and 1 on the rim, so interpolation gives the share of the radius;
    // it is not a unit normal.
    m.vertices.push_back({glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f)});
    for (int i = 0; i <= segments; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / segments;
        m.vertices.push_back({glm::vec3(std::cos(a) * 0.5f, 0.f, -std::sin(a) * 0.5f), glm::vec3(1.f, 1.f, 0.f)});
    }
    for (unsigned i = 0; i < static_cast<unsigned>(segments); ++i) m.indices.insert(m.indices.end(), {0u, 1 + i, 2 + i});
    return m;
}

} // namespace

// Each kind needs a case here and a place in kMeshKindCount, which sizes the arrays that
// FrameBatch indexes by kind.
MeshData BuildMesh(MeshKind kind) {
    switch (kind) {
    case MeshKind::Box: return Box();
    case MeshKind::Cylinder: return Cylinder(kRoundSegments);
    case MeshKind::Sphere: return Sphere(kRoundSegments, kSphereRings);
    case MeshKind::Quad: return Quad();
    case MeshKind::Disc: return Disc(kRoundSegments);
    case MeshKind::SmallCylinder: return Cylinder(kSmallRoundSegments);
    case MeshKind::SmallSphere: return Sphere(kSmallRoundSegments, kSmallSphereRings);
    }
    return Box();
}

} // namespace render
