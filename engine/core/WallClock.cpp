/*
 * Reads the system clock in whole seconds, dropping any fraction.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {

std::int64_t WallClock::SystemNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace engine
