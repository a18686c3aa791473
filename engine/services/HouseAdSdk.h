#pragma once
// A stand-in for the ad-mediation SDK that serves the game's own house adverts: an interstitial that can
// be closed after a few seconds and a rewarded video that pays only when watched to the end. The game's
// interface draws the advert on show (HouseAdPanel). Load time, fill rate and display failures are
// settings; time runs on the host's real clock, one Step per frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdMediationSdk.h"
#include "engine/services/HouseAdSettings.h"

namespace engine {

class Log;
class NetworkReachability;

enum class HouseAdFormat { Interstitial, Rewarded };

// The advert on screen.
struct ShownHouseAd {
    HouseAdFormat format = HouseAdFormat::Interstitial;
    std::string unitId;
    double elapsed = 0.0;
    double length = 0.0;      // the video's length; the interstitial's wait before it may close
    bool rewarded = false;    // the video ran to its end and paid
    bool CanClose() const { return format == HouseAdFormat::Rewarded || elapsed >= length; }
    double Remaining() const { return elapsed >= length ? 0.0 : length - elapsed; }
};

class HouseAdSdk : public AdMediationSdk {
public:
    // Error codes of the failed notifications.
    static constexpr int kNoFill = 204;
    static constexpr int kNoUnit = -5;
    static constexpr int kNotReady = -24;
    static constexpr int kDisplayFailed = -23;
    static constexpr int kNoNetwork = -1009;

    explicit HouseAdSdk(HouseAdSettings settings = {});

    void Configure(const HouseAdSettings& settings);
    // Where it says what went wrong, and the device's network: a load finishing offline fails. Main thread,
    // before any other call.
    void UseLog(Log* log) { log_ = log; }
    void UseNetwork(const NetworkReachability* network) { network_ = network; }
    HouseAdSettings Settings() const;

    void SetHasUserConsent(bool consent) override;
    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    void LoadInterstitial(const std::string& unitId) override;
    void LoadRewardedAd(const std::string& unitId) override;
    bool IsInterstitialReady(const std::string& unitId) const override;
    bool IsRewardedAdReady(const std::string& unitId) const override;
    void ShowInterstitial(const std::string& unitId) override;
    void ShowRewardedAd(const std::string& unitId) override;
    void ShowBanner(const std::string& unitId) override;
    void HideBanner(const std::string& unitId) override;
    void ShowMediationDebugger() override;

    // Main thread, once a frame: loads progress, the video plays, notifications go out.
    void Step(double realSeconds);

    // The advert panel's controls.
    std::optional<ShownHouseAd> CurrentAd() const;
    // The same into `into`, whose text keeps its room from one frame to the next; false with nothing shown.
    bool CurrentAd(ShownHouseAd& into) const;
    bool Showing() const { return showing_.load(std::memory_order_acquire); }  // asked every frame, lock-free
    // False while the interstitial's wait is not over, or with nothing shown.
    bool CloseAd();
    void ClickAd();

    // What a test or the state dump asks.
    int LoadRequests() const;
    bool HasUserConsent() const;
    bool HasSdkKey() const;
    bool BannerShown() const;
    bool DebuggerShown() const;

private:
    struct Slot {
        HouseAdFormat format = HouseAdFormat::Interstitial;
        enum class State { Idle, Loading, Ready } state = State::Idle;
        double remaining = 0.0;
    };
    struct Request {
        HouseAdFormat format;
        std::string unitId;
    };

    void Load(HouseAdFormat format, const std::string& unitId);
    void Show(HouseAdFormat format, const std::string& unitId);
    bool Ready(HouseAdFormat format, const std::string& unitId) const;  // with mu_ held
    void Post(std::function<void()> notification);                     // with mu_ held
    bool Draw(double share);                                            // with mu_ held

    mutable std::mutex mu_;
    HouseAdSettings settings_;
    std::mt19937_64 random_;
    bool consent_ = false;
    bool hasKey_ = false;
    enum class Init { None, Asked, Done } init_ = Init::None;
    std::vector<Request> requests_;
    std::map<std::pair<HouseAdFormat, std::string>, Slot> slots_;
    std::optional<ShownHouseAd> shown_;
    std::atomic<bool> showing_{false};  // shown_ has a value; set with it, under mu_
    std::vector<std::function<void()>> outbox_;
    int loadRequests_ = 0;
    bool banner_ = false;
    bool debugger_ = false;
    Log* log_ = nullptr;
    const NetworkReachability* network_ = nullptr;
};

} // namespace engine
