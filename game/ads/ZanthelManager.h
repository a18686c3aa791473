#pragma once
// The advertising library's own scene object, on which its routines run: the mediation adapter is a
// plain object and cannot own routines itself.
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"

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
    };

    static inline engine::SceneSlot<Helper> helper;

    // Makes the helper's object unless a live one exists.
    static void InstantateHelper(engine::Scene& _scene);
};

} // namespace Zanthel::Manager
