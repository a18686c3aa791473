#pragma once
// The mediation over the ad-mediation SDK: waits for the network, initialises the SDK, keeps one
// interstitial and one rewarded video loaded, and turns the SDK's notifications into the callbacks the
// last show of that kind passed in. One advert is on screen at a time: a show asked for meanwhile is
// refused and changes nothing, so a paced interstitial never takes a watched video's reward.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/services/Notice.h"
#include "game/ads/Ads.h"

namespace engine {
class AdMediationSdk;
class Host;
} // namespace engine

namespace Zanthel::Ads::Mediations {

class MediationAdapter : public Ads::IAdsMediation {
public:
    using AdType = Ads::AdType;
    using Callback = Ads::Callback;

    class AdUnit {
    public:
        AdUnit(AdType adType, std::string adId) : Type(adType), Id(std::move(adId)) {}
        AdType Type;
        std::string Id;
    };

    // Starts connecting at once: with the network up, the SDK is asked to initialise before this returns.
    MediationAdapter(engine::Host& _host, std::string devKey, bool hasUserConsent, const std::vector<AdUnit>& adUnits);
    ~MediationAdapter() override;
    MediationAdapter(const MediationAdapter&) = delete;
    MediationAdapter& operator=(const MediationAdapter&) = delete;

    void Show(AdType adType) override;
    void Show(AdType adType, Callback onCompleted) override;
    void Show(AdType adType, Callback onCompleted, Callback onClosed) override;
    void HideBanner() override;
    void ShowDebug() override;
    // Throws std::invalid_argument for a kind outside the three.
    bool Loaded(AdType adType) override;
    // An interstitial or a video is on screen (from its show to its hidden or failed display).
    bool Showing() const override { return showing_; }

    // For the state dump and tests.
    const std::string& InterstitialUnitId() const { return _interstitialUnitId; }
    const std::string& RewardedUnitId() const { return _rewardedUnitId; }
    const std::string& BannerUnitId() const { return _bannerUnitId; }
    bool HasUserConsent() const { return _hasUserConsent; }
    bool HasStoredCompleted() const { return _interstitial.completed || _rewarded.completed; }
    bool HasStoredClosed() const { return _interstitial.closed || _rewarded.closed; }
    bool IsWired() const { return wired_; }

private:
    engine::Routine Connect();
    void OnSdkInitialized();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowLoaded(AdType adType);
    // False, with nothing stored or shown, while another advert is on screen or this one is not ready.
    bool MayShow(AdType adType);

    void OnInterstitialLoadedEvent();
    void OnInterstitialFailedEvent();
    void InterstitialFailedToDisplayEvent();
    void OnInterstitialDismissedEvent();
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdFailedEvent();
    void OnRewardedAdFailedToDisplayEvent();
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdReceivedRewardEvent();

    std::string _devKey;
    std::string _interstitialUnitId;
    std::string _rewardedUnitId;
    std::string _bannerUnitId;
    bool _hasUserConsent = false;
    // Each kind's own: set by the shows that carry them, never cleared after use.
    struct StoredCallbacks {
        Callback completed;
        Callback closed;
    };
    StoredCallbacks _interstitial;
    StoredCallbacks _rewarded;
    StoredCallbacks* StoredFor(AdType adType);
    bool showing_ = false;

    engine::Host& host_;
    engine::AdMediationSdk& sdk_;
    bool wired_ = false;
    // Subscriptions to undo when the adapter goes with its scene.
    std::vector<std::function<void()>> unsubscribe_;
};

} // namespace Zanthel::Ads::Mediations
