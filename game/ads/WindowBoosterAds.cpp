/*
 * Presents one booster's offer and pays it out after a rewarded video. InitBooster fixes the sum
 * and fills the labels, ShowVideoReward starts the advert, and OnAdSuccesed hides the booster,
 * closes the window and adds the money. CurrentReward outlives the closing, while CurrentBooster
 * does not.
 */
#include "game/ads/WindowBoosterAds.h"

#include <cstdint>

#include "engine/core/Host.h"
#include "engine/text/NumericText.h"
#include "game/ads/Ads.h"
#include "game/ads/Booster.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"

namespace game {

namespace {
constexpr std::int64_t kRewardStep = 200;
} // namespace

void WindowBoosterAds::DescribeFields(engine::Fields<WindowBoosterAds>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "ValueLabel", &WindowBoosterAds::ValueLabel);
    AddLabel(f, "NameLabel", &WindowBoosterAds::NameLabel);
    AddLabel(f, "DescLabel", &WindowBoosterAds::DescLabel);
    f.Method("ShowVideoReward", &WindowBoosterAds::ShowVideoReward);
}

// The offer is (hides + 1) * 200 * multiplier: 3 hides with a multiplier of 2 give (600 + 200) * 2
// = 1600.
void WindowBoosterAds::InitBooster(Booster& _booster) {
    CurrentBooster = &_booster;
    // 64-bit, so a long-ignored booster cannot wrap round to a negative offer.
    const std::int64_t reward =
        (static_cast<std::int64_t>(_booster.CountAdShow) * kRewardStep + kRewardStep) * _booster.MultiplierReward;
    CurrentReward = static_cast<double>(reward);
    // The coin beside the label says what it is.
    ValueLabel.Set(FormattingNum::Shown(CurrentReward));
    NameLabel.Set(Translate(_booster.NameLabel));
    DescLabel.Set(Translate(_booster.DescLabel));
    ShowWindow();
}

// Only the two texts depend on the language; the sum stays as InitBooster set it.
void WindowBoosterAds::Retranslate() {
    if (!CurrentBooster) return;
    NameLabel.Set(Translate(CurrentBooster->NameLabel));
    DescLabel.Set(Translate(CurrentBooster->DescLabel));
}

void WindowBoosterAds::CloseWindow() {
    CurrentBooster = nullptr;
    Window::CloseWindow();
}

void WindowBoosterAds::ShowVideoReward() {
    using Zanthel::Ads::Ads;
    Ads::Show(Ads::AdType::RewardedVideo, [this] { OnAdSuccesed(); }, [this] { OnAdCancel(); });
}

void WindowBoosterAds::OnAdSuccesed() {
    // Must precede CloseWindow, which clears CurrentBooster. If the window was closed earlier, the
    // hide is skipped but the money is still paid.
    if (CurrentBooster) CurrentBooster->Hide();
    CloseWindow();
    if (GameController::Instance) GameController::Instance->AddMoney(CurrentReward);
}

void WindowBoosterAds::OnAdCancel() { Log("Rewarded Ad: Closed"); }

} // namespace game
