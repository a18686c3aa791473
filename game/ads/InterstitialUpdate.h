#pragma once
// Interstitial pacing: one request every 180 seconds of play, and one after every room purchase,
// never while the tutorial is unfinished.
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "game/ads/InterstitialRequests.h"

namespace game {

class InterstitialUpdate : public engine::Component, public InterstitialRequests {
public:
    static inline engine::SceneSlot<InterstitialUpdate> Instance;
    static constexpr int maxTimeWithoutAdsShow = 180;

    void ShowInterstitial() override;
    int CurrentTimeWithoutAdsShow() const { return currentTimeWithoutAdsShow; }

    void Start() override;

private:
    engine::Routine InterstitialUpdateLogic();
    void OnAdSuccesed() {}
    void OnAdCancel();

    int currentTimeWithoutAdsShow = 0;
};

} // namespace game
