#pragma once
// An effect that plays once and hides itself: its object switches itself off after `seconds` of being
// shown, ready to be shown again. Room reward effects and purchase bursts use it.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class AutoHide : public Component {
public:
    // Designer values.
    float seconds = 1.5f;

    void Update() override;

    static void DescribeFields(Fields<AutoHide>& f);

private:
    float shownFor_ = 0.f;
};

} // namespace engine
