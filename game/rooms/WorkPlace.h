#pragma once
// A spot where one person works on a timer: the timer, the progress circle, and whether the worker is there.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class GameObject;
}

namespace game {

class Human;
class CircleIndicator;

class WorkPlace : public engine::Component {
public:
    Human* CurrentSpeaker = nullptr;
    int CurrentLevel = 0;
    float PlaceTimerMax = 0;
    float PlaceTimerCurrent = 0;
    bool InProgress = false;
    CircleIndicator* IndicatorGO = nullptr;
    engine::GameObject* PivotEnter = nullptr;  // where the worker stands; the place itself when absent
    bool HumanInPlace = false;

    static void DescribeFields(engine::Fields<WorkPlace>& f);

    virtual void MyStart();
    virtual void UpdateTimer();
    virtual void HumanPlaceUpdate() {}
    // Nothing for the frame step to do until work begins or a worker sits down: it leaves the host's
    // per-frame pass and Wake brings it back.
    virtual bool Idle() const { return !InProgress && !(HumanInPlace && CurrentSpeaker); }
    void Wake() { SetStepping(true); }
    void UpdateIndicator();
    bool SpeakerInPlace() const;
    // The indicator's object, shown while work runs.
    void SetIndicatorVisible(bool _visible);

    void Start() override { MyStart(); }
    void Update() override;
};

} // namespace game
