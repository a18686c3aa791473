#pragma once
// What the studio earned over the last minutes of play, as a rate: the studio earns at that rate while
// the player is away.
#include <array>

namespace game {

class IncomeMeter {
public:
    static constexpr double kBucketSeconds = 10;
    static constexpr int kBuckets = 30;  // five minutes
    static constexpr double kShortestSpan = 60;  // a shorter measure says too little

    // Game time in seconds and what was earned at that moment.
    void Record(double _time, double _money, double _audience);
    // Money and audience per second over the last five minutes (or the play so far, at least a minute);
    // false when less than a minute was played.
    bool Rate(double _now, double& _money, double& _audience) const;

private:
    struct Bucket {
        long index = -1;
        double money = 0, audience = 0;
    };
    std::array<Bucket, kBuckets> buckets_{};
    double first_ = -1;  // the time of the first record
};

} // namespace game
