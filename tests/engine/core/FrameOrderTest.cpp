// The host's frame order and object lifecycle, which the game depends on.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "support/HostFixture.h"

namespace {

using engine::Routine;

std::vector<std::string>* gTrace = nullptr;

struct Recorder : engine::Component {
    std::string tag;
    bool spawnInUpdate = false;
    void Awake() override { gTrace->push_back("awake " + tag); }
    void Start() override {
        gTrace->push_back("start " + tag);
        StartRoutine(Steps());
        Invoke(&Recorder::Delayed, 0.0);
    }
    void Update() override {
        gTrace->push_back("update " + tag);
        if (spawnInUpdate) {
            spawnInUpdate = false;
            scene().Instantiate("Late", glm::vec3(0.f));
        }
    }
    void Delayed() { gTrace->push_back("delayed " + tag); }
    Routine Steps() {
        gTrace->push_back("routine-begin " + tag);
        co_await engine::NextFrame();
        gTrace->push_back("routine " + tag);
        co_await engine::WaitForEndOfFrame();
        gTrace->push_back("end-of-frame " + tag);
    }
};

class FrameOrder : public test::HostFixture {
protected:
    FrameOrder() { gTrace = &trace; }
    ~FrameOrder() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(FrameOrder, CreationStepsRunBeforeAnyFirstFrameAndStepsFollowTheList) {
    Object("a")->AddComponent<Recorder>()->tag = "a";
    Object("b")->AddComponent<Recorder>()->tag = "b";
    host->Awake();
    EXPECT_EQ(trace, (std::vector<std::string>{"awake a", "awake b"}));
    host->SetRenderCallback([this] { trace.push_back("render"); });

    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"start a", "routine-begin a", "start b", "routine-begin b", "update a",
                                               "update b", "delayed a", "delayed b", "render"}));
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"update a", "update b", "routine a", "routine b", "render",
                                               "end-of-frame a", "end-of-frame b"}));
}

TEST_F(FrameOrder, ObjectMadeDuringAFrameAwakesAtOnceAndStartsNextFrame) {
    host->scene.AddTemplate("Late", [](engine::Scene& s, engine::GameObject* parent) {
        auto* o = s.CreateObject("late", parent);
        o->AddComponent<Recorder>()->tag = "late";
        return o;
    });
    auto* spawner = Object("spawner")->AddComponent<Recorder>();
    spawner->tag = "s";
    spawner->spawnInUpdate = true;
    host->Awake();
    Frames(1);
    const auto awake = std::find(trace.begin(), trace.end(), "awake late");
    ASSERT_NE(awake, trace.end());
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start late"), 0);
    trace.clear();
    Frames(1);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "start late");
}

TEST_F(FrameOrder, InactiveObjectsStartOnlyOnceActivated) {
    auto* o = Object("sleeper");
    o->AddComponent<Recorder>()->tag = "z";
    o->SetActive(false);
    host->Awake();
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake z"}));
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(trace.at(1), "start z");
}

TEST_F(FrameOrder, RunTimeIdsAreNegativeAndNeverReused) {
    auto* fromFile = Object("file", nullptr, 42);
    EXPECT_EQ(fromFile->InstanceId(), 42);
    const int first = Object("x")->InstanceId();
    const int second = Object("y")->InstanceId();
    EXPECT_LT(first, 0);
    EXPECT_LT(second, 0);
    EXPECT_NE(first, second);
}

TEST_F(FrameOrder, PauseAndQuitReachActiveObjectsOnce) {
    struct Saver : engine::Component {
        int pauses = 0, resumes = 0, quits = 0;
        void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
        void OnApplicationQuit() override { quits++; }
    };
    auto* s = Object("saver")->AddComponent<Saver>();
    auto* hidden = Object("hidden");
    auto* h = hidden->AddComponent<Saver>();
    hidden->SetActive(false);
    host->Awake();
    host->Pause(true);
    host->Pause(false);
    host->Quit();
    host->Quit();
    EXPECT_EQ(s->pauses, 1);
    EXPECT_EQ(s->resumes, 1);
    EXPECT_EQ(s->quits, 1);
    EXPECT_EQ(h->quits, 0);
}

// The per-frame pass only visits components with a step of their own; the order must still be the scene's,
// however late each one started, was added or was switched on.
TEST_F(FrameOrder, PerFrameStepsFollowSceneOrderWhenStartedInAnyFrame) {
    struct Stepper : engine::Component {
        std::string tag;
        void Update() override { gTrace->push_back(tag); }
    };
    struct Inherits : Stepper {};
    struct Silent : engine::Component {};
    auto* late = Object("late");
    late->AddComponent<Stepper>()->tag = "late";
    late->SetActive(false);
    auto* middle = Object("middle");
    middle->AddComponent<Silent>();
    middle->AddComponent<Inherits>()->tag = "inherited";
    auto* off = Object("off")->AddComponent<Stepper>();
    off->tag = "off";
    off->enabled = false;
    Object("last")->AddComponent<Stepper>()->tag = "last";
    host->Awake();
    Frames(2);
    auto* silent = middle->GetComponent<Silent>();
    EXPECT_TRUE(silent->HasStarted());
    late->SetActive(true);
    middle->AddComponent<Stepper>()->tag = "added";
    Frames(1);  // the added one starts next frame
    off->enabled = true;
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "inherited", "added", "off", "last"}));
}

