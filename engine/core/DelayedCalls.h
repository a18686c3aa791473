#pragma once
// Calls of a component's member after a delay of scaled time, optionally repeating.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class Component;

class DelayedCalls {
public:
    explicit DelayedCalls(const Time& time) : time_(time) {}

    void Add(const Component* owner, std::string key, double delay, double repeat, std::function<void()> call);
    // An empty key cancels every call of the owner.
    void Cancel(const Component* owner, const std::string& key);
    bool Pending(const Component* owner, const std::string& key) const;
    // Runs every call that is due, earliest first.
    void Step();

private:
    struct Call {
        const Component* owner;
        std::string key;
        double due;
        double repeat;  // < 0: once
        std::function<void()> call;
        unsigned long order;
        bool cancelled = false;
    };
    const Time& time_;
    std::vector<Call> calls_;
    unsigned long nextOrder_ = 0;
};

} // namespace engine
