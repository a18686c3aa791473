// Tweens driven by the host's frames: values, loops, killing, and targets that go away.
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/ui/RectTransform.h"
#include "support/HostFixture.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::LoopType;

// Wakes the host before the test body runs. A test that calls MakeHost again has to wake the new
// host itself.
class Tweening : public test::HostFixture {
protected:
    Tweening() { host->Awake(); }
    // Looked up through host on each call, so it follows a host that was replaced during the test.
    engine::Tweens& tweens() { return host->tweens; }
    float X(GameObject* o) const { return o->transform.localPosition.x; }
};

TEST_F(Tweening, DefaultCurveIsEaseOutQuadAndTheEndIsExact) {
    GameObject* o = Object("box");
    int completed = 0;
    engine::Tween t = tweens().Scale(o, glm::vec3(3.f), 1.f).OnComplete([&] { ++completed; });
    Seconds(0.5);
    // Halfway in time OutQuad is at 0.75, so the scale going from 1 to 3 stands at 2.5.
    EXPECT_NEAR(o->transform.localScale.x, 1.f + 2.f * 0.75f, 1e-3f);
    Seconds(0.6);
    // Compared without tolerance: the last step has to land on the target itself, not on an
    // interpolated value close to it.
    EXPECT_EQ(o->transform.localScale, glm::vec3(3.f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens().Count(), 0u);
    // Kill(true) would complete a live tween and raise the count to 2.
    t.SetEase(Ease::Linear).Kill(true);  // a spent handle does nothing
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweening, RotationEndsExactlyAtItsTarget) {
    GameObject* o = Object("door");
    const glm::quat target = glm::quat(glm::radians(glm::vec3(0.f, 90.f, 0.f)));
    // OutBack swings past the target before it settles, yet the end must still equal the target
    // exactly. This call takes Euler angles in degrees, while Rotate below takes a quaternion.
    tweens().LocalRotate(o, glm::vec3(0.f, 90.f, 0.f), 0.5f).SetEase(Ease::OutBack);
    GameObject* p = Object("sign");
    const glm::quat turned = glm::angleAxis(glm::radians(170.f), glm::vec3(0.f, 1.f, 0.f));
    tweens().Rotate(p, turned, 1.f).SetEase(Ease::Linear);
    Seconds(0.5);
    // Halfway along the shortest arc.
    EXPECT_NEAR(glm::degrees(glm::angle(p->transform.localRotation)), 85.f, 0.1f);
    Seconds(0.6);
    EXPECT_EQ(o->transform.localRotation, target);
    EXPECT_EQ(p->transform.localRotation, turned);
}

// Negative loops repeat without end; x is the position expected once seconds have gone by.
struct LoopCase {
    int loops;
    LoopType type;
    double seconds;
    float x;
};

TEST_F(Tweening, LoopsRestartOrGoBackAndForth) {
    // x from 0 to 1 in one second, linear; sampled between loop ends.
    const LoopCase cases[] = {
        {-1, LoopType::Yoyo, 0.25, 0.25f},  {-1, LoopType::Yoyo, 1.25, 0.75f},   {-1, LoopType::Yoyo, 2.25, 0.25f},
        {-1, LoopType::Yoyo, 101.75, 0.25f}, {-1, LoopType::Restart, 1.25, 0.25f}, {2, LoopType::Restart, 1.5, 0.5f},
        {2, LoopType::Yoyo, 3.0, 0.f},       {3, LoopType::Yoyo, 3.5, 1.f},        {2, LoopType::Restart, 3.0, 1.f},
    };
    for (const auto& c : cases) {
        // A new host for each case, so no endless tween from the case before is still running.
        MakeHost();
        host->Awake();
        GameObject* o = Object("arrow");
        auto t = tweens().LocalMove(o, glm::vec3(1.f, 0.f, 0.f), 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Seconds(c.seconds);
        const bool endless = c.loops < 0;
        EXPECT_NEAR(X(o), c.x, 1e-3f) << c.loops << " loops, " << c.seconds << " s";
        // A loop lasts one second, so a finite tween is active only while fewer seconds than loops
        // have passed.
        EXPECT_EQ(t.IsActive(), endless || c.seconds < c.loops) << c.loops << " loops, " << c.seconds << " s";
    }
}

TEST_F(Tweening, KillByTargetStopsOnlyThatTargetsTweens) {
    GameObject* a = Object("a");
    GameObject* b = Object("b");
    bool aDone = false;
    tweens().LocalMove(a, glm::vec3(1.f, 0.f, 0.f), 1.f).OnComplete([&] { aDone = true; });
    tweens().Scale(a, 2.f, 1.f);
    tweens().LocalMove(b, glm::vec3(1.f, 0.f, 0.f), 1.f);
    Seconds(0.25);
    const float stoppedAt = X(a);
    // Counts the move and the scale. Without the completion flag the callback stays silent and the
    // object stays where it was.
    EXPECT_EQ(tweens().Kill(a), 2);
    Seconds(0.25);
    EXPECT_EQ(X(a), stoppedAt);
    EXPECT_FALSE(aDone);
    EXPECT_GT(X(b), stoppedAt);
    EXPECT_FALSE(tweens().IsTweening(a));
    EXPECT_TRUE(tweens().IsTweening(b));
}

TEST_F(Tweening, KillWithCompletionJumpsToTheEndAndCallsBack) {
    GameObject* o = Object("a");
    int done = 0;
    tweens().LocalMove(o, glm::vec3(4.f, 0.f, 0.f), 1.f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++done; });
    Frames(1);
    // Still in the first leg after one frame, so the kill has to work out where the remaining legs
    // would end. It counts one tween, however many loops were left.
    EXPECT_EQ(tweens().Kill(o, true), 1);
    EXPECT_EQ(X(o), 4.f);  // three legs end at the target
    EXPECT_EQ(done, 1);
    // Nothing is left to kill, so the callback does not run a second time.
    tweens().Kill(o, true);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweening, DeactivatedTargetIsNeverTouchedAgain) {
    GameObject* o = Object("person");
    GameObject* panel = Object("panel");
    bool done = false;
    glm::vec4 tint(1.f);
    int colourWrites = 0;
    tweens().LocalMove(o, glm::vec3(1.f, 0.f, 0.f), 1.f).OnComplete([&] { done = true; });
    // This tween writes to a plain variable, which cannot be deactivated; SetLink ties it to the
    // panel instead.
    tweens()
        .Color(&tint, glm::vec4(1.f, 1.f, 1.f, 1.f), glm::vec4(0.f), 1.f, [&](const glm::vec4& c) {
            tint = c;
            ++colourWrites;
        })
        .SetLink(panel);
    Seconds(0.25);
    o->SetActive(false);
    panel->SetActive(false);
    const float x = X(o);
    const int writes = colourWrites;
    // The tween only covers 0 to 1, so a single late write would be seen against 7.
    o->transform.localPosition.x = 7.f;  // the game puts it somewhere else while it is away
    Seconds(0.5);
    // Coming back must not revive the tweens: going inactive drops them for good rather than
    // pausing them.
    o->SetActive(true);
    panel->SetActive(true);
    Seconds(1.0);
    EXPECT_EQ(X(o), 7.f);
    EXPECT_NE(x, 7.f);
    EXPECT_EQ(colourWrites, writes);
    EXPECT_FALSE(done);
    EXPECT_EQ(tweens().Count(), 0u);
}

TEST_F(Tweening, StartValueIsReadWhenTheTweenFirstRuns) {
    GameObject* o = Object("a");
    tweens().LocalMove(o, glm::vec3(10.f, 0.f, 0.f), 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25);
    EXPECT_EQ(X(o), 0.f);
    o->transform.localPosition.x = 5.f;
    // One second in all, less the 0.5 delay, leaves half the run: from 5 to 10 that is 7.5. A
    // start read when the tween was made would give 5.
    Seconds(0.75);  // half-way from where it stood when the delay ran out
    EXPECT_NEAR(X(o), 7.5f, 1e-3f);
}

TEST_F(Tweening, GenericColourAndAnchoredPositionTweens) {
    glm::vec4 colour(1.f, 0.f, 0.f, 1.f);
    glm::vec2 anchored(0.f);
    glm::vec4 viaSetter(0.f);
    tweens().Color(&colour, glm::vec4(0.f, 0.f, 1.f, 0.f), 1.f).SetEase(Ease::Linear);
    tweens().AnchorPos(&anchored, glm::vec2(100.f, -50.f), 1.f).SetEase(Ease::Linear);
    // The pointer names the target, while the getter supplies the start. From 1 to 0 at OutQuad's
    // 0.75 leaves 0.25; starting from the variable's own 0 would leave it at 0.
    tweens().Color(&viaSetter, [&] { return glm::vec4(1.f); }, [&](const glm::vec4& c) { viaSetter = c; },
                   glm::vec4(0.f), 1.f);
    Seconds(0.5);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    EXPECT_NEAR(anchored.x, 50.f, 1e-2f);
    EXPECT_NEAR(anchored.y, -25.f, 1e-2f);
    EXPECT_NEAR(viaSetter.g, 0.25f, 1e-3f);  // from the getter's 1, eased out
    // Stops the colour tween by the address of its variable; the anchored tween runs on to its
    // end.
    tweens().Kill(&colour);
    Seconds(1.0);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
    EXPECT_EQ(anchored, glm::vec2(100.f, -50.f));
}

TEST_F(Tweening, ASlideMovesOneAxisAndTheLastSlideWins) {
    GameObject* panel = Object("panel");
    auto& rect = *panel->AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {10.f, -100.f};
    // Axis 1 is y. Only that component is written, which is why the x set below survives.
    tweens().Slide(&rect, 1, 0.f, 1.f).SetEase(Ease::Linear);
    Seconds(0.5);
    rect.anchoredPosition.x = 20.f;  // a layout moving it sideways meanwhile keeps its say
    // Had the first slide lived on, it would have ended after this one and left y at 0.
    tweens().Slide(&rect, 1, -100.f, 0.25f).SetEase(Ease::Linear);
    Seconds(1.0);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(20.f, -100.f)) << "the slide back replaced the one under way";
    EXPECT_FALSE(tweens().Slide(&rect, 2, 0.f, 1.f).IsActive()) << "no third axis";
}

