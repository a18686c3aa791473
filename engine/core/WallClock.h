#pragma once
// The device's calendar clock in whole seconds since 1970, which goes on while the game is closed or in
// the background (unlike the game's own time). Tests and tools set their own.
#include <cstdint>
#include <functional>

namespace engine {

struct WallClock {
    std::function<std::int64_t()> now;  // none: the system's clock

    std::int64_t Now() const { return now ? now() : SystemNow(); }
    static std::int64_t SystemNow();
};

} // namespace engine
