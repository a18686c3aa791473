/*
 * Drives the advert SDK from connection to callback. The constructor sorts the unit ids and starts
 * Connect on the helper object; Connect waits for the network and initialises the SDK, whose
 * notice leads OnSdkInitialized to wire the handlers and request the first adverts. A show passes
 * MayShow, stores its callbacks, then calls the SDK; the later notices clear showing_, run the
 * stored callbacks and load the next advert. All subscriptions leave an undo in unsubscribe_,
 * which the destructor runs.
 */
#include "game/ads/MediationAdapter.h"

#include <stdexcept>

#include "engine/core/Host.h"
#include "engine/text/Format.h"
#include "game/ads/ZanthelManager.h"

namespace Zanthel::Ads::Mediations {

namespace {
constexpr std::int64_t kReloadDelayMs = 3000;
constexpr double kNetworkPollSeconds = 3.0;
constexpr const char* kConnectLine = "Ads: connecting the mediation events";

// Subscribes a handler that takes no arguments to a notice of any signature and returns the
// matching undo. The undo holds the notice by reference, so it must run while the notice still
// exists.
template <class... A, class F>
std::function<void()> Listen(engine::Notice<A...>& notice, F handler) {
    const auto token = notice.Subscribe([handler](const A&...) { handler(); });
    return [&notice, token] { notice.Unsubscribe(token); };
}

// Never returns, which lets the switches below end in it without a return value. A kind without a
// name is reported by its number.
[[noreturn]] void WrongType(Ads::AdType adType) {
    const char* name = AdTypeName(adType);
    const std::string shown = name ? name : std::to_string(static_cast<std::int32_t>(adType));
    throw std::invalid_argument(engine::Format("Wrong argument type: {0}!", shown));
}
} // namespace

MediationAdapter::MediationAdapter(engine::Host& _host, std::string devKey, bool hasUserConsent,
                                   const std::vector<AdUnit>& adUnits)
    : host_(_host), sdk_(_host.services.Ads()) {
    _hasUserConsent = hasUserConsent;
    _devKey = std::move(devKey);
    // If two units share a kind, the later one wins; a kind not listed keeps an empty id.
    for (const AdUnit& unit : adUnits) {
        switch (unit.Type) {
        case AdType::Banner: _bannerUnitId = unit.Id; break;
        case AdType::Interstitial: _interstitialUnitId = unit.Id; break;
        case AdType::RewardedVideo: _rewardedUnitId = unit.Id; break;
        }
    }
    Manager::ZanthelManager::InstantateHelper(host_.scene);
    // Comes last because the routine can run as far as InitializeSdk before the constructor
    // returns, and it needs the key and consent set above.
    if (Manager::ZanthelManager::helper) Manager::ZanthelManager::helper->StartRoutine(Connect());
}

MediationAdapter::~MediationAdapter() {
    // The handlers capture this adapter, so each must be detached before its members go.
    for (auto& undo : unsubscribe_) undo();
}

engine::Routine MediationAdapter::Connect() {
    // Said once: offline the adapter looks again every few seconds, for as long as the game runs.
    host_.log.Write(kConnectLine);
    while (!host_.services.network.IsReachable()) co_await engine::WaitForSecondsRealtime(kNetworkPollSeconds);
    // Subscribed before InitializeSdk, so the notice is caught even if the SDK raises it during
    // that call.
    unsubscribe_.push_back(Listen(sdk_.OnSdkInitialized, [this] { OnSdkInitialized(); }));
    // Consent and key go in ahead of initialisation, so the SDK starts with both.
    sdk_.SetHasUserConsent(_hasUserConsent);
    sdk_.SetSdkKey(_devKey);
    sdk_.InitializeSdk();
}

void MediationAdapter::OnSdkInitialized() {
    if (wired_) return;  // the SDK says it once; a second word must not double every handler
    wired_ = true;
    // Generic because the notices carry different arguments; Listen drops them, and every handler
    // here takes none.
    auto on = [this](auto& notice, void (MediationAdapter::*handler)()) {
        unsubscribe_.push_back(Listen(notice, [this, handler] { (this->*handler)(); }));
    };
    on(sdk_.OnInterstitialLoaded, &MediationAdapter::OnInterstitialLoadedEvent);
    on(sdk_.OnInterstitialLoadFailed, &MediationAdapter::OnInterstitialFailedEvent);
    on(sdk_.OnInterstitialDisplayFailed, &MediationAdapter::InterstitialFailedToDisplayEvent);
    on(sdk_.OnInterstitialHidden, &MediationAdapter::OnInterstitialDismissedEvent);
    on(sdk_.OnRewardedAdLoaded, &MediationAdapter::OnRewardedAdLoadedEvent);
    on(sdk_.OnRewardedAdLoadFailed, &MediationAdapter::OnRewardedAdFailedEvent);
    on(sdk_.OnRewardedAdDisplayFailed, &MediationAdapter::OnRewardedAdFailedToDisplayEvent);
    on(sdk_.OnRewardedAdDisplayed, &MediationAdapter::OnRewardedAdDisplayedEvent);
    on(sdk_.OnRewardedAdClicked, &MediationAdapter::OnRewardedAdClickedEvent);
    on(sdk_.OnRewardedAdHidden, &MediationAdapter::OnRewardedAdDismissedEvent);
    on(sdk_.OnRewardedAdReceivedReward, &MediationAdapter::OnRewardedAdReceivedRewardEvent);
    // The first loads wait until the handlers are in place, so that a failed load already finds
    // its retry.
    LoadRewardedAd();
    LoadInterstitialAd();
}

// A banner always counts as loaded; the other two kinds ask the SDK on every call.
bool MediationAdapter::Loaded(AdType adType) {
    switch (adType) {
    case AdType::Banner: return true;
    case AdType::Interstitial: return sdk_.IsInterstitialReady(_interstitialUnitId);
    case AdType::RewardedVideo: return sdk_.IsRewardedAdReady(_rewardedUnitId);
    }
    WrongType(adType);
}

MediationAdapter::StoredCallbacks* MediationAdapter::StoredFor(AdType adType) {
    switch (adType) {
    case AdType::Banner: return nullptr;  // a banner sends nothing back
    case AdType::Interstitial: return &_interstitial;
    case AdType::RewardedVideo: return &_rewarded;
    }
    WrongType(adType);
}

bool MediationAdapter::MayShow(AdType adType) {
    if (!Loaded(adType)) return false;
    // The SDK would refuse it only after the callbacks were stored; here nothing changes at all.
    return adType == AdType::Banner || !showing_;
}

void MediationAdapter::ShowLoaded(AdType adType) {
    switch (adType) {
    case AdType::Banner: sdk_.ShowBanner(_bannerUnitId); return;
    // The flag goes up before the SDK call: if the display failed within that call, its handler
    // would clear the flag, and setting it afterwards would leave it stuck and block later shows.
    case AdType::Interstitial: showing_ = true; sdk_.ShowInterstitial(_interstitialUnitId); return;
    case AdType::RewardedVideo: showing_ = true; sdk_.ShowRewardedAd(_rewardedUnitId); return;
    }
    WrongType(adType);
}

void MediationAdapter::Show(AdType adType) {
    if (!MayShow(adType)) return;
    ShowLoaded(adType);
}

void MediationAdapter::Show(AdType adType, Callback onCompleted) {
    if (!MayShow(adType)) return;
    // Stored before the show, so a notice raised during the SDK call finds the new callback.
    if (StoredCallbacks* stored = StoredFor(adType)) stored->completed = std::move(onCompleted);
    ShowLoaded(adType);
}

void MediationAdapter::Show(AdType adType, Callback onCompleted, Callback onClosed) {
    if (!MayShow(adType)) return;
    if (StoredCallbacks* stored = StoredFor(adType)) {
        stored->completed = std::move(onCompleted);
        stored->closed = std::move(onClosed);
    }
    ShowLoaded(adType);
}

void MediationAdapter::HideBanner() { sdk_.HideBanner(_bannerUnitId); }
void MediationAdapter::ShowDebug() { sdk_.ShowMediationDebugger(); }

void MediationAdapter::LoadInterstitialAd() { sdk_.LoadInterstitial(_interstitialUnitId); }
void MediationAdapter::LoadRewardedAd() { sdk_.LoadRewardedAd(_rewardedUnitId); }

void MediationAdapter::OnInterstitialLoadedEvent() {}

// Retries after 3000 ms rather than at once, so repeated failures do not become a tight loop of
// requests. Each failed retry comes back here and plans the next.
void MediationAdapter::OnInterstitialFailedEvent() {
    // The worker gets its own copy of the id and the SDK, so it touches nothing of the adapter.
    host_.services.tasks.Delay(kReloadDelayMs, [sdk = &sdk_, id = _interstitialUnitId] { sdk->LoadInterstitial(id); });
}

// The advert never appeared, so no callback runs; the screen is freed and a replacement is
// requested without delay.
void MediationAdapter::InterstitialFailedToDisplayEvent() {
    showing_ = false;
    LoadInterstitialAd();
}

void MediationAdapter::OnInterstitialDismissedEvent() {
    // Cleared before the callback, so that a show requested inside it is not refused by MayShow.
    showing_ = false;
    // A copy: the callback may show again and replace what is stored.
    if (auto completed = _interstitial.completed) completed();
    LoadInterstitialAd();
}

void MediationAdapter::OnRewardedAdLoadedEvent() {}

void MediationAdapter::OnRewardedAdFailedEvent() {
    host_.services.tasks.Delay(kReloadDelayMs, [sdk = &sdk_, id = _rewardedUnitId] { sdk->LoadRewardedAd(id); });
}

void MediationAdapter::OnRewardedAdFailedToDisplayEvent() {
    showing_ = false;
    LoadRewardedAd();
}
void MediationAdapter::OnRewardedAdDisplayedEvent() {}
void MediationAdapter::OnRewardedAdClickedEvent() {}

// Runs when the video goes away, with or without a reward: closed therefore means off the screen,
// not unpaid.
void MediationAdapter::OnRewardedAdDismissedEvent() {
    showing_ = false;
    if (auto closed = _rewarded.closed) closed();
    LoadRewardedAd();
}

// Leaves showing_ set, because the video holds the screen until its hidden notice arrives.
void MediationAdapter::OnRewardedAdReceivedRewardEvent() {
    if (auto completed = _rewarded.completed) completed();
}

} // namespace Zanthel::Ads::Mediations
