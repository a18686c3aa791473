#pragma once
// Where the game asks for an interstitial advert. The pacing component fills it in.
#include "engine/core/SceneSlot.h"

namespace game {

class InterstitialRequests {
public:
    virtual ~InterstitialRequests() = default;
    virtual void ShowInterstitial() = 0;

    static inline engine::SceneSlot<InterstitialRequests> Current;
    static void Request() {
        if (Current) Current->ShowInterstitial();
    }
};

} // namespace game
