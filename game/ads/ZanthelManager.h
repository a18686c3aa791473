#pragma once
// The advertising library's own scene object, on which its routines run: the mediation adapter is a
// plain object and cannot own routines itself.
#include "engine/core/Component.h"

namespace engine {
class Scene;
}

namespace Zanthel::Manager {

class ZanthelManager {
public:
    static constexpr const char* _helperName = "[ZanthelManager]";

    class Helper : public engine::Component {
    public:
        void Awake() override;
        void OnDestroy() override;
    };

    static inline Helper* helper = nullptr;

    // Makes the helper's object unless a live one exists.
    static void InstantateHelper(engine::Scene& _scene);
};

} // namespace Zanthel::Manager
