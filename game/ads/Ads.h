#pragma once
// The in-house advertising library's facade: the game asks here, the one registered mediation does it.
#include <cstdint>
#include <functional>

#include "engine/core/SceneSlot.h"

namespace engine {
class NetworkReachability;
}

namespace Zanthel::Ads {

class Ads {
public:
    enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
    using Callback = std::function<void()>;

    class IAdsMediation {
    public:
        virtual ~IAdsMediation() = default;
        virtual void Show(AdType adType) = 0;
        virtual void Show(AdType adType, Callback onCompleted) = 0;
        virtual void Show(AdType adType, Callback onCompleted, Callback onCanceled) = 0;
        virtual void HideBanner() = 0;
        virtual void ShowDebug() = 0;
        virtual bool Loaded(AdType adType) = 0;
        // Whether an advert is on screen now; a mediation that cannot tell says no.
        virtual bool Showing() const { return false; }
    };

    // The first registration stays as long as its scene; later ones are ignored.
    static void Init(IAdsMediation* mediation, engine::Scene& scene);
    static void Show(AdType adType);
    static void Show(AdType adType, Callback onCompleted);
    static void Show(AdType adType, Callback onCompleted, Callback onClosed);
    static void HideBanner();
    static void ShowDebug();
    // False while the device has no network, whatever the mediation holds.
    static bool Loaded(AdType adType);
    // An interstitial or a video is on screen; false with no mediation registered.
    static bool Showing();

    // The device's network, as the controller hands it over, as long as its scene; none counts as reachable.
    static void UseNetwork(const engine::NetworkReachability* network, engine::Scene& scene);
    static IAdsMediation* Mediation() { return _mediation; }
    // A controller that goes takes its mediation along (its scene's end takes the network too).
    static void Forget(IAdsMediation* mediation);

private:
    static inline engine::SceneSlot<IAdsMediation> _mediation;
    static inline engine::SceneSlot<const engine::NetworkReachability> _network;
};

// The enumerator's name, or its number when it has none.
const char* AdTypeName(Ads::AdType adType);

} // namespace Zanthel::Ads
