#pragma once
// The scene's advertising controller: on its first frame it builds the mediation adapter with the
// build's account settings and registers it with the facade.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/ads/MediationAdapter.h"

namespace Zanthel::Ads::Controller {

struct UnitID {
    UnitID(std::string androidKey, std::string iosKey) : _androidKey(std::move(androidKey)), _iosKey(std::move(iosKey)) {}
    const std::string& androidKey() const { return _androidKey; }
    const std::string& iosKey() const { return _iosKey; }

private:
    std::string _androidKey;
    std::string _iosKey;
};

class AdsController : public engine::Component {
public:
    // Designer value: the SDK's mediation debugger opens at start.
    bool _isDeveloperMode = false;

    static AdsController* Instance();

    void Init();
    void ShowRewardedAd();
    void ShowInterstitialAd();
    void ShowBannerAd();
    void HideBannerAd();
    void StopGame() {}
    void StartGame() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Mediations::MediationAdapter* Adapter() const { return adapter_.get(); }

    // Its part of the state dump: "ads": what the advertising library holds, no key or unit id.
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<AdsController>& f);

private:
    // The account's settings, read at start (never kept in the scene or the source).
    std::string DevKey() const;
    UnitID _interstitialUnitId() const;
    UnitID _rewardedUnitId() const;

    static inline engine::SceneSlot<AdsController> _instance;
    std::unique_ptr<Mediations::MediationAdapter> adapter_;
};

} // namespace Zanthel::Ads::Controller
