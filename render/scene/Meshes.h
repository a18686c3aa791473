#pragma once
// The solids every shape is drawn from, in unit size around the origin: a box of side 1, a cylinder and
// a sphere of diameter 1 (the cylinder along y, height 1), and a flat square in the xz plane facing +y.
// A capsule is drawn as a cylinder and two spheres. People's parts, small on screen, use rounds of fewer
// sides.
#include <vector>

#include <glm/vec3.hpp>

namespace render {

enum class MeshKind { Box, Cylinder, Sphere, Quad, Disc, SmallCylinder, SmallSphere };
constexpr int kMeshKindCount = 7;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;  // triangles, counter-clockwise seen from outside in a right-handed frame
};

MeshData BuildMesh(MeshKind kind);

} // namespace render
