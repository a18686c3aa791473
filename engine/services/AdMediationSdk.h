#pragma once
// The ad-mediation SDK as the game's advertising library drives it: initialisation, loads, readiness,
// shows, and the SDK's global notifications. Notifications are raised on the main thread; load requests
// may come from any thread.
#include <string>

#include "engine/services/Notice.h"

namespace engine {

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;

    // Before Initialize.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // OnSdkInitialized follows later.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Any thread. A loaded or load-failed notification follows.
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    // Display notifications follow, ending with hidden or failed to display.
    virtual void ShowInterstitial(const std::string& unitId) = 0;
    virtual void ShowRewardedAd(const std::string& unitId) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual void ShowMediationDebugger() = 0;

    // The SDK's configuration is not looked at by anyone; a name is enough.
    Notice<std::string> OnSdkInitialized;
    Notice<std::string> OnInterstitialLoaded;
    Notice<std::string, int> OnInterstitialLoadFailed;
    Notice<std::string, int> OnInterstitialDisplayFailed;
    Notice<std::string> OnInterstitialHidden;
    Notice<std::string> OnRewardedAdLoaded;
    Notice<std::string, int> OnRewardedAdLoadFailed;
    Notice<std::string, int> OnRewardedAdDisplayFailed;
    Notice<std::string> OnRewardedAdDisplayed;
    Notice<std::string> OnRewardedAdClicked;
    Notice<std::string> OnRewardedAdHidden;
    // Unit id, reward label, reward amount.
    Notice<std::string, std::string, int> OnRewardedAdReceivedReward;
};

} // namespace engine
