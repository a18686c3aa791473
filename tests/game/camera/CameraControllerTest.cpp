// The camera's touch control: one finger turns it around the studio's centre, two fingers move it along
// its view, and a drag that starts on the interface leaves it alone.
#include <map>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "support/GameFixture.h"

namespace {

constexpr float kDt = 0.02f;
// The button covers the screen's centre, x 440..640 and y 860..1060 of 1080 x 1920.
constexpr glm::vec2 kOnButton{540, 960};
constexpr glm::vec2 kOnScene{540, 300};

// The camera stands above and behind the centre, looking down at it.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"type": "Camera"}]},
  {"id": 2, "name": "Controls", "components": [{"type": "CameraController"}]},
  {"id": 3, "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": 4, "name": "Reset", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": "@Controls#CameraController.ResetCamera"}]}]}]})";

class CameraControl : public test::GameFixture {
protected:
    void SetUp() override {
        LoadScene(kScene);
        Step();
        camera = host->scene.Find("Camera");
        startPosition = camera->Position();
        startRotation = camera->Rotation();
    }
    void Step() { host->Frame(kDt); }
    void Down(int finger, glm::vec2 at) {
        host->input.QueueFingerDown(finger, at);
        at_[finger] = at;
    }
    void Move(int finger, glm::vec2 by) {
        at_[finger] += by;
        host->input.QueueFingerMove(finger, at_[finger]);
    }
    void Up(int finger) { host->input.QueueFingerUp(finger); }
    // Whether the camera still looks straight at the centre it turns around.
    float LooksAtCentre() const { return glm::dot(camera->Forward(), glm::normalize(-camera->Position())); }

    engine::GameObject* camera = nullptr;
    glm::vec3 startPosition{0.f};
    glm::quat startRotation{1.f, 0.f, 0.f, 0.f};

private:
    std::map<int, glm::vec2> at_;
};

void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

TEST_F(CameraControl, OneFingerTurnsTheCameraAroundTheCentreTenDegreesForTenPixels) {
    struct Case {
        const char* what;
        glm::vec2 by;
    };
    for (const Case& c : {Case{"up", {0, 10}}, Case{"right", {10, 0}}, Case{"both", {10, 10}}}) {
        camera->SetPosition(startPosition);
        camera->SetRotation(startRotation);
        Down(0, kOnScene);
        Step();
        // About the negated right axis first, then about the up axis as it is after that turn.
        const glm::quat pitch = glm::angleAxis(glm::radians(c.by.y * 1.f), -(startRotation * glm::vec3(1, 0, 0)));
        const glm::quat pitched = pitch * startRotation;
        const glm::quat yaw = glm::angleAxis(glm::radians(c.by.x * 1.f), pitched * glm::vec3(0, 1, 0));
        Move(0, c.by);
        Step();
        ExpectNear(camera->Position(), yaw * pitch * startPosition, c.what);
        ExpectNear(camera->Forward(), yaw * pitched * glm::vec3(0, 0, 1), c.what);
        ExpectNear(camera->Rotation() * glm::vec3(0, 1, 0), yaw * pitched * glm::vec3(0, 1, 0), c.what);
        EXPECT_NEAR(glm::length(camera->Position()), glm::length(startPosition), 1e-3) << c.what;
        EXPECT_NEAR(LooksAtCentre(), 1.f, 1e-4) << c.what;
        Up(0);
        Step();
    }
}

TEST_F(CameraControl, ADragThatBeginsOnTheInterfaceNeverTurnsTheCamera) {
    Down(0, kOnButton);
    Step();
    for (int i = 0; i < 10; ++i) {  // slides well off the button
        Move(0, {30, 40});
        Step();
    }
    Up(0);
    Step();
    EXPECT_EQ(camera->Position(), startPosition);
    EXPECT_EQ(camera->Rotation(), startRotation);

    Down(0, kOnScene);  // the next drag begins on the scene
    Step();
    Move(0, {0, 20});
    Step();
    EXPECT_NE(camera->Position(), startPosition);
}

TEST_F(CameraControl, SpreadingTwoFingersMovesTheCameraForwardAndPinchingBack) {
    Down(0, {400, 500});
    Down(1, {500, 500});
    Step();
    Move(1, {40, 0});  // 100 px apart, then 140
    Step();
    ExpectNear(camera->Position(), startPosition + 4.f * (startRotation * glm::vec3(0, 0, 1)), "spread");
    EXPECT_EQ(camera->Rotation(), startRotation);
    Move(0, {20, 0});
    Move(1, {-20, 0});  // back to 100 apart
    Step();
    ExpectNear(camera->Position(), startPosition, "pinched back");
}

TEST_F(CameraControl, ThreeFingersMoveNothing) {
    Down(0, kOnScene);
    Down(1, {300, 300});
    Down(2, {800, 300});
    Step();
    Move(0, {0, 30});
    Move(1, {-50, 0});
    Move(2, {50, 0});
    Step();
    EXPECT_EQ(camera->Position(), startPosition);
    EXPECT_EQ(camera->Rotation(), startRotation);
}

// The finger left after a pinch gets no new beginning: it turns the camera only if the one-finger
// touch before the pinch began off the interface.
TEST_F(CameraControl, TheFingerLeftAfterAPinchKeepsTheEarlierTouchsVerdict) {
    struct Case {
        glm::vec2 first, second;
        bool turns;
    };
    for (const Case& c : {Case{kOnScene, kOnButton, true}, Case{kOnButton, kOnScene, false}}) {
        camera->SetPosition(startPosition);
        camera->SetRotation(startRotation);
        Down(0, c.first);
        Step();
        Down(1, c.second);
        Step();
        Up(0);
        Step();
        Step();
        const glm::vec3 before = camera->Position();
        Move(1, {0, 25});
        Step();
        EXPECT_EQ(camera->Position() != before, c.turns) << "first finger on the scene: " << c.turns;
        Up(1);
        Step();
    }
}

TEST_F(CameraControl, ResetPutsTheCameraExactlyBackWhereItStarted) {
    Down(0, kOnScene);
    Step();
    Move(0, {13, -7});
    Step();
    Up(0);
    Step();
    Down(0, {400, 500});
    Down(1, {500, 500});
    Step();
    Move(1, {60, 10});
    Step();
    Up(0);
    Up(1);
    Step();
    ASSERT_NE(camera->Position(), startPosition);
    Down(0, kOnButton);  // a tap on the interface's reset button
    Step();
    Up(0);
    Step();
    EXPECT_EQ(camera->Position(), startPosition);
    EXPECT_EQ(camera->Rotation(), startRotation);
}

} // namespace
