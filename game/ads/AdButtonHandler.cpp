/*
 * Refreshes a button's interactable flag from Ads::Loaded at two kinds of moment: when the SDK
 * reports a load or a failed load, and when the button comes back after missing frames. Awake
 * subscribes to the notices for the chosen advert type, and OnDestroy undoes them.
 */
#include "game/ads/AdButtonHandler.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/ui/Button.h"

using Zanthel::Ads::Ads;

namespace {
constexpr std::array<engine::EnumName, 3> kAdTypeNames{{{"Banner", 0}, {"Interstitial", 1}, {"RewardedVideo", 2}}};

// Drops the notice's arguments and returns the matching undo step. That step holds a reference to
// the notice, so the notice must outlive it.
template <class... A>
std::function<void()> Listen(engine::Notice<A...>& notice, std::function<void()> handler) {
    const auto token = notice.Subscribe([handler](const A&...) { handler(); });
    return [&notice, token] { notice.Unsubscribe(token); };
}
} // namespace

void AdButtonHandler::DescribeFields(engine::Fields<AdButtonHandler>& f) {
    f.Enum("_adType", &AdButtonHandler::_adType, kAdTypeNames);
}

void AdButtonHandler::CheckAdState() {
    if (_button) _button->interactable = Ads::Loaded(_adType);
}

void AdButtonHandler::Awake() {
    _button = gameObject()->GetComponent<engine::Button>();
    auto& sdk = host().services.Ads();
    auto check = [this] { OnAdNotification(); };
    // A banner button subscribes to nothing and is refreshed only by activation.
    if (_adType == Ads::AdType::RewardedVideo) {
        unsubscribe_.push_back(Listen(sdk.OnRewardedAdLoaded, check));
        unsubscribe_.push_back(Listen(sdk.OnRewardedAdLoadFailed, check));
    } else if (_adType == Ads::AdType::Interstitial) {
        unsubscribe_.push_back(Listen(sdk.OnInterstitialLoaded, check));
        unsubscribe_.push_back(Listen(sdk.OnInterstitialLoadFailed, check));
    }
    if (gameObject()->ActiveInHierarchy()) {
        OnBecameActive();
        lastUpdateFrame_ = time().frameCount;
    }
}

// NOTE: the host sends no activation step, so a button that was switched off notices its return by the
// frames it missed, and stays subscribed meanwhile but deaf (OnAdNotification).
void AdButtonHandler::Update() {
    const long frame = time().frameCount;
    // After frame 10, frame 11 is consecutive and skips the check, while frame 15 reveals a gap
    // and runs it.
    if (lastUpdateFrame_ < 0 || frame > lastUpdateFrame_ + 1) OnBecameActive();
    lastUpdateFrame_ = frame;
}

void AdButtonHandler::OnBecameActive() { CheckAdState(); }

void AdButtonHandler::OnAdNotification() {
    if (!IsActiveAndEnabled()) return;
    CheckAdState();
}

void AdButtonHandler::OnDestroy() {
    for (auto& undo : unsubscribe_) undo();
    unsubscribe_.clear();
}
