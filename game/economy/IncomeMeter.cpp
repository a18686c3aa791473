/*
 * Sums earnings in a ring of 30 buckets of ten seconds, which Record reuses as time goes round and
 * Rate turns into an average per second.
 */
#include "game/economy/IncomeMeter.h"

#include <algorithm>
#include <cmath>

namespace game {

void IncomeMeter::Record(double _time, double _money, double _audience) {
    if (first_ < 0) first_ = _time;
    const long index = static_cast<long>(std::floor(_time / kBucketSeconds));
    Bucket& b = buckets_[static_cast<std::size_t>(index % kBuckets)];
    // At 305 s the index is 30, which shares slot 0 with index 0; the mismatch clears the old sums
    // first.
    if (b.index != index) b = {index, 0, 0};
    b.money += _money;
    b.audience += _audience;
}

bool IncomeMeter::Rate(double _now, double& _money, double& _audience) const {
    _money = _audience = 0;
    if (first_ < 0) return false;
    const long now = static_cast<long>(std::floor(_now / kBucketSeconds));
    for (const Bucket& b : buckets_)
        if (b.index >= 0 && b.index > now - kBuckets && b.index <= now) {
            _money += b.money;
            _audience += b.audience;
        }
    // Early on the divisor is the time since the first record, later the full 300 s.
    const double span = std::min(_now - first_, kBucketSeconds * kBuckets);
    if (span < kShortestSpan) {
        _money = _audience = 0;
        return false;
    }
    _money /= span;
    _audience /= span;
    return true;
}

} // namespace game
