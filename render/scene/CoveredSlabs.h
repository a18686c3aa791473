#pragma once
// Floors lie on floors: a room's on the building's, the building's and the street's on the lawn. Seen
// from above, what lies under an upper floor never shows, yet the software rasteriser tests each of its
// pixels against the depth buffer. A lower floor is drawn only inside the parts of the picture that no
// upper floor surely covers, through the scissor, so the pixels it does show come out as before.
#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "render/scene/FrameBatch.h"

namespace render {

// Window pixels, [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

struct CoveredSlab {
    std::size_t box;                 // its index among the boxes
    std::vector<PixelRect> drawIn;   // what is left of the picture round the upper floors
};

// Only level, axis-aligned boxes thinner than a few centimetres count as floors, an upper one only
// where its top is clearly above the lower's and below the camera.
std::vector<CoveredSlab> FindCoveredSlabs(const std::vector<SolidInstance>& boxes, const glm::mat4& viewProj,
                                          glm::vec3 camera, PixelRect picture);

// Whether one floor's top surely covers the whole picture, so nothing behind the studio can show.
bool AFloorFillsThePicture(const std::vector<SolidInstance>& boxes, const glm::mat4& viewProj, glm::vec3 camera,
                           PixelRect picture);

} // namespace render
