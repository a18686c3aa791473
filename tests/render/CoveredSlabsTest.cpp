// Lower floors drawn only round the upper floors on them: what is left out must lie inside an upper
// floor's top on the screen, from any camera the studio may have, and only floors clearly apart count.
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "render/scene/CoveredSlabs.h"

namespace {

using render::PixelRect;
using render::SolidInstance;

// 540 by 960 pixels, the same proportions as Camera() uses. The corner is away from 0, 0, so code
// that forgets the picture's offset gives wrong pixels.
constexpr PixelRect kPicture{10, 20, 550, 980};

// A unit cube around its centre, scaled first, then turned about the vertical, then moved. Its top
// lies half the height above `centre`: the lawn at -0.02 with height 0.02 has its top at -0.01.
SolidInstance Slab(glm::vec3 centre, glm::vec3 size, float turnDegrees = 0.f) {
    SolidInstance s;
    s.model = glm::translate(glm::mat4(1.f), centre) * glm::rotate(glm::mat4(1.f), glm::radians(turnDegrees), {0.f, 1.f, 0.f}) *
              glm::scale(glm::mat4(1.f), size);
    return s;
}

glm::mat4 Camera(glm::vec3 eye, glm::vec3 at) {
    return glm::perspective(glm::radians(40.f), 540.f / 960.f, 0.3f, 500.f) * glm::lookAt(eye, at, {0.f, 1.f, 0.f});
}

// Is the pixel's centre inside the top of `slab` as the camera sees it?
bool InsideTop(const SolidInstance& slab, const glm::mat4& viewProj, glm::vec2 pixel) {
    // The corners go round the top in order, so that neighbours in the array form its edges. The
    // division by w below is only meaningful for corners in front of the camera.
    glm::vec2 c[4];
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 clip = viewProj * slab.model * glm::vec4(corners[i][0], 0.5f, corners[i][1], 1.f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 onto the picture without flipping y: the middle, 0, 0, lands on pixel 280,
        // 500.
        c[i] = glm::vec2(kPicture.x0, kPicture.y0) + (ndc * 0.5f + 0.5f) * glm::vec2(kPicture.x1 - kPicture.x0, kPicture.y1 - kPicture.y0);
    }
    // The sign of the cross product tells on which side of an edge the pixel lies. Inside a convex
    // shape all signs agree, whichever way the corners run on the screen, so one of the counts
    // stays 0. A pixel exactly on an edge counts as inside.
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = c[i], b = c[(i + 1) % 4];
        const float cross = (b.x - a.x) * (pixel.y - a.y) - (b.y - a.y) * (pixel.x - a.x);
        positive += cross > 0.f;
        negative += cross < 0.f;
    }
    return positive == 0 || negative == 0;
}

TEST(CoveredSlabs, WhatALowerFloorLeavesOutLiesUnderAnUpperFloorFromEveryCamera) {
    // Ordered from the bottom up, with tops at -0.01, 0.01 and 0.02, and the wall last. The checks
    // below rely on this order: indices 0 to 2 are floors, and a higher index lies above a lower
    // one.
    const std::vector<SolidInstance> boxes = {
        Slab({-4.f, -0.02f, 0.f}, {60.f, 0.02f, 60.f}),     // the lawn
        Slab({-4.f, 0.f, 0.f}, {14.f, 0.02f, 22.f}),        // the building's floor on it
        Slab({-0.5f, 0.01f, 3.7f}, {6.95f, 0.02f, 7.25f}),  // a room's on that
        Slab({-4.f, 0.9f, 0.f}, {0.2f, 1.8f, 22.f}),        // a wall: never a floor
    };
    // Where a view leaves no hole worth its draw calls, nothing is cut; what is cut must hold.
    const struct {
        const char* name;
        glm::vec3 eye, at;
        bool cuts;
    } cameras[] = {
        {"the studio's view", {-4.f, 14.f, -14.f}, {-4.f, 0.f, 0.f}, true},
        {"from the side, turned", {-20.f, 9.f, -12.f}, {-4.f, 0.f, 2.f}, false},
        {"close over a room", {-1.f, 5.f, 1.f}, {-0.5f, 0.f, 3.7f}, true},
        {"nearly straight down", {-4.f, 30.f, -0.5f}, {-4.f, 0.f, 0.f}, true},
    };
    for (const auto& camera : cameras) {
        SCOPED_TRACE(camera.name);
        const glm::mat4 viewProj = Camera(camera.eye, camera.at);
        const auto covered = render::FindCoveredSlabs(boxes, viewProj, camera.eye, kPicture);
        // A view without `cuts` may still return something; whatever it returns goes through the
        // same checks.
        if (camera.cuts) {
            ASSERT_FALSE(covered.empty());
        }
        for (const auto& slab : covered) {
            ASSERT_LT(slab.box, 3u);
            // The rectangles are half-open: x1 and y1 are already outside, so two that share an
            // edge do not overlap.
            const auto kept = [&](int x, int y) {
                for (const PixelRect& r : slab.drawIn)
                    if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
                return false;
            };
            int left = 0;
            // Every third pixel each way, 180 by 320 samples, keeps the test quick while still
            // covering the whole picture.
            for (int y = kPicture.y0; y < kPicture.y1; y += 3)
                for (int x = kPicture.x0; x < kPicture.x1; x += 3) {
                    if (kept(x, y)) continue;
                    ++left;
                    const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    bool under = false;
                    // One floor above is enough, and different pixels may be hidden by different
                    // ones. The room has no floor above it, so leaving out any sampled pixel of it
                    // fails.
                    for (std::size_t upper = slab.box + 1; upper < 3; ++upper) under = under || InsideTop(boxes[upper], viewProj, centre);
                    ASSERT_TRUE(under) << "pixel " << x << ", " << y << " of box " << slab.box << " left out";
                }
            // A slab that is listed must really save something, or the pixel check above would
            // pass without testing anything.
            EXPECT_GT(left, 0);
            for (const PixelRect& r : slab.drawIn) {
                EXPECT_FALSE(r.Empty());
                EXPECT_TRUE(r.x0 >= kPicture.x0 && r.x1 <= kPicture.x1 && r.y0 >= kPicture.y0 && r.y1 <= kPicture.y1);
            }
        }
    }
}

