#include "game/ads/AdsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace Zanthel::Ads::Controller {

namespace {
// The user's consent is always given in this build.
constexpr bool kHasUserConsent = true;
// The scene the controller was last found in, for Instance().
engine::Scene* gLastScene = nullptr;
} // namespace

void AdsController::DescribeFields(engine::Fields<AdsController>& f) {
    f.Add("_isDeveloperMode", &AdsController::_isDeveloperMode)
        .Method("ShowRewardedAd", &AdsController::ShowRewardedAd)
        .Method("ShowInterstitialAd", &AdsController::ShowInterstitialAd)
        .Method("ShowBannerAd", &AdsController::ShowBannerAd)
        .Method("HideBannerAd", &AdsController::HideBannerAd);
}

AdsController* AdsController::Instance() {
    if (!_instance && gLastScene) _instance = gLastScene->FindComponent<AdsController>();
    return _instance;
}

std::string AdsController::DevKey() const { return host().services.settings.adSdkKey; }
UnitID AdsController::_interstitialUnitId() const { return {host().services.settings.interstitialUnitId, ""}; }
UnitID AdsController::_rewardedUnitId() const { return {host().services.settings.rewardedUnitId, ""}; }

// Only remembers where to look for Instance(); the adverts start on the first frame.
void AdsController::Awake() { gLastScene = &scene(); }

void AdsController::Start() {
    Init();
    if (_isDeveloperMode) Ads::ShowDebug();
    // The studio is the only scene: the object lives for the whole run as it is.
}

void AdsController::Init() {
    if (adapter_) return;  // one adapter per controller; the facade keeps the first anyway
    const std::vector<Mediations::MediationAdapter::AdUnit> units = {
        {Ads::AdType::Interstitial, _interstitialUnitId().androidKey()},
        {Ads::AdType::RewardedVideo, _rewardedUnitId().androidKey()}};
    Ads::UseNetwork(&host().services.network);
    adapter_ = std::make_unique<Mediations::MediationAdapter>(host(), DevKey(), kHasUserConsent, units);
    Ads::Init(adapter_.get());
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
    Ads::Forget(adapter_.get());
    if (_instance == this) _instance = nullptr;
    if (gLastScene == &scene()) gLastScene = nullptr;
    adapter_.reset();
}

} // namespace Zanthel::Ads::Controller
