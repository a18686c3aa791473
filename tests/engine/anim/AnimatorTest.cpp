// The animation controller: what was played, when, and its boolean parameters.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "support/HostFixture.h"

namespace {

using engine::Animator;
using States = std::vector<std::string>;

// Drives one animator through the test host and checks what it remembers: the current state, when
// that state began, the states played so far and the named boolean flags. Each test builds its
// figure before calling host->Awake(), so the default state is already set when the component
// wakes. After that, Play changes the state and SetBool or SetBoolAt changes the flags, and the
// tests read both back through the getters.
class Animating : public test::HostFixture {
protected:
    Animator* Figure(const std::string& defaultState = "Idle") {
        auto* a = Object("figure")->AddComponent<Animator>();
        a->defaultState = defaultState;
        return a;
    }
};

TEST_F(Animating, StartsInTheDefaultStateWithoutPlayingIt) {
    Animator* a = Figure("Sit");
    host->Awake();
    EXPECT_EQ(a->CurrentState(), "Sit");
    EXPECT_TRUE(a->History().empty());
}

TEST_F(Animating, PlayRecordsEveryStateWithItsScaledStartTime) {
    Animator* a = Figure();
    host->Awake();
    host->time.timeScale = 3.f;
    Frames(10);
    a->Play("Walk");
    EXPECT_EQ(a->CurrentState(), "Walk");
    EXPECT_DOUBLE_EQ(a->StateStartTime(), host->time.time);
    EXPECT_NEAR(a->StateStartTime(), 0.5, 1e-5);  // scaled: 10 frames of 1/60 at three times speed

    Frames(5);
    a->Play("Walk");  // again: recorded, and the state starts over
    EXPECT_DOUBLE_EQ(a->StateStartTime(), host->time.time);
    // Four Play calls have been made by the check below, but the history must hold three entries:
    // the empty name adds none.
    a->Play("");  // not a state
    a->Play("Work");
    EXPECT_EQ(a->History(), (States{"Walk", "Walk", "Work"}));
    EXPECT_EQ(a->CurrentState(), "Work");
}

TEST_F(Animating, HistoryKeepsOnlyTheLatestStatesInOrder) {
    Animator* a = Figure();
    host->Awake();
    for (int i = 0; i < 1000; ++i) a->Play("S" + std::to_string(i));
    // The oldest states fall out first: of S0 to S999 the last 64 stay, and 1000 - 64 = 936 is the
    // oldest one left.
    ASSERT_EQ(a->History().size(), 64u);
    EXPECT_EQ(a->History().front(), "S936");
    EXPECT_EQ(a->History().back(), "S999");
}

TEST_F(Animating, BoolsAreFalseUntilSet) {
    Animator* a = Figure();
    host->Awake();
    EXPECT_FALSE(a->GetBool("Sit"));
    a->SetBool("Sit", true);
    a->SetBool("Run", false);
    EXPECT_TRUE(a->GetBool("Sit"));
    EXPECT_FALSE(a->GetBool("Run"));
    a->SetBool("Sit", false);
    EXPECT_FALSE(a->GetBool("Sit"));
}

// A figure setting its flag by slot every frame must keep hitting that flag as others are added.
TEST_F(Animating, ABoolsSlotStaysWithItsNameAsOthersArrive) {
    Animator* a = Figure();
    host->Awake();
    const std::size_t sit = a->SetBool("Sit", false);
    const std::size_t run = a->SetBool("Run", true);
    a->SetBool("Lie", false);
    EXPECT_NE(sit, run);
    // Setting a known name again must return its first slot, even with "Run" and "Lie" added
    // since.
    EXPECT_EQ(a->SetBool("Sit", false), sit);
    a->SetBoolAt(sit, true);
    EXPECT_TRUE(a->GetBool("Sit"));
    EXPECT_TRUE(a->GetBool("Run"));
    EXPECT_FALSE(a->GetBool("Lie"));
    a->SetBoolAt(run, false);
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_TRUE(a->GetBool("Sit"));
}

} // namespace
