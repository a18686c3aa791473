// Touches as the game sees them: phases, positions and deltas from the front end's finger events.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

TEST(TouchInput, AFingerGoesThroughItsPhasesWithDeltasSinceTheLastFrame) {
    // Finger events wait in the queue until BeginFrame, and what GetTouch tells holds for that
    // frame.
    Input input;
    input.QueueFingerDown(3, {100.f, 200.f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0.f));

    input.BeginFrame();  // held still
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.QueueFingerMove(3, {110.f, 190.f});
    // Both moves fall in one frame: the last position wins, and the delta runs from where the last
    // frame left the finger, 130 - 100 = 30 and 180 - 200 = -20, not from the move in between.
    input.QueueFingerMove(3, {130.f, 180.f});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(130.f, 180.f));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(30.f, -20.f));

    input.QueueFingerMove(3, {130.f, 180.f});  // a move to where it already is
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    // The lift brings its own position, so the ending frame can still carry a delta: 140 - 130 =
    // 10.
    input.QueueFingerUp(3, {140.f, 180.f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(140.f, 180.f));
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(10.f, 0.f));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.GetTouch(0).fingerId, -1);  // out of range: a harmless cancelled touch
}

TEST(TouchInput, AQuickTapWithinOneFrameStillBeginsAndEnds) {
    Input input;
    input.QueueFingerDown(0, {5.f, 5.f});
    input.QueueFingerUp(0);
    // The three events take three frames to come out: the first press, its lift, then the second
    // press. Folding them into one frame would lose a tap. The lift gives no position, so it ends
    // where the finger went down.
    input.QueueFingerDown(0, {50.f, 50.f});  // the same finger again, before the game saw anything
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(5.f, 5.f));
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(50.f, 50.f));
}

TEST(TouchInput, TheFingerLeftAfterOneLiftsKeepsGoingWithoutANewBegin) {
    Input input;
    input.QueueFingerDown(0, {10.f, 10.f});
    input.QueueFingerDown(1, {90.f, 10.f});
    input.BeginFrame();
    // A cancelled finger is still listed for one frame, like a lifted one, so the count stays 2
    // until the next BeginFrame.
    input.QueueFingerCancel(0);
    input.QueueFingerMove(1, {95.f, 10.f});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    // Finger 1 has moved from index 1 to index 0. An index holds for one frame only; to follow a
    // finger, go by its fingerId.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.FindTouch(0), nullptr);
}

TEST(TouchInput, StrayMovesAndUpsOfFingersThatAreNotDownAreIgnored) {
    Input input;
    input.QueueFingerMove(4, {1.f, 1.f});
    // Neither event may create a touch, not even one that ends at once.
    input.QueueFingerUp(4);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
    // No size was set before, so these are the starting values, and a size of zero leaves them as
    // they were.
    input.SetScreenSize(0, 0);  // a minimised window
    EXPECT_EQ(input.ScreenWidth(), 1080);
    EXPECT_EQ(input.ScreenHeight(), 1920);
}

} // namespace