TEST_F(Tweening, StepsInCreationOrderAndTweensMadeInTheStepWaitAFrame) {
    std::vector<std::string> writes;
    // Lies outside the tweened range, so it stays only as long as nothing has written to it.
    float late = -1.f;
    tweens().Value(nullptr, 0.f, 1.f, 1.f, [&](float) { writes.push_back("first"); });
    tweens()
        .Value(nullptr, 0.f, 1.f, 0.f, [&](float) { writes.push_back("second"); })
        .OnComplete([&] {
            tweens().Value(&late, 0.f, 1.f, 1.f, [&](float v) { late = v; }).SetEase(Ease::Linear);
        });
    tweens().Value(nullptr, 0.f, 1.f, 1.f, [&](float) { writes.push_back("third"); });
    Frames(1);
    EXPECT_EQ(writes, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(late, -1.f);  // made during the step
    Frames(1);
    EXPECT_NEAR(late, test::kStep, 1e-6f);  // one frame's worth, not two
}

TEST_F(Tweening, RealTimeTweensIgnoreTheTimeScale) {
    GameObject* scaled = Object("scaled");
    GameObject* real = Object("real");
    tweens().LocalMove(scaled, glm::vec3(1.f, 0.f, 0.f), 1.f);
    tweens().LocalMove(real, glm::vec3(1.f, 0.f, 0.f), 1.f).SetUnscaled();
    // Scale 0 stops game time altogether: the scaled tween must not leave its start, while the
    // unscaled one passes its one second.
    host->time.timeScale = 0.f;  // the game is paused behind a menu
    Seconds(1.1);
    EXPECT_EQ(X(scaled), 0.f);
    EXPECT_EQ(X(real), 1.f);
}

TEST_F(Tweening, BadInputNeverCrashes) {
    GameObject* o = Object("a");
    // A refused tween still returns a handle that can be chained; the calls on it do nothing.
    EXPECT_FALSE(tweens().Move(nullptr, glm::vec3(1.f), 1.f).SetLoops(-1, LoopType::Yoyo).IsActive());
    EXPECT_FALSE(tweens().Color(static_cast<glm::vec4*>(nullptr), glm::vec4(0.f), 1.f).IsActive());
    EXPECT_FALSE(tweens().Value(nullptr, 0.f, 1.f, 1.f, nullptr).IsActive());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    tweens().LocalMove(o, glm::vec3(2.f, 0.f, 0.f), nan).SetDelay(nan).SetLoops(-5).SetEase(static_cast<Ease>(-3));
    // Made before the scale below, so the scale reaching 2 also shows that a throwing setter does
    // not end the step for the tweens after it.
    tweens().Value(nullptr, 0.f, 1.f, 1.f, [](float) { throw std::runtime_error("broken setter"); });
    tweens().Scale(o, 2.f, 0.f).OnComplete([] { throw std::runtime_error("broken callback"); });
    Frames(2);
    // A duration that makes no sense ends at once at the target; the throwers are dropped and logged.
    EXPECT_EQ(X(o), 2.f);
    EXPECT_EQ(o->transform.localScale, glm::vec3(2.f));
    EXPECT_EQ(tweens().Count(), 0u);  // endless loops of no length end too
    EXPECT_TRUE(log->Contains("broken setter"));
    EXPECT_TRUE(log->Contains("broken callback"));
}

} // namespace