TEST(CoveredSlabs, OnlyLevelThinFloorsClearlyBelowTheUpperAndBelowTheCameraAreCut) {
    const glm::vec3 eye(-4.f, 14.f, -14.f);
    // One view for all cases. The last case changes only the camera position handed over, so its
    // result depends on the height comparison and not on a different picture.
    const glm::mat4 viewProj = Camera(eye, {-4.f, 0.f, 0.f});
    const SolidInstance lawn = Slab({0.f, -0.02f, 0.f}, {60.f, 0.02f, 60.f});
    const struct {
        const char* name;
        SolidInstance upper;
        glm::vec3 camera;
        bool cut;
    } cases[] = {
        {"a floor on the lawn", Slab({0.f, 0.f, 0.f}, {14.f, 0.02f, 22.f}), eye, true},
        {"a floor turned a quarter", Slab({0.f, 0.f, 0.f}, {14.f, 0.02f, 22.f}, 90.f), eye, true},
        {"tops 3 mm apart", Slab({0.f, -0.017f, 0.f}, {14.f, 0.02f, 22.f}), eye, false},
        {"a floor turned askew", Slab({0.f, 0.f, 0.f}, {14.f, 0.02f, 22.f}, 30.f), eye, false},
        {"a block, not a floor", Slab({0.f, 0.7f, 0.f}, {6.7f, 1.4f, 7.f}), eye, false},
        {"the camera under the floor", Slab({0.f, 0.f, 0.f}, {14.f, 0.02f, 22.f}), {-4.f, 0.005f, -14.f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto covered = render::FindCoveredSlabs({lawn, c.upper}, viewProj, c.camera, kPicture);
        EXPECT_EQ(!covered.empty(), c.cut);
        if (!covered.empty()) {
            // The lower floor is the one reported, by its place in the list passed in.
            EXPECT_EQ(covered[0].box, 0u);
        }
    }
}

TEST(CoveredSlabs, TheSkyIsLeftOutOnlyWhereAFloorFillsThePicture) {
    const std::vector<SolidInstance> lawn = {Slab({-4.f, -0.02f, 0.f}, {60.f, 0.02f, 60.f})};
    // The half angle of view is 20 degrees. From 30 up the picture reaches about 11 to either side
    // along its height, well within the lawn's 30; from 120 up it reaches about 44 and passes the
    // edges. The third view looks down by less than 9 degrees, so its upper part is above the
    // horizon. The first eye stands slightly aside because lookAt needs a direction not parallel
    // to its up vector.
    const struct {
        const char* name;
        glm::vec3 eye, at;
        bool fills;
    } cameras[] = {
        {"straight down on the studio", {-4.f, 30.f, -0.5f}, {-4.f, 0.f, 0.f}, true},
        {"high above, the lawn's edges in sight", {-4.f, 120.f, -10.f}, {-4.f, 0.f, 0.f}, false},
        {"looking out over the edge", {-4.f, 6.f, 20.f}, {-4.f, 3.f, 40.f}, false},
    };
    for (const auto& c : cameras) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render::AFloorFillsThePicture(lawn, Camera(c.eye, c.at), c.eye, kPicture), c.fills);
    }
}

} // namespace
