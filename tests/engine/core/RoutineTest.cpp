// Routines: every kind of wait, starting, and ending with their object.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "support/HostFixture.h"

namespace {

using engine::Routine;

// A component whose routine and frame step are handed in by the test. Routines report back through
// its fields, which the test reads between frames.
struct Runner : engine::Component {
    int steps = 0;
    // Stays -1 when the routine never resumes, so a wait that never ends cannot pass for one that
    // ended in some frame.
    long resumedAt = -1;
    bool flag = false;
    // The captures of a coroutine lambda live in the closure, not in the coroutine's own frame.
    // Keeping the closure here keeps them alive across waits; replacing body while its routine
    // still runs would leave that routine with dead captures.
    std::function<Routine(Runner&)> body;
    std::function<void(Runner&)> onUpdate;
    // Each call makes a new routine from the same body, so one runner can have several going at
    // once.
    void Go() { StartRoutine(body(*this)); }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

class Routines : public test::HostFixture {
protected:
    Runner* MakeRunner(std::function<Routine(Runner&)> body) {
        auto* r = Object("runner")->AddComponent<Runner>();
        r->body = std::move(body);
        host->Awake();
        return r;
    }
    long Frame() const { return host->time.frameCount; }
};

TEST_F(Routines, StartingRunsAtOnceUpToTheFirstWait) {
    auto* r = MakeRunner([](Runner& self) -> Routine {
        self.steps = 1;
        co_await engine::NextFrame();
        self.steps = 2;
    });
    // No frame is run between Go and the first check, so steps can only be 1 if the body ran
    // inside Go itself.
    r->Go();
    EXPECT_EQ(r->steps, 1);
    Frames(1);
    EXPECT_EQ(r->steps, 2);
}

// One kind of wait and the frame it must end in. The wait is held as a function, so the awaitable
// is made inside the routine at the moment it begins to wait.
struct WaitCase {
    const char* name;
    float timeScale;
    std::function<engine::detail::WaitAwaitable()> wait;
    long expectedFrame;  // frame in which the routine resumes, started before frame 1
};

class EveryWait : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EveryWait, ResumesInTheRightFrame) {
    const WaitCase& c = GetParam();
    host->time.timeScale = c.timeScale;
    auto* r = MakeRunner([&c](Runner& self) -> Routine {
        co_await c.wait();
        self.resumedAt = self.time().frameCount;
    });
    r->Go();
    // Runs well past the longest expected wait of 120 frames, so a late resume shows up as its
    // wrong frame number and not merely as -1.
    Frames(200);
    EXPECT_EQ(r->resumedAt, c.expectedFrame) << c.name;
}

// 1 s of scaled time is 60 frames at 1/60 s; at half speed it takes 120; real time ignores the scale.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryWait,
    ::testing::Values(WaitCase{"scaled", 1.f, [] { return engine::WaitForSeconds(1.0); }, 60},
                      WaitCase{"scaled at half speed", 0.5f, [] { return engine::WaitForSeconds(1.0); }, 120},
                      WaitCase{"real at half speed", 0.5f, [] { return engine::WaitForSecondsRealtime(1.0); }, 60},
                      WaitCase{"zero seconds waits a frame", 1.f, [] { return engine::WaitForSeconds(0.0); }, 1},
                      WaitCase{"next frame", 1.f, [] { return engine::NextFrame(); }, 1},
                      WaitCase{"end of frame", 1.f, [] { return engine::WaitForEndOfFrame(); }, 1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "scaled at half speed"
        // becomes "scaled_at_half_speed". The names must stay distinct after this change too.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Routines, EndOfFrameResumesAfterDrawingInTheSameFrame) {
    bool drawn = false, resumedAfterDraw = false;
    host->SetRenderCallback([&] { drawn = true; });
    auto* r = MakeRunner([&](Runner& self) -> Routine {
        co_await engine::NextFrame();
        // Clearing the flag here makes only a draw later in this frame count. It also pins down
        // that NextFrame resumes before drawing: were it after, no draw would follow and drawn
        // would still be false at the end of the frame.
        drawn = false;
        co_await engine::WaitForEndOfFrame();
        resumedAfterDraw = drawn;
        self.resumedAt = self.time().frameCount;
    });
    r->Go();
    Frames(1);
    EXPECT_TRUE(resumedAfterDraw);
    EXPECT_EQ(r->resumedAt, 1);
}

TEST_F(Routines, PredicateIsTestedOncePerFrameFromTheNextFrame) {
    int tests = 0;
    auto* r = MakeRunner([&](Runner& self) -> Routine {
        co_await engine::WaitUntil([&] {
            ++tests;
            return self.flag;
        });
        self.resumedAt = self.time().frameCount;
    });
    r->Go();
    // Starting the wait asks nothing. Frames 1 to 5 then ask once each and get false; the flag is
    // set between frames, so frame 6 is the first that can see it.
    EXPECT_EQ(tests, 0);
    Frames(5);
    EXPECT_EQ(tests, 5);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->resumedAt, 6);
}

TEST_F(Routines, EndsWhenItsObjectBecomesInactiveAndStaysEnded) {
    auto* r = MakeRunner([](Runner& self) -> Routine {
        // The loop has no end of its own, so only the owner's deactivation can stop the count at
        // 3.
        for (;;) {
            co_await engine::NextFrame();
            ++self.steps;
        }
    });
    r->Go();
    Frames(3);
    EXPECT_EQ(r->steps, 3);
    r->gameObject()->SetActive(false);
    Frames(3);
    r->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(r->steps, 3);
    // The step count alone could not tell an ended routine from one that is still waiting; an
    // empty list shows that it is gone.
    EXPECT_EQ(host->routines.Count(), 0u);
}

TEST_F(Routines, EndsWhenAParentBecomesInactive) {
    auto* r = MakeRunner([](Runner& self) -> Routine {
        for (;;) {
            co_await engine::NextFrame();
            ++self.steps;
        }
    });
    auto* parent = Object("parent");
    // The runner's own active switch is never touched here: only its parent is turned off, and the
    // routine must end all the same.
    r->gameObject()->SetParent(parent);
    r->Go();
    Frames(2);
    parent->SetActive(false);
    Frames(2);
    EXPECT_EQ(r->steps, 2);
}

TEST_F(Routines, DeactivatingItsOwnObjectRunsOnToTheNextWait) {
    auto* r = MakeRunner([](Runner& self) -> Routine {
        self.gameObject()->SetActive(false);
        self.steps = 1;  // still runs: the routine ends at its next wait
        co_await engine::NextFrame();
        self.steps = 2;
    });
    // The first part runs inside Go, while the object is being switched off. Two frames later
    // steps is still 1, so the part after the wait was never reached.
    r->Go();
    Frames(2);
    EXPECT_EQ(r->steps, 1);
}

TEST_F(Routines, InactiveObjectCannotStartOne) {
    auto* r = MakeRunner([](Runner& self) -> Routine {
        self.steps = 1;
        co_return;
    });
    r->gameObject()->SetActive(false);
    // Go calls body before StartRoutine gets to see the owner, so steps staying 0 also shows that
    // making a routine runs none of its code.
    r->Go();
    EXPECT_EQ(r->steps, 0);
}

TEST_F(Routines, AnErrorEndsOnlyThatRoutine) {
    auto* r = MakeRunner([](Runner&) -> Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    });
    r->Go();
    // The throw comes in frame 1 and must not leave Frames. The second frame shows that the host
    // carries on with the failed routine gone.
    Frames(2);
    EXPECT_TRUE(log->Contains("boom"));
    EXPECT_EQ(host->routines.Count(), 0u);
}

