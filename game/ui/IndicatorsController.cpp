/*
 * Copies a scene template into a progress circle on request, hangs it under the container and ties
 * it to its target. Awake claims two slots, so callers can ask through IndicatorRequests without
 * knowing this class. Both log messages share one flag, so at most one of them is written in the
 * component's life.
 */
#include "game/ui/IndicatorsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ui/CircleIndicator.h"

namespace game {

void IndicatorsController::DescribeFields(engine::Fields<IndicatorsController>& f) {
    f.Add("CircleIndicatorTemplate", &IndicatorsController::CircleIndicatorTemplate)
        .Add("IndicatorContainer", &IndicatorsController::IndicatorContainer);
}

void IndicatorsController::Awake() {
    Instance.Claim(this, scene());
    IndicatorRequests::Current.Claim(this, scene());
}

CircleIndicator* IndicatorsController::CreateCircleIndicator(engine::GameObject* _target) {
    engine::GameObject* copy =
        scene().HasTemplate(CircleIndicatorTemplate) ? scene().Instantiate(CircleIndicatorTemplate, glm::vec3(0.f)) : nullptr;
    auto* indicator = copy ? copy->GetComponent<CircleIndicator>() : nullptr;
    if (!indicator) {
        // Work goes on without circles; the designer hears of it once, not once per work place.
        if (!reported_)
            Log(gameObject()->Path() + ": IndicatorsController.CircleIndicatorTemplate \"" + CircleIndicatorTemplate +
                (copy ? "\" has no CircleIndicator on its root" : "\" is no template of the scene") +
                "; work places get no progress circle");
        reported_ = true;
        // The copy is already in the scene here, so it is switched off rather than left showing.
        if (copy) copy->SetActive(false);
        return nullptr;
    }
    if (!IndicatorContainer && !reported_) {
        Log(gameObject()->Path() + ": IndicatorsController has no IndicatorContainer; progress circles are on no canvas");
        reported_ = true;
    }
    copy->SetParent(IndicatorContainer, true);
    // Set after the parenting, so the circle ends at a local scale of one under its container.
    copy->transform.localScale = glm::vec3(1.f);
    indicator->TargetFollow = _target;
    return indicator;
}

} // namespace game
