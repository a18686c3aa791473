#include "game/ui/WindowAway.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/NumericText.h"
#include "game/ads/Ads.h"
#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"
#include "game/economy/StoredNumber.h"
#include "game/tutorial/TutorRequests.h"

namespace game {

namespace {
constexpr const char* kLastSaveKey = "LastSaveUnixTime";
constexpr const char* kMoneyRateKey = "AwayMoneyPerSecond";
constexpr const char* kAudienceRateKey = "AwayAudiencePerSecond";
// What the window offered and was not collected yet: offered again on the next start.
constexpr const char* kPendingSecondsKey = "AwayPendingSeconds";
constexpr const char* kPendingMoneyKey = "AwayPendingMoney";
constexpr const char* kPendingAudienceKey = "AwayPendingAudience";

double SaneRate(double _rate) { return std::isfinite(_rate) && _rate > 0 ? _rate : 0.0; }
} // namespace

void WindowAway::DescribeFields(engine::Fields<WindowAway>& f) {
    DescribeWindowFields(f);
    AddLabel(f, "TimeLabel", &WindowAway::TimeLabel);
    AddLabel(f, "MoneyLabel", &WindowAway::MoneyLabel);
    AddLabel(f, "AudienceLabel", &WindowAway::AudienceLabel);
    f.Add("DoubleButton", &WindowAway::DoubleButton)
        .Method("Collect", &WindowAway::Collect)
        .Method("CollectDouble", &WindowAway::CollectDouble);
}

void WindowAway::Awake() { Instance.Claim(this, scene()); }

void WindowAway::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    const auto* away = scene.FindComponent<WindowAway>();
    if (!away) {
        dump["away"] = nullptr;
        return;
    }
    dump["away"] = {{"seconds", away->Last.seconds},
                    {"money", away->Last.money},
                    {"audience", away->Last.audience},
                    {"shown", away->IsShown()}};
}

void WindowAway::LoadPrefs() {
    MoneyPerSecond = SaneRate(ReadStoredNumber(host(), kMoneyRateKey, "0"));
    AudiencePerSecond = SaneRate(ReadStoredNumber(host(), kAudienceRateKey, "0"));
    Pending.seconds = SaneRate(ReadStoredNumber(host(), kPendingSecondsKey, "0"));
    Pending.money = SaneRate(ReadStoredNumber(host(), kPendingMoneyKey, "0"));
    Pending.audience = SaneRate(ReadStoredNumber(host(), kPendingAudienceKey, "0"));
}

void WindowAway::SavePrefs() {
    // The rate of this run's last minutes; a run too short to measure keeps the one before.
    if (GameController::Instance) {
        double money = 0, audience = 0;
        if (GameController::Instance->Income.Rate(time().time, money, audience)) {
            MoneyPerSecond = money;
            AudiencePerSecond = audience;
        }
    }
    WriteStoredNumber(host(), kMoneyRateKey, MoneyPerSecond);
    WriteStoredNumber(host(), kAudienceRateKey, AudiencePerSecond);
    WriteStoredNumber(host(), kPendingSecondsKey, Pending.seconds);
    WriteStoredNumber(host(), kPendingMoneyKey, Pending.money);
    WriteStoredNumber(host(), kPendingAudienceKey, Pending.audience);
    prefs().SetInt(kLastSaveKey, static_cast<int>(host().clock.Now()));
    prefs().Flush();
}

void WindowAway::Start() {
    Window::Start();
    LoadPrefs();
    if (prefs().HasKey(kLastSaveKey)) Credit(host().clock.Now() - prefs().GetInt(kLastSaveKey, 0));
    // Left uncollected last time: offered again.
    if (!IsShown() && Pending.Any()) {
        RefreshUI();
        ShowWindow();
    }
}

void WindowAway::Credit(std::int64_t _secondsAway) {
    // The tutorial sets the balances itself: nothing is credited before it is done.
    if (!TutorRequests::IsComplete()) return;
    const AwayCredit credit = AwayCredit::For(_secondsAway, MoneyPerSecond, AudiencePerSecond);
    Log("Away for " + std::to_string(_secondsAway) + " s: " + engine::FormatGeneral(credit.money, host().culture) +
        " money, " + engine::FormatGeneral(credit.audience, host().culture) + " audience");
    if (!credit.Any()) return;
    Last = credit;
    // A second absence before the first was collected adds to it.
    Pending.seconds += credit.seconds;
    Pending.money += credit.money;
    Pending.audience += credit.audience;
    RefreshUI();
    ShowWindow();
}

void WindowAway::RefreshUI() {
    TimeLabel.Set(FormattingNum::FullFormatTime(static_cast<float>(Pending.seconds)));
    MoneyLabel.Set(FormattingNum::Shown(Pending.money));
    AudienceLabel.Set(FormattingNum::Shown(Pending.audience));
}

void WindowAway::Retranslate() {
    if (IsShown()) RefreshUI();
}

void WindowAway::Update() {
    if (!DoubleButton) return;
    using Zanthel::Ads::Ads;
    // Offline, or with no video ready, the window offers Collect alone.
    const bool canDouble = IsShown() && Ads::Loaded(Ads::AdType::RewardedVideo);
    if (DoubleButton->ActiveSelf() != canDouble) DoubleButton->SetActive(canDouble);
}

void WindowAway::Collect() { Pay(1); }

void WindowAway::CollectDouble() {
    if (!IsShown() || !Pending.Any()) return;
    using Zanthel::Ads::Ads;
    // Paid twice only when the video is watched to the end; closed early, the window stays to collect.
    Ads::Show(Ads::AdType::RewardedVideo, [this] { Pay(2); }, [this] { Log("Rewarded Ad: Closed"); });
}

void WindowAway::Pay(double _times) {
    if (!IsShown() || !Pending.Any()) return;
    if (GameController::Instance) {
        GameController::Instance->AddMoney(Pending.money * _times);
        GameController::Instance->AddAudience(Pending.audience * _times);
    }
    Pending = {};
    CloseWindow();
}

void WindowAway::OnApplicationPause(bool _paused) {
    if (!_paused) {
        if (pausedAt_) Credit(host().clock.Now() - *pausedAt_);
        pausedAt_.reset();
        return;
    }
    // What the window offers is saved with the rest: closed from the background, it is offered again.
    pausedAt_ = host().clock.Now();
    SavePrefs();
}

void WindowAway::OnApplicationQuit() { SavePrefs(); }

} // namespace game