TEST_F(Routines, DelayedCallsFireOnScaledTimeAndCanBeCancelled) {
    struct Caller : engine::Component {
        int fired = 0, repeated = 0;
        void Fire() { ++fired; }
        void Repeat() { ++repeated; }
    };
    auto* c = Object("caller")->AddComponent<Caller>();
    host->Awake();
    c->Invoke(&Caller::Fire, 2.0);
    c->InvokeRepeating(&Caller::Repeat, 0.5, 0.5);
    EXPECT_TRUE(c->IsInvoking(&Caller::Fire));
    // The checks stand 0.1 s either side of the 2 s mark, so rounding in the frame times cannot
    // decide them. By 2.1 s the repeating call has come at 0.5, 1.0, 1.5 and 2.0, which makes
    // four; the next would be at 2.5.
    Seconds(1.9);
    EXPECT_EQ(c->fired, 0);
    Seconds(0.2);
    EXPECT_EQ(c->fired, 1);
    EXPECT_FALSE(c->IsInvoking(&Caller::Fire));
    EXPECT_EQ(c->repeated, 4);
    c->CancelInvoke(&Caller::Repeat);
    Seconds(2);
    EXPECT_EQ(c->repeated, 4);
}

// Each frame only the routines whose wait may be over are looked at; every routine must still resume in
// the same frame and order as when each one is looked at in turn: timed waits of both clocks, every-frame
// waits, owners switched off, and objects moved quietly under an inactive parent, between frames and by a
// routine; a dozen routines, and a crowd whose many timed waits fall due together; a wait of no number of
// seconds, which is never over, holds up no other.
TEST_F(Routines, ResumeInTheSameFramesAndOrderAsWhenEveryOneIsLookedAt) {
    // Plays one fixed scenario and returns its full record. With everyOne set it is the reference,
    // where each routine is looked at in turn; otherwise the host picks those that may be due. The
    // two records must match entry by entry.
    auto run = [this](int count, bool everyOne) {
        MakeHost();
        if (everyOne) host->routines.FollowQuietDeactivations(nullptr);
        // The bodies refer to log and runners, which are locals of this call, so no frame of this
        // host may run once it has returned.
        std::vector<std::pair<long, int>> log;
        std::vector<Runner*> runners;
        auto* hidden = Object("hidden");
        hidden->SetActive(false);
        for (int i = 0; i < count; ++i) {
            auto* r = Object("runner")->AddComponent<Runner>();
            r->body = [&log, &runners, hidden, i, count](Runner& self) -> Routine {
                for (int n = 0;; ++n) {
                    // One entry at the start and after each wait, so the record holds both the
                    // frame of a resume and its order among the others.
                    log.emplace_back(self.time().frameCount, i);
                    // Moves a neighbour away from inside a routine, while the host is in the
                    // middle of resuming. Runner 11 must exist for this, so the count cannot go
                    // below 12.
                    if (i == 11 && n == 30) runners[7]->gameObject()->SetParent(hidden);
                    if (i == 9 && n == 3) co_await engine::WaitForSeconds(std::nan(""));
                    // Each routine steps through the five kinds in turn, each runner one kind
                    // ahead of the one before it. Runner 2 begins with NextFrame, then WaitUntil,
                    // end of frame, scaled seconds and real seconds.
                    switch ((i + n) % 5) {
                    // The crowd's waits come in dozens of lengths, begun together shortest last.
                    case 0: {
                        // With 150 runners, runner 5 first waits 0.05 * 1 + 0.001 * (145 % 40) =
                        // 0.075 s; with 12 it waits 0.05 s.
                        const double crowd = count > 12 ? 0.001 * ((count - i) % 40) : 0.0;
                        co_await engine::WaitForSeconds(0.05 * (i % 4) + crowd);
                        break;
                    }
                    case 1: co_await engine::WaitForSecondsRealtime(0.1 * (i % 3)); break;
                    case 2: co_await engine::NextFrame(); break;
                    case 3: co_await engine::WaitUntil([&self] { return self.time().frameCount % 7 == 0; }); break;
                    default: co_await engine::WaitForEndOfFrame(); break;
                    }
                }
            };
            runners.push_back(r);
        }
        // Started in a frame step, waiting no time: due at once, but not before the next frame.
        runners[0]->onUpdate = [](Runner& self) {
            // The extra routines share runner 0's body and index. Their first wait is 0 s among
            // the dozen; in the crowd it is 0.001 * 30 = 0.03 s.
            if (self.time().frameCount % 40 == 0) self.Go();
        };
        host->Awake();
        for (auto* r : runners) r->Go();
        for (int frame = 0; frame < 240; ++frame) {
            // The loop counts from 0 and these changes come before the host's frame, so they fall
            // between frames. Runner 3 loses its routine here and needs the new Go at 120 to take
            // part again.
            if (frame == 50) runners[3]->gameObject()->SetActive(false);
            if (frame == 80) runners[5]->gameObject()->SetParent(hidden);
            if (frame == 120) {
                runners[3]->gameObject()->SetActive(true);
                runners[3]->Go();
            }
            // At full speed both clocks agree; halving the scale from frame 100 makes scaled and
            // real waits fall due at different times.
            host->time.timeScale = frame < 100 ? 1.f : 0.5f;
            host->Frame(test::kStep);
            // The number of live routines is stored as a negative, so it cannot be mistaken for a
            // runner's index: 12 routines give -13 and none gives -1.
            log.emplace_back(frame, -1 - static_cast<int>(host->routines.Count()));
        }
        return log;
    };
    for (const int count : {12, 150}) {
        const auto listed = run(count, false), everyOne = run(count, true);
        EXPECT_EQ(listed, everyOne) << count << " routines";
        // Two nearly empty records would also be equal. The counts alone give 240 entries, so more
        // than 760 must be starts or resumes.
        EXPECT_GT(listed.size(), 1000u);
    }
}

TEST(RandomTest, RangesFollowTheHostRules) {
    engine::Random a(3), b(3);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);  // the maximum is excluded
        sawMin |= v == 0;
        // Unlike the whole-number range, the float range may return its maximum.
        const float f = a.Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 3.f);
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0001f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(a.Range(4, 4), 4);
    // Neither b nor c has been drawn from yet, so they start level; the thousands of draws from a
    // must not have moved b.
    engine::Random c(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b.Range(0, 1000), c.Range(0, 1000));  // a seed replays the same run
}

} // namespace
