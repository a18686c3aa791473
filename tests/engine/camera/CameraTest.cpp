// The main camera: screen points and rays for both projections and any screen, and its moves.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "support/HostFixture.h"

namespace {

using engine::Camera;

// Glm vectors print as nothing useful; compare with a tolerance and say what was there.
testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
    if (glm::length(got - want) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

glm::quat Euler(float pitchDown, float yaw) {
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitchDown), glm::vec3(1, 0, 0));
}

class CameraTest : public test::HostFixture {
protected:
    Camera* MakeCamera(bool orthographic, const char* tag = Camera::kMainCameraTag) {
        auto* o = Object("Camera");
        o->SetTag(tag);
        auto* c = o->AddComponent<Camera>();
        c->orthographic = orthographic;
        return c;
    }
};

TEST_F(CameraTest, ScreenPointsFollowTheViewAxesFromTheBottomLeft) {
    const struct {
        bool orthographic;
        glm::vec2 screen;
        glm::vec3 world;
        glm::vec3 want;  // pixels and depth
    } cases[] = {
        // 90 degrees of vertical view: at depth 10 the screen spans 10 up and down.
        {false, {1000, 2000}, {0, 0, 10}, {500, 1000, 10}},
        {false, {1000, 2000}, {5, 10, 10}, {1000, 2000, 10}},  // +X is right, +Y is up
        {false, {1000, 2000}, {-5, -10, 10}, {0, 0, 10}},
        {false, {2000, 1000}, {20, 10, 10}, {2000, 1000, 10}},  // a landscape screen is wider, not taller
        // Orthographic size 5: half the height is 5 units at any depth.
        {true, {1000, 2000}, {2.5f, 5, 3}, {1000, 2000, 3}},
        {true, {1000, 2000}, {-2.5f, -5, 40}, {0, 0, 40}},
        {true, {1080, 1920}, {0, 0, -2}, {540, 960, -2}},  // behind: the depth says so
    };
    for (const auto& c : cases) {
        host.reset();
        MakeHost();
        Camera* cam = MakeCamera(c.orthographic);
        cam->fieldOfView = 90.f;
        cam->orthographicSize = 5.f;
        EXPECT_TRUE(Near(cam->WorldToScreen(c.world, c.screen), c.want, 1e-2f)) << "orthographic " << c.orthographic;
    }
}

TEST_F(CameraTest, ARayThroughAPointsScreenPositionPassesThroughThePoint) {
    const glm::vec3 points[] = {{0, 0, 0}, {4, 0, 6}, {-7, 2, 3}, {2, 5, -4}};
    for (bool orthographic : {false, true}) {
        for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(1920, 1080), glm::vec2(720, 1560)}) {
            host.reset();
            MakeHost();
            Camera* cam = MakeCamera(orthographic);
            cam->orthographicSize = 9.f;
            cam->gameObject()->SetPosition({3, 20, -15});
            cam->gameObject()->SetRotation(Euler(50, -10));
            for (const glm::vec3& p : points) {
                const glm::vec3 s = cam->WorldToScreen(p, screen);
                ASSERT_GT(s.z, 0.f);
                const engine::Ray ray = cam->ScreenPointToRay(glm::vec2(s), screen);
                EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
                // The point on the ray nearest to p is p itself.
                const glm::vec3 nearest = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
                EXPECT_TRUE(Near(nearest, p, 2e-3f)) << "orthographic " << orthographic << ", screen " << screen.x;
                EXPECT_NEAR(s.z, glm::dot(p - cam->gameObject()->Position(), cam->Forward()), 1e-3f);
                if (orthographic) {
                    EXPECT_TRUE(Near(ray.direction, cam->Forward(), 1e-5f));
                }
            }
        }
    }
}

TEST_F(CameraTest, RotatingAboutAPointKeepsItInViewAndTranslateUsesTheCamerasAxes) {
    Camera* cam = MakeCamera(false);
    cam->gameObject()->SetPosition({0, 0, -10});  // looking at the origin along +Z
    cam->RotateAround(glm::vec3(0.f), glm::vec3(0, 1, 0), 90.f);
    EXPECT_TRUE(Near(cam->gameObject()->Position(), {-10, 0, 0}));
    EXPECT_TRUE(Near(cam->Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(cam->WorldToScreen(glm::vec3(0.f)), {540, 960, 10}, 1e-2f));

    cam->Translate({0, 0, 4});  // forward, towards the origin
    cam->Translate({2, 0, 0});  // to its own right, which now is world -Z
    EXPECT_TRUE(Near(cam->gameObject()->Position(), {-6, 0, -2}));

    cam->RotateAround(glm::vec3(0.f), glm::vec3(0.f), 45.f);  // no axis: nothing moves
    EXPECT_TRUE(Near(cam->gameObject()->Position(), {-6, 0, -2}));
}

TEST_F(CameraTest, TheMainCameraIsTheTaggedOneAndPlacesSceneObjectsForTheInterface) {
    MakeCamera(true, "Untagged");
    EXPECT_EQ(Camera::Main(host->scene), nullptr);
    Camera* main = MakeCamera(false);
    main->gameObject()->SetPosition({0, 0, -10});
    EXPECT_EQ(Camera::Main(host->scene), main);
    host->Awake();

    ASSERT_TRUE(host->ui.worldToScreen);
    const auto front = host->ui.worldToScreen(glm::vec3(0.f));
    ASSERT_TRUE(front);
    EXPECT_NEAR(front->x, 540.f, 1e-2f);
    EXPECT_NEAR(front->y, 960.f, 1e-2f);
    EXPECT_FALSE(host->ui.worldToScreen(glm::vec3(0, 0, -20))) << "behind the camera is nowhere on screen";
}

} // namespace
