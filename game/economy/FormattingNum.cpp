#include "game/economy/FormattingNum.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/text/NumericText.h"
#include "game/localization/LocalizationController.h"

namespace game {

namespace {

struct Scale {
    double below;
    double divisor;
    const char* suffix;
};

constexpr std::array<Scale, 6> kScales{{
    {1e6, 1e3, "K"},
    {1e9, 1e6, "M"},
    {1e12, 1e9, "B"},
    {1e15, 1e12, "T"},
    {1e18, 1e15, "Qa"},
    {1e21, 1e18, "Qi"},
}};
constexpr double kLastDivisor = 1e21;
constexpr const char* kLastSuffix = "Sx";

// The digits a double shows: it is read to 15 significant digits before the shown ones are rounded,
// so 1.005 shows as 1.01 although the nearest double lies just below it.
constexpr int kShownSignificantDigits = 15;

// TimeSpan's range in milliseconds; a longer time is shown as the longest one.
constexpr double kMaxMilliseconds = 922337203685477.0;

// `value` with exactly `decimals` digits after the point, halves away from zero.
std::string Fixed(double value, int decimals) {
    // to_chars writes no terminator, and the exponent is read up to one: without it, whatever the stack
    // held after the digits became part of the exponent.
    char buffer[64] = {};
    const auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific,
                                   kShownSignificantDigits - 1).ptr;
    // "d.dddddddddddddde+XX": the digits without the point, and where the point goes.
    std::string digits;
    const char* at = buffer;
    for (; at < end && *at != 'e'; ++at)
        if (*at != '.') digits += *at;
    const int exponent = std::atoi(at + 1);

    // Units of 10^-decimals: the integer part has exponent + 1 digits.
    const int kept = exponent + 1 + decimals;
    std::string units;
    if (kept > 0) {
        units = digits.substr(0, static_cast<std::size_t>(std::min<int>(kept, static_cast<int>(digits.size()))));
        units.append(static_cast<std::size_t>(std::max<int>(0, kept - static_cast<int>(digits.size()))), '0');
    }
    const bool roundUp = kept >= 0 && kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(units.size()) - 1;
        for (; i >= 0 && units[static_cast<std::size_t>(i)] == '9'; --i) units[static_cast<std::size_t>(i)] = '0';
        if (i < 0) units.insert(units.begin(), '1');
        else ++units[static_cast<std::size_t>(i)];
    }
    if (units.size() < static_cast<std::size_t>(decimals) + 1)
        units.insert(units.begin(), static_cast<std::size_t>(decimals) + 1 - units.size(), '0');
    if (decimals > 0) units.insert(units.end() - decimals, '.');

    // A negative amount that rounds to nothing is shown as plain zero.
    const bool zero = units.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + units;
}

std::string TwoDigits(long long value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Whole milliseconds, halves away from zero, as the duration is built.
long long Milliseconds(float time) {
    const double ms = static_cast<double>(time) * 1000.0;
    if (std::isnan(ms)) return 0;
    return std::llround(std::clamp(ms, -kMaxMilliseconds, kMaxMilliseconds));
}

} // namespace

std::string FormattingNum::Get(double num) {
    if (!std::isfinite(num)) return engine::FormatGeneral(num, engine::Culture::Invariant());
    if (num < 1000) return Fixed(num, 0);
    for (const Scale& scale : kScales)
        if (num < scale.below) return Fixed(num / scale.divisor, 2) + scale.suffix;
    return Fixed(num / kLastDivisor, 2) + kLastSuffix;
}

std::string FormattingNum::Shown(double num) {
    std::string text = Get(num);
    if (LocalizationController::Instance && LocalizationController::Instance->WritesDecimalComma())
        std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::string FormattingNum::FormatTime(float time) {
    const long long ms = Milliseconds(time);
    const long long seconds = std::llabs(ms) / 1000;
    return (ms <= -1000 ? "-" : "") + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
}

std::string FormattingNum::FullFormatTime(float time) {
    const long long ms = Milliseconds(time);
    const long long seconds = std::llabs(ms) / 1000;
    return (ms <= -1000 ? "-" : "") + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60);
}

} // namespace game
