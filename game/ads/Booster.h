#pragma once
// A booster: a button off the screen's edge that slides in at intervals and offers money for a
// rewarded video. Its offer grows every time it slides away.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"

namespace engine {
class RectTransform;
}

namespace game {

class Booster : public engine::Component {
public:
    enum class State { Hide = 0, Show = 1 };

    // Designer values.
    engine::RectTransform* BoosterRT = nullptr;
    float HidePos = 0.f;
    float ShowPos = 0.f;
    float MaxTimeHide = 100.f;
    float MaxTimeShow = 30.f;
    float CurrentTimeShow = 0.f;
    int MultiplierReward = 1;
    int CountAdShow = 0;  // hides so far; drives the offer
    std::string NameLabel;
    std::string DescLabel;
    State CurrentState = State::Hide;

    void Show();
    void Hide();
    void OpenBoosterWindow();

    void Start() override;
    void Update() override;

    // Its part of the state dump: "boosters".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Booster>& f);
    static void CheckFields(const Booster& self, engine::FieldCheck& check);

private:
    void SlideTo(float _x, float _seconds);
    // Where it rests now: out while hidden or while a window is shown.
    float RestingPos() const;
    bool aside_ = false;
};

const char* BoosterStateName(Booster::State _state);

} // namespace game
