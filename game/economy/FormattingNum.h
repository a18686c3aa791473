#pragma once
// Short texts of balances and durations for the interface: 1.23K, 4.50M, 01:15.
#include <string>

namespace game {

// Never placed in a scene: only its static helpers are used.
class FormattingNum {
public:
    // At most three digits before the point and two after it, with a suffix from K to Sx; below 1000
    // the whole number alone. Invariant text; halves round away from zero.
    static std::string Get(double num);
    // The same as the interface language writes it, for every amount on screen (balances, revenues and
    // prices alike): a decimal comma in Russian, Spanish, Portuguese, German and French, a point in
    // English, Chinese, Japanese and Korean; the suffixes K to Sx in every language.
    static std::string Shown(double num);
    // Minutes and seconds, "01:15"; whole hours are left out.
    static std::string FormatTime(float time);
    // Total hours, minutes and seconds, "25:00:00".
    static std::string FullFormatTime(float time);
};

} // namespace game
