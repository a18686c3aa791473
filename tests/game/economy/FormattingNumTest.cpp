// The short texts of balances and durations.
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "game/economy/FormattingNum.h"

namespace {

using game::FormattingNum;

TEST(FormattingNum, ShortNumbers) {
    const struct {
        double num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999.4, "999"},
        {999.6, "1000"},  // rounded below the first bound: no suffix
        {0.5, "1"},       // halves away from zero
        {2.5, "3"},
        {-0.4, "0"},      // nothing left to sign
        {-999.6, "-1000"},
        {-5e6, "-5000000"},  // below 1000 however large: whole, no suffix
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1005, "1.01K"},  // 1.005 as it is shown, not as the double just below it
        {1e6 - 1, "1000.00K"},
        {1e6, "1.00M"},
        {2.5e6, "2.50M"},
        {4499999, "4.50M"},
        {1e9, "1.00B"},
        {7.77e12, "7.77T"},
        {1e15, "1.00Qa"},
        {3.14159e18, "3.14Qi"},
        {1e21, "1.00Sx"},
        {5e24, "5000.00Sx"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormattingNum::Get(c.num), c.text) << c.num;
}

TEST(FormattingNum, NumbersThatAreNoAmountDoNotThrow) {
    EXPECT_EQ(FormattingNum::Get(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(FormattingNum::Get(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

// Leaves digits where the next call's locals will lie, as earlier work on the stack does in a game.
[[gnu::noinline]] void LeaveDigitsOnTheStack() {
    volatile char scratch[4096];
    for (auto& c : scratch) c = '9';
}

// The same number gives the same text whatever the stack held before.
TEST(FormattingNum, TheTextDoesNotDependOnWhatWasOnTheStack) {
    for (const auto& [num, text] : {std::pair{30.0, "30"}, std::pair{11000.0, "11.00K"}, std::pair{2.5e6, "2.50M"}}) {
        LeaveDigitsOnTheStack();
        EXPECT_EQ(game::FormattingNum::Get(num), text);
    }
}

TEST(FormattingNum, Durations) {
    const struct {
        float time;
        const char* minutes;
        const char* full;
    } cases[] = {
        {0.f, "00:00", "00:00:00"},
        {75.f, "01:15", "00:01:15"},
        {3725.f, "02:05", "01:02:05"},  // whole hours are left out of the short form
        {59.9996f, "01:00", "00:01:00"},  // rounded to whole milliseconds first
        {59.4f, "00:59", "00:00:59"},
        {9e4f, "00:00", "25:00:00"},    // a day and an hour: hours in total
        {-75.f, "-01:15", "-00:01:15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormattingNum::FormatTime(c.time), c.minutes) << c.time;
        EXPECT_EQ(FormattingNum::FullFormatTime(c.time), c.full) << c.time;
    }
    EXPECT_EQ(FormattingNum::FormatTime(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

} // namespace
