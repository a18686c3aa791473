/*
 * Runs a button that slides in and out on one timer and lends its data to the window that presents
 * its offer. Update adds up frame time and flips CurrentState when the current phase reaches its
 * limit; RestingPos turns that state and aside_ into a target, which SlideTo hands to the tweens.
 * OpenBoosterWindow passes the booster to WindowBoosterAds, which works out the sum from
 * CountAdShow and MultiplierReward and calls Hide once the video has paid.
 */
#include "game/ads/Booster.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/WindowBoosterAds.h"
#include "game/config/CheckedTables.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/WindowsController.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 1.f;
// Out of a window's way before a finger can reach the window's controls (it slides in over 0.2 s).
constexpr float kAsideSeconds = 0.15f;

// Without a controller no window counts as shown, so the booster never steps aside.
bool WindowShown() { return WindowsController::Instance && WindowsController::Instance->WindowActive; }
constexpr std::array<engine::EnumName, 2> kStateNames{{{"Hide", 0}, {"Show", 1}}};
} // namespace

const char* BoosterStateName(Booster::State _state) { return _state == Booster::State::Show ? "Show" : "Hide"; }

void Booster::DescribeFields(engine::Fields<Booster>& f) {
    f.Add("BoosterRT", &Booster::BoosterRT)
        .Add("HidePos", &Booster::HidePos)
        .Add("ShowPos", &Booster::ShowPos)
        .Add("MaxTimeHide", &Booster::MaxTimeHide)
        .Add("MaxTimeShow", &Booster::MaxTimeShow)
        .Add("CurrentTimeShow", &Booster::CurrentTimeShow)
        .Add("MultiplierReward", &Booster::MultiplierReward)
        .Add("CountAdShow", &Booster::CountAdShow)
        .Add("NameLabel", &Booster::NameLabel)
        .Add("DescLabel", &Booster::DescLabel)
        .Enum("CurrentState", &Booster::CurrentState, kStateNames)
        .Method("OpenBoosterWindow", &Booster::OpenBoosterWindow);
}

void Booster::Start() {
    if (!BoosterRT) Log(gameObject()->Path() + ": the booster has no BoosterRT rectangle; it cannot slide");
    // This hide counts too: from a CountAdShow of 0, the booster first slides in with 1.
    Hide();
}

void Booster::Update() {
    // Nothing may lie over a window's controls: the booster steps aside while one is shown.
    if (WindowShown() != aside_) {
        // Flipped only on a change, so the slide starts once as a window opens or closes and is
        // not restarted each frame.
        aside_ = !aside_;
        SlideTo(RestingPos(), aside_ ? kAsideSeconds : kSlideSeconds);
    }
    // One clock serves both phases and keeps running behind a window; with the defaults it allows
    // 100 s hidden, then 30 s shown.
    CurrentTimeShow += time().deltaTime;
    if (CurrentState == State::Hide && CurrentTimeShow >= MaxTimeHide) {
        CurrentState = State::Show;
        // While aside this target is still HidePos: the turn begins unseen and without sound, and
        // the booster slides in if the window closes before the turn ends.
        SlideTo(RestingPos(), kSlideSeconds);
        CurrentTimeShow = 0.f;
        if (!aside_) SoundRequests::Request(SoundType::BoosterShow);
    }
    if (CurrentState == State::Show && CurrentTimeShow >= MaxTimeShow) Hide();
}

void Booster::Show() {
    CurrentState = State::Show;
    SlideTo(RestingPos(), kSlideSeconds);
}

void Booster::Hide() {
    CurrentState = State::Hide;
    ++CountAdShow;
    SlideTo(HidePos, kSlideSeconds);
    CurrentTimeShow = 0.f;
}

float Booster::RestingPos() const { return CurrentState == State::Show && !aside_ ? ShowPos : HidePos; }

void Booster::OpenBoosterWindow() {
    // A tap on a booster still sliding out of a window's way belongs to the window.
    if (WindowShown()) return;
    auto* controller = WindowsController::Instance.get();
    // The cast gives null both for an empty slot and for a window of another type, so one check
    // below covers every case.
    auto* window = controller ? dynamic_cast<WindowBoosterAds*>(controller->WindowBooster) : nullptr;
    if (!window) {
        Log(gameObject()->Path() + ": no booster window among the windows; the offer cannot open");
        return;
    }
    window->InitBooster(*this);
}

// A slide out that starts during a slide in wins: the tweens replace the slide under way.
void Booster::SlideTo(float _x, float _seconds) { host().tweens.Slide(BoosterRT, 0, _x, _seconds); }

void Booster::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto boosters = engine::StateDump::array();
    for (const Booster* b : scene.FindComponents<Booster>())
        boosters.push_back({{"path", b->gameObject()->Path()},
                            {"state", BoosterStateName(b->CurrentState)},
                            {"count", b->CountAdShow},
                            {"time", b->CurrentTimeShow},
                            {"multiplier", b->MultiplierReward}});
    dump["boosters"] = boosters;
}

void Booster::CheckFields(const Booster& self, engine::FieldCheck& check) {
    const auto* tables = check.Data<CheckedTables>();
    if (!tables) return;
    if (!self.NameLabel.empty()) tables->NeedsTranslation(check, "NameLabel", self.NameLabel);
    if (!self.DescLabel.empty()) tables->NeedsTranslation(check, "DescLabel", self.DescLabel);
}

} // namespace game
