#pragma once
// Makes the progress circles that hang over the work places.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

class IndicatorsController : public engine::Component, public IndicatorRequests {
public:
    static inline engine::SceneSlot<IndicatorsController> Instance;

    // Designer values.
    std::string CircleIndicatorTemplate;  // its root carries a CircleIndicator
    engine::GameObject* IndicatorContainer = nullptr;

    static void DescribeFields(engine::Fields<IndicatorsController>& f);

    void Awake() override;
    // Null, with one line in the log, when the template cannot give an indicator.
    CircleIndicator* CreateCircleIndicator(engine::GameObject* _target) override;

private:
    bool reported_ = false;
};

} // namespace game
