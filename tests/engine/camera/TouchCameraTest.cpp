// The touch camera: pan, pinch and wheel zoom, the lock, the game's glides and moves, and taps on the
// scene's tap targets, for a studio seen from above at 45 degrees.
#include <cmath>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/TapTarget.h"
#include "engine/camera/TouchCamera.h"
#include "engine/scene/HostComponents.h"
#include "engine/scene/SceneLoader.h"
#include "support/HostFixture.h"

namespace {

using engine::Camera;
using engine::TouchCamera;

testing::AssertionResult Near(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
    if (glm::length(got - want) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

// Counts the taps its tap target hands it, by the name the scene binds.
struct TapCounter : engine::Component {
    int taps = 0;
    void Tapped() { ++taps; }
    static void DescribeFields(engine::Fields<TapCounter>& f) { f.Method("Tapped", &TapCounter::Tapped); }
};

// The camera looks at the ground's origin from (0, 20, -20). The gym is a tap target at the origin, the
// screen's centre; a backdrop stands further along the same line of sight; the office is at the bottom
// of the screen, under an interface bar 300 pixels tall.
std::string Studio(bool orthographic) {
    return std::string(R"({"objects": [
      {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [45, 0, 0],
       "components": [{"type": "Camera", "orthographic": )") +
           (orthographic ? "true" : "false") + R"(, "orthographicSize": 8, "fieldOfView": 30},
                      {"type": "TouchCamera", "zoomMin": 4, "zoomMax": 12, "framingOffset": [1, 5, -2]}]},
      {"id": 2, "name": "Gym", "components": [
        {"type": "TapTarget", "size": [4, 3, 4], "center": [0, 1.5, 0], "onTap": "@Gym#TapCounter.Tapped"},
        {"type": "TapCounter"}]},
      {"id": 3, "name": "Backdrop", "position": [0, -7, 7], "components": [
        {"type": "TapTarget", "size": [6, 6, 6], "onTap": "@Backdrop#TapCounter.Tapped"}, {"type": "TapCounter"}]},
      {"id": 4, "name": "Office", "position": [0, 0, -9], "components": [
        {"type": "TapTarget", "size": [3, 1, 3], "onTap": "@Office#TapCounter.Tapped"}, {"type": "TapCounter"}]},
      {"id": 5, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 6, "name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300]},
          {"type": "Image"}]}]}
    ]})";
}

class TouchCameraTest : public test::HostFixture {
protected:
    void Load(bool orthographic) {
        host.reset();
        MakeHost();
        engine::ComponentRegistry registry;
        engine::RegisterHostComponents(registry);
        registry.Register<TapCounter>("TapCounter");
        engine::LoadScene(host->scene, registry, "Scenes/Test.json", Studio(orthographic));
        host->Awake();
        Frames(1);
        cam = Camera::Main(host->scene);
        touch = cam->gameObject()->GetComponent<TouchCamera>();
    }
    int Taps(const char* object) const { return host->scene.Find(object)->GetComponent<TapCounter>()->taps; }
    glm::vec3 At() const { return cam->gameObject()->Position(); }
    float Zoom() const { return touch->ZoomSize().value_or(-1.f); }

    // Where the ground is under a screen point, seen through the camera as it is now.
    glm::vec3 GroundUnder(glm::vec2 screen) const {
        const engine::Ray ray = cam->ScreenPointToRay(screen);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }
    void Down(int finger, glm::vec2 p) { host->input.QueueFingerDown(finger, p); }
    void Move(int finger, glm::vec2 p) { host->input.QueueFingerMove(finger, p); }
    void Up(int finger) { host->input.QueueFingerUp(finger); }
    void Tap(glm::vec2 p) {
        Down(9, p);
        Frames(1);
        Up(9);
        Frames(1);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Down(1, from);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            Move(1, glm::mix(from, to, i / 4.f));
            Frames(1);
        }
        Up(1);
        Frames(1);
    }

    Camera* cam = nullptr;
    TouchCamera* touch = nullptr;
};

