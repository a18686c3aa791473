#pragma once
// Initialises the social network's app-events service at creation and reports the app's activation;
// the game's app events (AppEventRequests) go through it from then on.
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AppEventRequests.h"

namespace game {

class SocialSdkController : public engine::Component, public AppEventRequests {
public:
    void Awake() override;

    void SendEvent(const std::string& _name) override;
    void SendEvent(const std::string& _name, float _value) override;

private:
    void InitCallback();
};

} // namespace game
