/*
 * Holds the two balances in memory and moves them to and from the preferences as text. The add and
 * subtract methods change a balance first and raise its event afterwards, so a subscriber that
 * reads the wallet sees the new amount. Awake has to bind both events to the scene before
 * LoadPrefs, which already raises one. Changes are not written as they happen: here only a pause
 * or a quit saves.
 */
#include "game/economy/GameController.h"

#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/economy/StoredNumber.h"

namespace game {

namespace {
constexpr const char* kMoneyKey = "CurrentCountMoney";
constexpr const char* kAudienceKey = "CurrentCountAudience";
constexpr const char* kMoneyDefault = "1000";
constexpr const char* kAudienceDefault = "0";
constexpr double kDebugKeyAmount = 10000;
} // namespace

void GameController::AddMoney(double _count) {
    CurrentCountMoney += _count;
    OnRefreshMoneyReceived.Raise();
}

void GameController::SubtractMoney(double _count) {
    CurrentCountMoney -= _count;
    OnRefreshMoneyReceived.Raise();
}

void GameController::AddAudience(double _count) {
    CurrentCountAudience += _count;
    OnRefreshAudienceReceived.Raise();
}

void GameController::SubtractAudience(double _count) {
    CurrentCountAudience -= _count;
    OnRefreshAudienceReceived.Raise();
}

void GameController::AddIncome(double _money, double _audience) {
    // The multiplier is applied before both the record and the balances. With 1.5, earnings of 100
    // and 10 are recorded and added as 150 and 15, so a rate read from the meter already contains
    // the bonus.
    const double money = _money * IncomeMultiplier, audience = _audience * IncomeMultiplier;
    Income.Record(time().time, money, audience);
    AddMoney(money);
    AddAudience(audience);
}

void GameController::SavePrefs() {
    WriteStoredNumber(host(), kMoneyKey, CurrentCountMoney);
    WriteStoredNumber(host(), kAudienceKey, CurrentCountAudience);
    prefs().Flush();
}

void GameController::LoadPrefs() {
    // A save without these keys starts the player at 1000 money and 0 audience.
    CurrentCountMoney = ReadStoredNumber(host(), kMoneyKey, kMoneyDefault);
    CurrentCountAudience = ReadStoredNumber(host(), kAudienceKey, kAudienceDefault);
    // Only money: the interface refreshes audience itself when it starts.
    OnRefreshMoneyReceived.Raise();
}

void GameController::Awake() {
    Instance.Claim(this, scene());
    OnRefreshMoneyReceived.BindTo(scene());
    OnRefreshAudienceReceived.BindTo(scene());
    LoadPrefs();
}

void GameController::Update() {
    if (input().GetKeyDown(engine::KeyCode::Alpha2)) AddMoney(kDebugKeyAmount);
    if (input().GetKeyDown(engine::KeyCode::Alpha3)) AddAudience(kDebugKeyAmount);
}

void GameController::OnApplicationPause(bool _paused) {
    if (_paused) SavePrefs();
}

void GameController::OnApplicationQuit() { SavePrefs(); }

void GameController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    engine::StateDump wallet = engine::StateDump::object();
    // With no wallet in the scene the dump still gets a "wallet" entry, but an empty one.
    if (const auto* gc = scene.FindComponent<GameController>()) {
        wallet["money"] = gc->CurrentCountMoney;
        wallet["audience"] = gc->CurrentCountAudience;
    }
    dump["wallet"] = wallet;
}

} // namespace game
