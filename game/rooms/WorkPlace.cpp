/*
 * Runs one work place's frame: it advances the timer while a worker is present and work is in
 * progress, shows the share done on the circle, then lets the derived class act through
 * HumanPlaceUpdate. When nothing is left to do it stops stepping until Wake.
 */
#include "game/rooms/WorkPlace.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "game/people/Human.h"
#include "game/ui/CircleIndicator.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

namespace {
constexpr float kDefaultWorkSeconds = 30;
constexpr double kArrivalRadiusAtPivot = 0.2;
constexpr double kArrivalRadiusAtPlace = 0.35;
} // namespace

void WorkPlace::DescribeFields(engine::Fields<WorkPlace>& f) {
    f.Add("PivotEnter", &WorkPlace::PivotEnter).Add("PlaceTimerMax", &WorkPlace::PlaceTimerMax);
}

void WorkPlace::MyStart() {
    // Keeps the maximum above zero, since UpdateIndicator divides by it.
    if (PlaceTimerMax <= 0) PlaceTimerMax = kDefaultWorkSeconds;
    if (IndicatorRequests::Current) IndicatorGO = IndicatorRequests::Current->CreateCircleIndicator(gameObject());
}

void WorkPlace::UpdateTimer() {
    if (PlaceTimerMax > PlaceTimerCurrent && CurrentSpeaker && InProgress) PlaceTimerCurrent += time().deltaTime;
}

void WorkPlace::UpdateIndicator() {
    if (IndicatorGO) IndicatorGO->SetFill(PlaceTimerCurrent / PlaceTimerMax);
}

void WorkPlace::SetIndicatorVisible(bool _visible) {
    if (IndicatorGO) IndicatorGO->gameObject()->SetActive(_visible);
}

bool WorkPlace::SpeakerInPlace() const {
    if (!CurrentSpeaker) return false;
    const glm::dvec3 at(CurrentSpeaker->gameObject()->Position());
    const glm::dvec3 spot(PivotEnter ? PivotEnter->Position() : gameObject()->Position());
    // A worker 0.3 away counts as arrived at the place itself but not at a pivot.
    const double radius = PivotEnter ? kArrivalRadiusAtPivot : kArrivalRadiusAtPlace;
    return glm::distance(at, spot) < radius;
}

void WorkPlace::Update() {
    if (InProgress) UpdateIndicator();
    UpdateTimer();
    HumanPlaceUpdate();
    // Tested last, so work begun in HumanPlaceUpdate keeps the place stepping.
    if (Idle()) SetStepping(false);
}

} // namespace game
