#pragma once
// Holds the scene's two boosters; each runs by itself.
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"

namespace game {

class Booster;

class BoosterController : public engine::Component {
public:
    static inline engine::SceneSlot<BoosterController> Instance;

    // Designer values.
    Booster* BoosterMoneyX1 = nullptr;
    Booster* BoosterMoneyX2 = nullptr;

    void Start() override { Instance.Claim(this, scene()); }

    static void DescribeFields(engine::Fields<BoosterController>& f);
};

} // namespace game
