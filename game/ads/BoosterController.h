#pragma once
// Holds the scene's two boosters; each runs by itself.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class Booster;

class BoosterController : public engine::Component {
public:
    static inline BoosterController* Instance = nullptr;

    // Designer values.
    Booster* BoosterMoneyX1 = nullptr;
    Booster* BoosterMoneyX2 = nullptr;

    void Start() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    static void DescribeFields(engine::Fields<BoosterController>& f);
};

} // namespace game