TEST_F(TouchCameraTest, ADragKeepsTheGroundPointUnderTheFinger) {
    for (bool orthographic : {true, false}) {
        Load(orthographic);
        const glm::vec2 from(300, 700), to(800, 1300);
        const glm::vec3 held = GroundUnder(from);
        Down(1, from);
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            const glm::vec2 p = glm::mix(from, to, i / 5.f);
            Move(1, p);
            Frames(1);
            EXPECT_TRUE(Near(GroundUnder(p), held, 1e-3f)) << "orthographic " << orthographic << ", step " << i;
        }
        EXPECT_FLOAT_EQ(At().y, 20.f) << "a pan stays at the camera's height";
        Up(1);
        Frames(1);
        EXPECT_EQ(Taps("Gym") + Taps("Backdrop") + Taps("Office"), 0) << "a drag is not a tap";
    }
}

TEST_F(TouchCameraTest, PinchAndWheelZoomWithinTheRange) {
    for (bool orthographic : {true, false}) {
        Load(orthographic);
        const float start = Zoom();
        ASSERT_GT(start, 4.f);
        ASSERT_LT(start, 12.f);
        // Around a point off the centre, which stays under the fingers' midpoint.
        const glm::vec2 mid(600, 1300);
        const glm::vec3 held = GroundUnder(mid);
        auto spread = [&](float apart) {
            Move(1, mid - glm::vec2(apart / 2, 0));
            Move(2, mid + glm::vec2(apart / 2, 0));
            Frames(1);
        };
        Down(1, mid - glm::vec2(100, 0));
        Down(2, mid + glm::vec2(100, 0));
        Frames(1);
        spread(250);  // fingers apart: closer in
        EXPECT_NEAR(Zoom(), start * 200 / 250, 1e-3f) << "orthographic " << orthographic;
        EXPECT_TRUE(Near(GroundUnder(mid), held, 1e-2f));
        spread(2000);
        EXPECT_NEAR(Zoom(), 4.f, 1e-3f) << "clamped at the closest";
        spread(50);
        EXPECT_NEAR(Zoom(), 12.f, 1e-3f) << "clamped at the farthest";
        Up(1);
        Up(2);
        Frames(1);
        EXPECT_EQ(Taps("Gym") + Taps("Backdrop") + Taps("Office"), 0);

        host->input.QueueScroll(1.f);  // a notch away from the player: closer in
        Frames(1);
        EXPECT_NEAR(Zoom(), 12.f * std::exp(-0.1f), 1e-3f);
        host->input.QueueScroll(-50.f);
        Frames(1);
        EXPECT_NEAR(Zoom(), 12.f, 1e-3f);

        touch->SetMaxZoom(10.f);  // the view comes into the new range at once
        EXPECT_NEAR(Zoom(), 10.f, 1e-3f);
        touch->ZoomTo(2.f);
        EXPECT_NEAR(Zoom(), 4.f, 1e-3f);
        touch->ZoomTo(7.f);
        EXPECT_NEAR(Zoom(), 7.f, 1e-3f);
    }
}

TEST_F(TouchCameraTest, TheLockStopsTheViewButNotTaps) {
    Load(true);
    touch->SetLocked(true);
    const glm::vec3 before = At();
    Drag({300, 700}, {800, 1300});
    Down(1, {440, 960});
    Down(2, {640, 960});
    Frames(1);
    Move(1, {240, 960});
    Move(2, {840, 960});
    Frames(1);
    Up(1);
    Up(2);
    host->input.QueueScroll(3.f);
    Frames(1);
    EXPECT_TRUE(Near(At(), before));
    EXPECT_FLOAT_EQ(Zoom(), 8.f);

    Tap({540, 960});  // a locked view still lets the player pick a room
    EXPECT_EQ(Taps("Gym"), 1);

    touch->GlideTo({5, 0, 5});  // the game's own moves run under the lock
    Seconds(0.5);
    EXPECT_TRUE(Near(At(), {6, 20, 3}));

    touch->SetLocked(false);
    Drag({300, 700}, {800, 1300});
    EXPECT_FALSE(Near(At(), {6, 20, 3}));
}