// A step that throws is logged with where it failed; the steps after it in the same frame still run, and
// it runs again the next frame.
TEST_F(FrameOrder, AFailingPerFrameStepIsLoggedAndTheOthersGoOn) {
    struct Stepper : engine::Component {
        std::string tag;
        bool fails = false;
        void Update() override {
            gTrace->push_back(tag);
            if (fails) throw std::runtime_error("broken " + tag);
        }
    };
    auto add = [&](const std::string& tag, bool fails) {
        auto* s = Object(tag)->AddComponent<Stepper>();
        s->tag = tag;
        s->fails = fails;
    };
    add("a", true);
    add("b", false);
    add("c", true);
    add("d", true);
    add("e", false);
    host->Awake();
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d", "e", "a", "b", "c", "d", "e"}));
    EXPECT_TRUE(log->Contains("on c failed: broken c"));
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& l) { return l.rfind("Frame step of ", 0) == 0; }),
              6);
}

// A step that leaves the pass and comes back keeps its place in scene order; switched during the pass, one
// behind the current place waits for the next frame, one ahead gets its turn this frame, as if it had
// never left; one leaving by itself does not make the next one miss its turn.
TEST_F(FrameOrder, StepsLeavingAndRejoiningThePassKeepTheirTurns) {
    struct Stepper : engine::Component {
        std::string tag;
        std::function<void()> then;
        void Update() override {
            gTrace->push_back(tag);
            if (then) std::exchange(then, nullptr)();
        }
    };
    std::vector<Stepper*> s;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        s.push_back(Object(tag)->AddComponent<Stepper>());
        s.back()->tag = tag;
    }
    s[4]->SetStepping(false);  // before its first frame: it starts, but sits out
    host->Awake();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(s[4]->HasStarted());

    s[1]->then = [&] { s[1]->SetStepping(false); };  // leaves during its own turn: c still runs
    s[2]->then = [&] {
        s[4]->SetStepping(true);   // ahead: runs this frame
        s[0]->SetStepping(false);  // behind: had its turn
    };
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    s[3]->then = [&] { s[1]->SetStepping(true); };  // behind: from the next frame
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"c", "d", "e"}));
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "c", "d", "e"}));
}

// A step whose own object is switched off leaves the pass and comes back at its place when the object is
// switched on: each frame the steps run exactly as if every switched-off one had been looked at and skipped.
TEST_F(FrameOrder, StepsOfObjectsSwitchedOffAndOnKeepTheirTurns) {
    struct Stepper : engine::Component {
        std::string tag;
        bool hideInStart = false;
        std::function<void()> then;
        void Start() override {
            if (hideInStart) gameObject()->SetActive(false);
        }
        void Update() override {
            gTrace->push_back(tag);
            if (then) std::exchange(then, nullptr)();
        }
    };
    auto* holder = Object("holder");
    std::vector<Stepper*> s;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        s.push_back(Object(tag, std::string(tag) == "d" ? holder : nullptr)->AddComponent<Stepper>());
        s.back()->tag = tag;
    }
    s[4]->hideInStart = true;  // hidden by its own first frame: it starts, but sits out
    auto object = [&](int k) { return s[static_cast<std::size_t>(k)]->gameObject(); };
    host->Awake();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "d"}));

    s[1]->then = [&] {
        object(1)->SetActive(false);  // switched off and on in its own turn: runs once, and c still runs
        object(1)->SetActive(true);
    };
    s[2]->then = [&] {
        object(4)->SetActive(true);   // ahead: runs this frame
        object(0)->SetActive(false);  // behind: had its turn
        holder->SetActive(false);     // d's parent: d is skipped, though its own object is on
    };
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c", "e"}));

    s[3]->then = [&] { object(0)->SetActive(true); };
    s[4]->then = [&] {
        object(0)->SetActive(true);  // behind: from the next frame
        holder->SetActive(true);
        object(3)->SetActive(false);  // off under a parent switched on: still skipped
    };
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b", "c", "e"}));
    object(3)->SetActive(true);
    s[2]->enabled = false;  // a switch of its own, not its object's
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "d", "e"}));
}

// Whether an object is active is remembered between questions; every change below must be seen at once.
TEST_F(FrameOrder, ActivityFollowsEveryChangeOfFlagsAndParents) {
    auto* root = Object("root");
    auto* child = Object("child", root);
    auto* grandchild = Object("grandchild", child);
    auto* other = Object("other");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool child, grandchild;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, true, true},
        {"root off", [&] { root->SetActive(false); }, false, false},
        {"child moved to an active root", [&] { child->SetParent(other); }, true, true},
        {"new parent off", [&] { other->SetActive(false); }, false, false},
        {"grandchild to the top", [&] { grandchild->SetParent(nullptr); }, false, true},
        {"grandchild under the off root", [&] { grandchild->SetParent(root); }, false, false},
        {"root back on", [&] { root->SetActive(true); }, false, true},
        {"child itself off, parent on", [&] { child->SetActive(false); other->SetActive(true); }, false, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(child->ActiveInHierarchy(), step.child) << step.what;
        EXPECT_EQ(grandchild->ActiveInHierarchy(), step.grandchild) << step.what;
    }
}

TEST(EventTest, CallbacksMayUnsubscribeWhileRaised) {
    engine::Event ev;
    int a = 0, b = 0;
    engine::Event::Token ta = 0;
    ta = ev.Subscribe([&] { a++; ev.Unsubscribe(ta); });
    ev.Subscribe([&] { b++; });
    ev.Raise();
    ev.Raise();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
