// Effects that hide themselves: shown, they play for their time and switch off, and every later show
// plays the whole time again.
#include "engine/gfx/AutoHide.h"
#include "support/HostFixture.h"

namespace {

class Effects : public test::HostFixture {};

TEST_F(Effects, HideAfterTheirTimeAndPlayWholeAgainWhenShownAgain) {
    engine::GameObject* fx = Object("RevenueFX");
    fx->AddComponent<engine::AutoHide>()->seconds = 1.f;
    host->Awake();

    Seconds(0.9);
    EXPECT_TRUE(fx->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(fx->ActiveSelf());

    Seconds(3);  // hidden, it waits: no time counts towards the next show
    fx->SetActive(true);
    Seconds(0.9);
    EXPECT_TRUE(fx->ActiveSelf()) << "a new show starts from nothing";
    Seconds(0.2);
    EXPECT_FALSE(fx->ActiveSelf());
}

} // namespace
