#pragma once
// "While you were away": the studio keeps earning at the rate of the last minutes of play while the
// game is closed or in the background, up to a cap; on return this window shows the time and the
// amounts, to collect, or to double by watching a rewarded video.
#include <cstdint>
#include <optional>

#include "engine/core/SceneSlot.h"
#include "engine/scene/StateDump.h"
#include "game/economy/AwayCredit.h"
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace game {

class WindowAway : public Window {
public:
    static inline engine::SceneSlot<WindowAway> Instance;

    // Designer values.
    TextLabel TimeLabel;
    TextLabel MoneyLabel;
    TextLabel AudienceLabel;
    engine::GameObject* DoubleButton = nullptr;  // shown only while a rewarded video can be played

    // What the window offers until it is collected, and the last absence credited (for the dump).
    AwayCredit Pending;
    AwayCredit Last;
    // Saved: the income rate to credit while away.
    double MoneyPerSecond = 0;
    double AudiencePerSecond = 0;

    // Credits an absence of `_secondsAway` by the wall clock: opens the window when it earned anything.
    void Credit(std::int64_t _secondsAway);
    void Collect();
    void CollectDouble();

    void Retranslate() override;

    void SavePrefs();
    void LoadPrefs();

    // Its part of the state dump: "away".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<WindowAway>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

private:
    void Pay(double _times);
    void RefreshUI();

    std::optional<std::int64_t> pausedAt_;  // wall-clock seconds of the last pause
};

} // namespace game