TEST_F(TouchCameraTest, GlidesKeepTheHeightAddTheFramingOffsetAndEndOnTime) {
    Load(true);
    touch->GlideTo({10, 33, 4});
    Seconds(0.15);
    const glm::vec3 halfway = At();
    EXPECT_GT(halfway.x, 0.f);
    EXPECT_LT(halfway.x, 11.f);
    Seconds(0.15);
    Frames(1);
    EXPECT_TRUE(Near(At(), {11, 20, 2}, 1e-4f)) << "the target's x and z, the framing offset's x and z, its own height";

    touch->MoveTo({3, 15, -4}, 1.f);
    Seconds(0.5);
    EXPECT_FALSE(Near(At(), {3, 15, -4}, 0.1f));
    Seconds(0.5);
    Frames(1);
    EXPECT_TRUE(Near(At(), {3, 15, -4}, 1e-4f));

    touch->MoveTo({0, 20, -20});  // 0.3 s by default
    Seconds(0.3);
    Frames(1);
    EXPECT_TRUE(Near(touch->Position(), {0, 20, -20}, 1e-4f));

    touch->GlideTo({10, 0, 10});
    Frames(3);
    touch->SetPosition({-5, 20, -5});  // at once, and the glide under way ends
    Seconds(0.5);
    EXPECT_TRUE(Near(At(), {-5, 20, -5}));
}

TEST_F(TouchCameraTest, ATapPicksTheNearestTargetUnderItAndNothingBehindTheInterface) {
    Load(true);
    const glm::vec3 office = cam->WorldToScreen({0, 0, -9});
    ASSERT_LT(office.y, 300.f) << "the office must sit under the bar for this test";

    Tap({540, 960});
    EXPECT_EQ(Taps("Gym"), 1);
    EXPECT_EQ(Taps("Backdrop"), 0) << "the backdrop is behind the gym";

    Tap(glm::vec2(office));
    EXPECT_EQ(Taps("Office"), 0) << "the interface bar takes that tap";
    Tap({1000, 1800});  // open ground
    EXPECT_EQ(Taps("Gym") + Taps("Backdrop") + Taps("Office"), 1);

    const glm::vec3 before = At();
    Drag(glm::vec2(office), {540, 1500});  // starts on the bar: the view stays
    EXPECT_TRUE(Near(At(), before));

    host->scene.Find("Canvas")->SetActive(false);
    Frames(1);
    Tap(glm::vec2(office));
    EXPECT_EQ(Taps("Office"), 1);
}

TEST(TapTarget, TheBoxTurnsAndScalesWithItsObject) {
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    engine::ResourceStore resources(TS_DATA_DIR "/Resources");
    engine::Host host(prefs, resources);
    engine::GameObject* o = host.scene.CreateObject("Room");
    o->transform.localPosition = {10, 0, 0};
    o->transform.localRotation = glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0));
    o->transform.localScale = {2, 1, 1};  // 4 wide along its own x, which points to world (1, 0, -1)
    auto* box = o->AddComponent<engine::TapTarget>();
    box->size = {2, 2, 2};
    const glm::vec3 down(0, -1, 0);
    const struct {
        glm::vec3 from, direction;
        std::optional<float> want;
    } cases[] = {
        {{10, 5, 0}, down, 4.f},
        {{11.3f, 5, -1.3f}, down, 4.f},    // along its wide side
        {{11.3f, 5, 1.3f}, down, std::nullopt},  // as far along its narrow side
        {{10, 0.5f, 0}, down, 0.f},        // from inside
        {{10, 5, 0}, -down, std::nullopt}, // looking away
    };
    for (const auto& c : cases) {
        const auto hit = box->Hit({c.from, c.direction});
        ASSERT_EQ(hit.has_value(), c.want.has_value()) << c.from.x << ", " << c.from.z;
        if (hit) {
            EXPECT_NEAR(*hit, *c.want, 1e-4f);
        }
    }
}

} // namespace
