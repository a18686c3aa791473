#pragma once
// An automatic door: opens when a person steps into its trigger volume, closes a while after the last left.
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class Animator;
class TriggerVolume;
} // namespace engine

namespace game {

class DoorController : public engine::Component {
public:
    engine::Animator* _selfAnimator = nullptr;  // designer value: states "Open" and "Close"
    bool IsOpen = false;
    // The people inside the door's volume, each once.
    std::vector<engine::TriggerVolume*> ObjectInTriger;

    static void DescribeFields(engine::Fields<DoorController>& f);

    void Start() override;
    void OnTriggerEnter(engine::TriggerVolume& _other) override;
    void OnTriggerExit(engine::TriggerVolume& _other) override;

private:
    engine::Routine CloseDoor();
};

} // namespace game
