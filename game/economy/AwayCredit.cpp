/*
 * Turns an absence and two income rates into the amounts to credit, counting an unusable rate as
 * zero.
 */
#include "game/economy/AwayCredit.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
double SaneRate(double _rate) { return std::isfinite(_rate) && _rate > 0 ? _rate : 0.0; }
} // namespace

AwayCredit AwayCredit::For(std::int64_t _secondsAway, double _moneyPerSecond, double _audiencePerSecond) {
    AwayCredit credit;
    if (_secondsAway < kShortestAbsence) return credit;
    // Ten hours, 36000 s, are cut to 28800; at 2 money per second that credits 57600.
    credit.seconds = static_cast<double>(std::min(_secondsAway, kLongestCredited));
    credit.money = SaneRate(_moneyPerSecond) * credit.seconds;
    credit.audience = SaneRate(_audiencePerSecond) * credit.seconds;
    return credit;
}

} // namespace game
