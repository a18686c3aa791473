/*
 * Sets up advertising for a scene and reports its state. Awake records the scene so that
 * Instance() can find the controller; Start then builds the adapter from the service settings and
 * registers it with the Ads facade. From there the show and hide methods go through the facade and
 * not straight to the adapter, so they reach whichever mediation registered first. OnDestroy
 * withdraws the adapter before freeing it.
 */
#include "game/ads/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "game/ads/InterstitialUpdate.h"

namespace Zanthel::Ads::Controller {

namespace {
// The user's consent is always given in this build.
constexpr bool kHasUserConsent = true;
// The scene the controller was last found in, for Instance().
engine::SceneSlot<engine::Scene> gLastScene;
} // namespace

void AdsController::DescribeFields(engine::Fields<AdsController>& f) {
    f.Add("_isDeveloperMode", &AdsController::_isDeveloperMode)
        .Method("ShowRewardedAd", &AdsController::ShowRewardedAd)
        .Method("ShowInterstitialAd", &AdsController::ShowInterstitialAd)
        .Method("ShowBannerAd", &AdsController::ShowBannerAd)
        .Method("HideBannerAd", &AdsController::HideBannerAd);
}

// Searches the scene only when nothing is cached, and gives null until some controller has been
// through Awake.
AdsController* AdsController::Instance() {
    if (!_instance && gLastScene) _instance.Claim(gLastScene->FindComponent<AdsController>(), *gLastScene);
    return _instance;
}

std::string AdsController::DevKey() const { return host().services.settings.adSdkKey; }
UnitID AdsController::_interstitialUnitId() const { return {host().services.settings.interstitialUnitId, ""}; }
UnitID AdsController::_rewardedUnitId() const { return {host().services.settings.rewardedUnitId, ""}; }

// Only remembers where to look for Instance(); the adverts start on the first frame.
void AdsController::Awake() { gLastScene.Claim(&scene(), scene()); }

void AdsController::Start() {
    Init();
    if (_isDeveloperMode) Ads::ShowDebug();
    // The studio is the only scene: the object lives for the whole run as it is.
}

void AdsController::Init() {
    if (adapter_) return;  // one adapter per controller; the facade keeps the first anyway
    // Only the Android ids are passed on, and banners have no unit in this list.
    const std::vector<Mediations::MediationAdapter::AdUnit> units = {
        {Ads::AdType::Interstitial, _interstitialUnitId().androidKey()},
        {Ads::AdType::RewardedVideo, _rewardedUnitId().androidKey()}};
    // The network and the adapter are both in place before Ads::Init makes the mediation reachable
    // to callers.
    Ads::UseNetwork(&host().services.network, scene());
    adapter_ = std::make_unique<Mediations::MediationAdapter>(host(), DevKey(), kHasUserConsent, units);
    Ads::Init(adapter_.get(), scene());
}

void AdsController::ShowRewardedAd() {
    auto* self = this;
    Ads::Show(
        Ads::AdType::RewardedVideo, [self] { self->Log("Rewarded Ad: Success"); },
        [self] { self->Log("Rewarded Ad: Closed"); });
}

void AdsController::ShowInterstitialAd() {
    auto* self = this;
    Ads::Show(Ads::AdType::Interstitial, [self] { self->Log("Interstitial Ad: Success"); });
}

void AdsController::ShowBannerAd() { Ads::Show(Ads::AdType::Banner); }
void AdsController::HideBannerAd() { Ads::HideBanner(); }

void AdsController::OnDestroy() {
    // Must come before the reset: the facade holds a plain pointer, and after the reset get()
    // would give null and no longer name the mediation to release.
    Ads::Forget(adapter_.get());
    adapter_.reset();
}

void AdsController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto& services = scene.GetHost().services;
    // The facade may hold another kind of mediation; the cast then gives null and the dump shows
    // "registered" as false.
    auto* mediation = dynamic_cast<Mediations::MediationAdapter*>(Ads::Mediation());
    auto ready = engine::StateDump::array();
    if (mediation)
        for (auto type : {Ads::AdType::Interstitial, Ads::AdType::RewardedVideo})
            if (Ads::Loaded(type)) ready.push_back(AdTypeName(type));
    // Stays a JSON null when there is no current house advert, which keeps the "showing" key
    // present in every dump.
    engine::StateDump shown = nullptr;
    if (const auto ad = services.HouseAds().CurrentAd())
        shown = ad->format == engine::HouseAdFormat::Rewarded ? "RewardedVideo" : "Interstitial";
    engine::StateDump pacing = nullptr;
    if (const auto* pace = scene.FindComponent<game::InterstitialUpdate>()) pacing = pace->CurrentTimeWithoutAdsShow();
    dump["ads"] = {{"registered", mediation != nullptr},
                   {"network", services.network.IsReachable()},
                   {"wired", mediation && mediation->IsWired()},
                   {"ready", ready},
                   {"showing", shown},
                   {"stored_callbacks",
                    {{"completed", mediation && mediation->HasStoredCompleted()},
                     {"closed", mediation && mediation->HasStoredClosed()}}},
                   {"pacing_seconds", pacing}};
}

} // namespace Zanthel::Ads::Controller
