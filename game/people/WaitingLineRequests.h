#pragma once
// What a person asks of the waiting line. The waiting line fills it in; with none, a guest is not queued.
#include "engine/core/SceneSlot.h"

namespace game {

class Human;

class WaitingLineRequests {
public:
    virtual ~WaitingLineRequests() = default;
    // A place in the line, or loafing when the line is full.
    virtual void AddGuest(Human* _human) = 0;

    static inline engine::SceneSlot<WaitingLineRequests> Current;
};

} // namespace game
