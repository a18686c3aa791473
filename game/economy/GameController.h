#pragma once
// The wallet: the player's money and audience. Every earning and purchase goes through it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/StateDump.h"
#include "game/economy/IncomeMeter.h"

namespace game {

class GameController : public engine::Component {
public:
    // Its part of the state dump: "wallet".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);

    using RefreshMoneyReceived = std::function<void()>;
    using RefreshAudienceReceived = std::function<void()>;

    static inline engine::SceneSlot<GameController> Instance;
    // Static, so that the interface can subscribe without the wallet at hand; the wallet's scene clears them.
    static inline engine::SceneEvent OnRefreshMoneyReceived;
    static inline engine::SceneEvent OnRefreshAudienceReceived;

    double CurrentCountAudience = 0;
    double CurrentCountMoney = 0;

    // The wallet never refuses: callers that spend compare with the balance first.
    void AddMoney(double _count);
    void SubtractMoney(double _count);
    void AddAudience(double _count);
    void SubtractAudience(double _count);
    // What the studio earns by its work (equipment, castings, rooms): the fame multiplier applies, and
    // the meter of the away earnings counts it.
    void AddIncome(double _money, double _audience);

    // 1 plus the bonus of the studio's fame; set by the concert.
    double IncomeMultiplier = 1;
    IncomeMeter Income;

    void SavePrefs();
    void LoadPrefs();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;
};

} // namespace game
