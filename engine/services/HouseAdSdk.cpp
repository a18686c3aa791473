/*
 * Simulates an advert SDK as a state machine driven by Step. Load calls queue requests, Step turns
 * them into slots that count down to ready or failed, Show uses up a ready slot and puts its
 * advert on screen, and CloseAd takes it off. No method raises a notification directly: it goes
 * into outbox_, and Step runs that queue after releasing the mutex. Initialisation needs
 * SetSdkKey, then InitializeSdk, then a Step; until then load requests wait.
 */
#include "engine/services/HouseAdSdk.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/services/NetworkReachability.h"

namespace engine {

namespace {
constexpr const char* kConfigurationName = "house";
constexpr const char* kRewardLabel = "coins";
constexpr int kRewardAmount = 1;
} // namespace

HouseAdSdk::HouseAdSdk(HouseAdSettings settings) : settings_(settings), random_(settings.seed) {}

void HouseAdSdk::Configure(const HouseAdSettings& settings) {
    std::lock_guard lock(mu_);
    settings_ = settings;
    // Reseeding restarts the sequence, so the same order of draws gives the same fills and display
    // failures again.
    random_.seed(settings.seed);
}

HouseAdSettings HouseAdSdk::Settings() const {
    std::lock_guard lock(mu_);
    return settings_;
}

void HouseAdSdk::SetHasUserConsent(bool consent) {
    std::lock_guard lock(mu_);
    consent_ = consent;
}

void HouseAdSdk::SetSdkKey(const std::string& key) {
    std::lock_guard lock(mu_);
    hasKey_ = !key.empty();  // the key itself is kept nowhere: house adverts need none
}

void HouseAdSdk::InitializeSdk() {
    std::lock_guard lock(mu_);
    // Repeated calls do nothing once initialisation is asked for. A call refused for want of a key
    // leaves the state at None, so it can be made again after SetSdkKey.
    if (init_ != Init::None) return;
    // As a real SDK does: without the account's key it never initialises, and nothing ever loads.
    if (!hasKey_) {
        if (log_) log_->Write("Ads SDK: no SDK key was set; the SDK does not initialise and no advert will load");
        return;
    }
    init_ = Init::Asked;
}

bool HouseAdSdk::IsInitialized() const {
    std::lock_guard lock(mu_);
    return init_ == Init::Done;
}

void HouseAdSdk::LoadInterstitial(const std::string& unitId) { Load(HouseAdFormat::Interstitial, unitId); }
void HouseAdSdk::LoadRewardedAd(const std::string& unitId) { Load(HouseAdFormat::Rewarded, unitId); }

// Queues without checking: an empty unit id or a repeated request is sorted out in Step, once the
// SDK is initialised.
void HouseAdSdk::Load(HouseAdFormat format, const std::string& unitId) {
    std::lock_guard lock(mu_);
    ++loadRequests_;
    requests_.push_back({format, unitId});
}

bool HouseAdSdk::IsInterstitialReady(const std::string& unitId) const {
    std::lock_guard lock(mu_);
    return Ready(HouseAdFormat::Interstitial, unitId);
}

bool HouseAdSdk::IsRewardedAdReady(const std::string& unitId) const {
    std::lock_guard lock(mu_);
    return Ready(HouseAdFormat::Rewarded, unitId);
}

bool HouseAdSdk::Ready(HouseAdFormat format, const std::string& unitId) const {
    // The format is part of the key, so one unit id can have an interstitial slot and a rewarded
    // slot. A unit never requested has no slot and is not ready.
    auto it = slots_.find({format, unitId});
    return it != slots_.end() && it->second.state == Slot::State::Ready;
}

void HouseAdSdk::ShowInterstitial(const std::string& unitId) { Show(HouseAdFormat::Interstitial, unitId); }
void HouseAdSdk::ShowRewardedAd(const std::string& unitId) { Show(HouseAdFormat::Rewarded, unitId); }

void HouseAdSdk::Show(HouseAdFormat format, const std::string& unitId) {
    std::lock_guard lock(mu_);
    const bool interstitial = format == HouseAdFormat::Interstitial;
    // Runs with mu_ held, as Post requires. The notification copies what it needs because it runs
    // in a later Step, after this call has returned.
    auto failed = [&](int code) {
        Post([this, interstitial, unitId, code] {
            (interstitial ? OnInterstitialDisplayFailed : OnRewardedAdDisplayFailed).Raise(unitId, code);
        });
    };
    // One advert on screen at a time, as on a phone.
    if (!Ready(format, unitId) || shown_) return failed(kNotReady);
    slots_[{format, unitId}].state = Slot::State::Idle;  // a shown advert is used up
    // The slot is already idle here, so a failed display costs the advert too and the unit must be
    // loaded again. A show refused above leaves a ready slot ready.
    if (Draw(settings_.displayFailRate)) return failed(kDisplayFailed);
    ShownHouseAd ad;
    ad.format = format;
    ad.unitId = unitId;
    // Fixed at the moment of showing: a later Configure does not change the advert on screen.
    ad.length = interstitial ? settings_.interstitialCloseAfter : settings_.rewardedSeconds;
    shown_ = ad;
    showing_.store(true, std::memory_order_release);
    if (!interstitial) Post([this, unitId] { OnRewardedAdDisplayed.Raise(unitId); });
}

void HouseAdSdk::ShowBanner(const std::string&) {
    std::lock_guard lock(mu_);
    banner_ = true;
}

void HouseAdSdk::HideBanner(const std::string&) {
    std::lock_guard lock(mu_);
    banner_ = false;
}

void HouseAdSdk::ShowMediationDebugger() {
    std::lock_guard lock(mu_);
    debugger_ = true;
}

std::optional<ShownHouseAd> HouseAdSdk::CurrentAd() const {
    std::lock_guard lock(mu_);
    return shown_;
}

bool HouseAdSdk::CurrentAd(ShownHouseAd& into) const {
    std::lock_guard lock(mu_);
    if (!shown_) return false;
    into = *shown_;
    return true;
}

bool HouseAdSdk::CloseAd() {
    std::lock_guard lock(mu_);
    // A rewarded video may be closed at any time. Closed before its end it pays nothing, since
    // Step grants the reward only to the advert still in shown_.
    if (!shown_ || !shown_->CanClose()) return false;
    // Copied before the reset, because the notification needs the format and unit id later.
    const ShownHouseAd ad = *shown_;
    shown_.reset();
    showing_.store(false, std::memory_order_release);
    Post([this, ad] {
        (ad.format == HouseAdFormat::Interstitial ? OnInterstitialHidden : OnRewardedAdHidden).Raise(ad.unitId);
    });
    return true;
}

void HouseAdSdk::ClickAd() {
    std::lock_guard lock(mu_);
    if (!shown_ || shown_->format != HouseAdFormat::Rewarded) return;
    Post([this, id = shown_->unitId] { OnRewardedAdClicked.Raise(id); });
}

int HouseAdSdk::LoadRequests() const {
    std::lock_guard lock(mu_);
    return loadRequests_;
}
bool HouseAdSdk::HasUserConsent() const {
    std::lock_guard lock(mu_);
    return consent_;
}
bool HouseAdSdk::HasSdkKey() const {
    std::lock_guard lock(mu_);
    return hasKey_;
}
bool HouseAdSdk::BannerShown() const {
    std::lock_guard lock(mu_);
    return banner_;
}
bool HouseAdSdk::DebuggerShown() const {
    std::lock_guard lock(mu_);
    return debugger_;
}

void HouseAdSdk::Post(std::function<void()> notification) { outbox_.push_back(std::move(notification)); }

// Gives true with probability `share`: at 0.25 a drawn 0.2 is true and 0.3 is false. The two ends
// are settled without a draw, so they do not move the random sequence on.
bool HouseAdSdk::Draw(double share) {
    if (share <= 0.0) return false;
    if (share >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < share;
}

// The order within a frame matters: initialisation, queued requests, load countdowns, the advert's
// clock, then notifications. A request taken here already loses this frame's time, so with
// loadSeconds 2 and steps of 0.5 it ends in the fourth Step, counting this one.
void HouseAdSdk::Step(double realSeconds) {
    std::vector<std::function<void()>> out;
    {
        std::lock_guard lock(mu_);
        if (init_ == Init::Asked) {
            init_ = Init::Done;
            // Posted before the requests are handled, so listeners hear of initialisation before
            // any load result.
            Post([this] { OnSdkInitialized.Raise(kConfigurationName); });
        }
        // Loads asked before the SDK is initialised wait for it, as a real SDK's would.
        if (init_ == Init::Done) {
            for (const Request& r : requests_) {
                const bool interstitial = r.format == HouseAdFormat::Interstitial;
                if (r.unitId.empty()) {
                    Post([this, interstitial, id = r.unitId] {
                        (interstitial ? OnInterstitialLoadFailed : OnRewardedAdLoadFailed).Raise(id, kNoUnit);
                    });
                    continue;
                }
                Slot& slot = slots_[{r.format, r.unitId}];
                slot.format = r.format;
                // A repeated request joins the load under way: the countdown is not restarted and
                // one notification answers both.
                if (slot.state == Slot::State::Loading) continue;
                // The waiting advert is kept and announced again, so each such request still gets
                // its answer.
                if (slot.state == Slot::State::Ready) {
                    Post([this, interstitial, id = r.unitId] {
                        (interstitial ? OnInterstitialLoaded : OnRewardedAdLoaded).Raise(id);
                    });
                    continue;
                }
                slot.state = Slot::State::Loading;
                slot.remaining = settings_.loadSeconds;
            }
            requests_.clear();
        }
        for (auto& [key, slot] : slots_) {
            if (slot.state != Slot::State::Loading) continue;
            slot.remaining -= realSeconds;
            if (slot.remaining > 0.0) continue;
            const bool interstitial = slot.format == HouseAdFormat::Interstitial;
            const std::string id = key.second;
            // The network is asked only when the countdown ends, so an outage that is over by then
            // does no harm. With no network object set, the device counts as online.
            const bool offline = network_ && !network_->IsReachable();
            // Offline skips the draw. Otherwise a fillRate of 0.75 makes the load fail with
            // probability 0.25.
            if (offline || Draw(1.0 - settings_.fillRate)) {
                slot.state = Slot::State::Idle;
                Post([this, interstitial, id, code = offline ? kNoNetwork : kNoFill] {
                    (interstitial ? OnInterstitialLoadFailed : OnRewardedAdLoadFailed).Raise(id, code);
                });
            } else {
                slot.state = Slot::State::Ready;
                Post([this, interstitial, id] { (interstitial ? OnInterstitialLoaded : OnRewardedAdLoaded).Raise(id); });
            }
        }
        if (shown_) {
            shown_->elapsed += realSeconds;
            // The `rewarded` flag makes the video pay once, although later frames still find
            // elapsed past length.
            if (shown_->format == HouseAdFormat::Rewarded && !shown_->rewarded && shown_->elapsed >= shown_->length) {
                shown_->rewarded = true;
                Post([this, id = shown_->unitId] { OnRewardedAdReceivedReward.Raise(id, kRewardLabel, kRewardAmount); });
            }
        }
        // The swap empties outbox_, so whatever a handler posts while running waits for the next
        // Step and cannot lengthen the loop below.
        out.swap(outbox_);
    }
    // Handlers call back into the SDK (a reload after a close): never under the lock.
    for (auto& notification : out) notification();
}

} // namespace engine
