#pragma once
// Concert readiness: counts the purchased work places.
#include "engine/core/Component.h"

namespace game {

class ConcertController : public engine::Component {
public:
    static inline ConcertController* Instance = nullptr;

    int CountWorkPlacePurchasing = 0;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

} // namespace game
