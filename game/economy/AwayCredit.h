#pragma once
// What the studio earned while the player was away: its income rate over the time away, up to a cap.
#include <cstdint>

namespace game {

struct AwayCredit {
    static constexpr std::int64_t kShortestAbsence = 60;       // seconds; a shorter one credits nothing
    static constexpr std::int64_t kLongestCredited = 8 * 3600;  // a longer absence credits this much

    double seconds = 0;  // the time credited, after the cap
    double money = 0;
    double audience = 0;

    bool Any() const { return money > 0 || audience > 0; }

    // A clock that went backwards, or a moment away, credits nothing; rates that are not sane numbers
    // (a damaged save) count as none.
    static AwayCredit For(std::int64_t _secondsAway, double _moneyPerSecond, double _audiencePerSecond);
};

} // namespace game
