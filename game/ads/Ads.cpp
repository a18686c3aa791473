/*
 * Forwards static advert calls to whichever mediation currently fills the slot, so callers need no
 * pointer to it. With an empty slot, requests do nothing and queries answer false.
 */
#include "game/ads/Ads.h"

#include "engine/services/NetworkReachability.h"

namespace Zanthel::Ads {

const char* AdTypeName(Ads::AdType adType) {
    switch (adType) {
    case Ads::AdType::Banner: return "Banner";
    case Ads::AdType::Interstitial: return "Interstitial";
    case Ads::AdType::RewardedVideo: return "RewardedVideo";
    }
    return nullptr;
}

void Ads::Init(IAdsMediation* mediation, engine::Scene& scene) {
    if (!_mediation) _mediation.Claim(mediation, scene);
}

void Ads::Show(AdType adType) {
    if (_mediation) _mediation->Show(adType);
}

// Without a mediation the callback is dropped and not run, so a caller must not wait for it to
// continue.
void Ads::Show(AdType adType, Callback onCompleted) {
    if (_mediation) _mediation->Show(adType, std::move(onCompleted));
}

void Ads::Show(AdType adType, Callback onCompleted, Callback onClosed) {
    if (_mediation) _mediation->Show(adType, std::move(onCompleted), std::move(onClosed));
}

void Ads::HideBanner() {
    if (_mediation) _mediation->HideBanner();
}

void Ads::ShowDebug() {
    if (_mediation) _mediation->ShowDebug();
}

bool Ads::Loaded(AdType adType) {
    // The network is asked first: an advert that is already loaded still counts as unavailable
    // while offline.
    if (_network && !_network->IsReachable()) return false;
    return _mediation && _mediation->Loaded(adType);
}

bool Ads::Showing() { return _mediation && _mediation->Showing(); }

void Ads::UseNetwork(const engine::NetworkReachability* network, engine::Scene& scene) {
    _network.Claim(network, scene);
}

void Ads::Forget(IAdsMediation* mediation) { _mediation.Release(mediation); }

} // namespace Zanthel::Ads
