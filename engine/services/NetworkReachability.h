#pragma once
// The device's network reachability, as the platform reports it. Here it is a setting
// (--offline makes it unreachable); any thread may read it.
#include <atomic>

namespace engine {

class NetworkReachability {
public:
    enum class Kind { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

    Kind Get() const { return kind_.load(std::memory_order_relaxed); }
    void Set(Kind kind) { kind_.store(kind, std::memory_order_relaxed); }
    bool IsReachable() const { return Get() != Kind::NotReachable; }

private:
    std::atomic<Kind> kind_{Kind::ReachableViaLocalAreaNetwork};
};

} // namespace engine
