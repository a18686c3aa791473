#pragma once
// Keeps a button interactable only while an advert of its kind can be shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/ads/Ads.h"

namespace engine {
class Button;
}

class AdButtonHandler : public engine::Component {
public:
    // Designer value.
    Zanthel::Ads::Ads::AdType _adType = Zanthel::Ads::Ads::AdType::RewardedVideo;

    void CheckAdState();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void DescribeFields(engine::Fields<AdButtonHandler>& f);

private:
    void OnBecameActive();
    void OnAdNotification();

    engine::Button* _button = nullptr;
    std::vector<std::function<void()>> unsubscribe_;
    long lastUpdateFrame_ = -1;
};
