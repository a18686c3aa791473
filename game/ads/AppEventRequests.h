#pragma once
// Named app events for the social network's analytics. The analytics component fills it in;
// with none present, events go nowhere.
#include <string>

#include "engine/core/SceneSlot.h"

namespace game {

class AppEventRequests {
public:
    virtual ~AppEventRequests() = default;
    virtual void SendEvent(const std::string& _name) = 0;
    // An event with a number to sum ("TutorStep" and its step); a service without numbers drops it.
    virtual void SendEvent(const std::string& _name, float _value) {
        (void)_value;
        SendEvent(_name);
    }

    static inline engine::SceneSlot<AppEventRequests> Current;
    static void Send(const std::string& _name) {
        if (Current) Current->SendEvent(_name);
    }
    static void Send(const std::string& _name, float _value) {
        if (Current) Current->SendEvent(_name, _value);
    }
};

} // namespace game
