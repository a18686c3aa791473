// Scripted gestures: what fingers they press, where and in which frames, and the errors of bad lines.
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::TouchPhase;

// Plays a script's touches into an input, frame by frame.
struct Player {
    // The text is parsed here, so a malformed script throws while the player is being built.
    explicit Player(const std::string& text) : script(InputScript::Parse(text, "taps.txt")) {}
    // The script must queue its touches before BeginFrame, which turns the queue into what the
    // game sees in this frame. The count rises first, so the first call plays frame 1, the number
    // a script line would use. Only taps on a path need a resolver.
    void Frame(const engine::ScreenPointResolver& resolve = {}) {
        script.QueueTouches(++frame, input, resolve);
        input.BeginFrame();
    }
    // Plays up to and including the given frame, and does nothing if that frame has already been
    // played.
    void RunTo(long last) {
        while (frame < last) Frame();
    }
    InputScript script;
    Input input;
    long frame = 0;
};

TEST(InputScript, ATapIsDownInItsFrameAndUpInTheNext) {
    Player p("3 tap 540 960\n");
    // Frames 1 and 2 are empty, frame 3 presses and frame 4 lifts. The lifted finger still counts
    // as a touch in frame 4 and is gone in frame 5.
    p.RunTo(2);
    EXPECT_EQ(p.input.TouchCount(), 0);
    p.Frame();
    ASSERT_EQ(p.input.TouchCount(), 1);
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(p.input.GetTouch(0).position, glm::vec2(540.f, 960.f));
    p.Frame();
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Ended);
    p.Frame();
    EXPECT_EQ(p.input.TouchCount(), 0);
}

TEST(InputScript, ADragMovesEvenlyAndLiftsAtTheEnd) {
    // Three moving frames cover 300 across and -300 down, so each moves by (100, -100). The press
    // in frame 1 and the lift in frame 5 come on top of those three, and neither moves the finger.
    Player p("1 drag 100 500 400 200 3\n");
    struct Expected {
        TouchPhase phase;
        glm::vec2 position, delta;
    };
    const Expected frames[] = {
        {TouchPhase::Began, {100.f, 500.f}, {0.f, 0.f}},
        {TouchPhase::Moved, {200.f, 400.f}, {100.f, -100.f}},
        {TouchPhase::Moved, {300.f, 300.f}, {100.f, -100.f}},
        {TouchPhase::Moved, {400.f, 200.f}, {100.f, -100.f}},
        {TouchPhase::Ended, {400.f, 200.f}, {0.f, 0.f}},
    };
    for (const auto& e : frames) {
        p.Frame();
        // Stops the test when the touch is missing, since the checks below would otherwise read a
        // touch that is not there.
        ASSERT_EQ(p.input.TouchCount(), 1) << "frame " << p.frame;
        const auto& t = p.input.GetTouch(0);
        EXPECT_EQ(t.phase, e.phase) << "frame " << p.frame;
        EXPECT_NEAR(t.position.x, e.position.x, 1e-3f);
        EXPECT_NEAR(t.position.y, e.position.y, 1e-3f);
        EXPECT_NEAR(t.deltaPosition.x, e.delta.x, 1e-3f);
        EXPECT_NEAR(t.deltaPosition.y, e.delta.y, 1e-3f);
    }
    p.Frame();
    EXPECT_EQ(p.input.TouchCount(), 0);
}

TEST(InputScript, APinchHoldsTwoFingersSymmetricAboutItsCentre) {
    // The gesture gives a centre, a first and a last distance and a number of frames. Half of 100
    // either side of 500 puts the fingers at 450 and 550; one frame later half of 140 puts them at
    // 430 and 570, so the left one has moved by -20.
    Player p("1 pinch 500 800 100 140 1\n");
    p.Frame();
    ASSERT_EQ(p.input.TouchCount(), 2);
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(p.input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(p.input.GetTouch(0).position, glm::vec2(450.f, 800.f));
    EXPECT_EQ(p.input.GetTouch(1).position, glm::vec2(550.f, 800.f));
    EXPECT_NE(p.input.GetTouch(0).fingerId, p.input.GetTouch(1).fingerId);
    p.Frame();
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(p.input.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(glm::distance(p.input.GetTouch(0).position, p.input.GetTouch(1).position), 140.f);
    EXPECT_EQ(p.input.GetTouch(0).deltaPosition, glm::vec2(-20.f, 0.f));
    p.Frame();
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(p.input.GetTouch(1).phase, TouchPhase::Ended);
}

TEST(InputScript, GesturesAtTheSameTimeTakeDifferentFingers) {
    // The drag presses in frame 1, moves in frames 2 to 5 and lifts in frame 6, so it still holds
    // finger 0 when the first tap comes. That tap has to take finger 1.
    Player p("1 drag 0 0 100 0 4\n2 tap 10 10\n7 tap 20 20\n");
    p.RunTo(2);
    ASSERT_EQ(p.input.TouchCount(), 2);
    EXPECT_EQ(p.input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(p.input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(p.input.GetTouch(1).phase, TouchPhase::Began);
    p.RunTo(7);  // the drag has ended: finger 0 is free again
    ASSERT_EQ(p.input.TouchCount(), 1);
    EXPECT_EQ(p.input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(p.input.GetTouch(0).phase, TouchPhase::Began);
}

TEST(InputScript, ATapOnAPathIsPlacedWhenItHappens) {
    Player p("2 tap @UI/Buy\n");
    glm::vec2 where{1.f, 1.f};
    // A resolver returns the screen point of a path, or nothing, with the reason written into its
    // second argument.
    auto resolve = [&](const std::string& path, std::string&) -> std::optional<glm::vec2> {
        EXPECT_EQ(path, "UI/Buy");
        return where;
    };
    // Frame 1 is played while the target is still at (1, 1). A script that looked the path up
    // early would tap there and not at (300, 400).
    p.Frame(resolve);
    where = {300.f, 400.f};  // it moved before the tap
    p.Frame(resolve);
    ASSERT_EQ(p.input.TouchCount(), 1);
    EXPECT_EQ(p.input.GetTouch(0).position, glm::vec2(300.f, 400.f));

    Player lost("# nothing\n\n4 tap @UI/Gone\n");
    lost.RunTo(3);
    try {
        lost.Frame([](const std::string&, std::string& why) -> std::optional<glm::vec2> {
            why = "no object has that path";
            return std::nullopt;
        });
        FAIL() << "a tap on nothing passed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "taps.txt, line 3: cannot tap @UI/Gone: no object has that path");
    }
}

TEST(InputScript, MalformedGesturesNameTheLine) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"5 tap 10", "expected \"FRAME tap X Y\""},
        {"5 tap ten 10", "expected a number, got \"ten\""},
        {"5 tap @", "empty path"},
        {"5 drag 0 0 10 10", "expected \"FRAME drag X1 Y1 X2 Y2 FRAMES\""},
        {"5 drag 0 0 10 10 0", "expected a frame count (1 or more), got \"0\""},
        {"5 pinch 0 0 10 20 2.5", "expected a frame count (1 or more), got \"2.5\""},
        {"5 pinch 0 0 -10 20 2", "pinch distances cannot be negative"},
        {"5 swipe 0 0", "unknown event \"swipe\""},
    };
    for (const auto& c : cases) {
        try {
            InputScript::Parse(std::string("1 key 2\n") + c.line + "\n", "taps.txt");
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the file and line.
            EXPECT_EQ(what.rfind("taps.txt, line 2: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace
