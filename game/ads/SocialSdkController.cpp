/*
 * Starts the app-events service, reports activation and forwards the game's events to it. Awake
 * claims the request slot first, so events have a receiver even while initialisation is still
 * running.
 */
#include "game/ads/SocialSdkController.h"

#include "engine/core/Host.h"

namespace game {

void SocialSdkController::Awake() {
    AppEventRequests::Current.Claim(this, scene());
    auto& sdk = host().services.AppEvents();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    sdk.Init([this] { InitCallback(); });
}

// The callback brings no result, so the service itself is asked whether initialisation worked.
void SocialSdkController::InitCallback() {
    auto& sdk = host().services.AppEvents();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        Log("Failed to initialise the social SDK");
}

// Sent whether or not initialisation worked: the service decides what to keep.
void SocialSdkController::SendEvent(const std::string& _name) { host().services.AppEvents().LogAppEvent(_name); }

void SocialSdkController::SendEvent(const std::string& _name, float _value) {
    host().services.AppEvents().LogAppEvent(_name, _value);
}

} // namespace game
