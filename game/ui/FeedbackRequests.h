#pragma once
// Interface sounds and progress circles, as the rest of the game asks for them.
// The sound and indicator components fill these in; with none present, requests do nothing.
#include "engine/core/SceneSlot.h"
#include "game/ui/SoundType.h"

namespace engine {
class GameObject;
}

namespace game {

class CircleIndicator;

class SoundRequests {
public:
    virtual ~SoundRequests() = default;
    virtual void Play(SoundType _type) = 0;

    static inline engine::SceneSlot<SoundRequests> Current;
    static void Request(SoundType _type) {
        if (Current) Current->Play(_type);
    }
};

class IndicatorRequests {
public:
    virtual ~IndicatorRequests() = default;
    // A progress circle that hangs over `_target`; its object starts switched off.
    virtual CircleIndicator* CreateCircleIndicator(engine::GameObject* _target) = 0;

    static inline engine::SceneSlot<IndicatorRequests> Current;
};

} // namespace game
