/*
 * Converts doubles to text and back with a culture's decimal separator, independent of the C
 * locale. Formatting lets to_chars do the rounding, then lays out the digits and exponent itself;
 * parsing trims and normalises the text before from_chars reads it. Both use the same words for
 * NaN and infinity, so these read back as written.
 */
#include "engine/text/NumericText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/Ascii.h"

namespace engine {
namespace {

constexpr int kMaxSignificantDigits = std::numeric_limits<double>::max_digits10;
constexpr int kMinExponentDigits = 2;
// 0.0001 is still written plainly; 0.00001 becomes "1E-05".
constexpr int kLowestPlainExponent = -4;
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kWhitespace = " \t\n\r\f\v";

} // namespace

std::string FormatGeneral(double value, const Culture& culture, int significantDigits) {
    if (std::isnan(value)) return std::string(kNaN);
    if (std::isinf(value)) return value < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
    // Negative zero ends here too and loses its sign. Further down, zero would have all its digits
    // trimmed away, leaving nothing for digits.front() to return.
    if (value == 0) return "0";
    const int precision = std::clamp(significantDigits, 1, kMaxSignificantDigits);

    // Round once, in scientific form: the exponent after rounding decides the layout (9.9999…e14 → 1E+15).
    char buffer[64];
    // The precision of to_chars counts digits after the point, hence one less. With 3 significant
    // digits 1234.5 gives "1.23e+03", so digits is "123" and the exponent 3.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    const std::string_view scientific(buffer, written.ptr);
    const auto e = scientific.find('e');

    std::string digits;
    for (char c : scientific.substr(0, e))
        if (IsAsciiDigit(c)) digits += c;
    digits.erase(digits.find_last_not_of('0') + 1);

    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 1);
    // from_chars accepts a minus but not a plus, so a leading plus is stepped over.
    std::from_chars(exponentText.data() + (exponentText.front() == '+'), exponentText.data() + exponentText.size(), exponent);

    std::string text = value < 0 ? "-" : "";
    const std::string& separator = culture.decimalSeparator;
    // An exponent equal to the precision already needs more integer digits than were asked for: at
    // 3 digits, 999 stays plain and 1000 becomes "1E+03".
    if (exponent < kLowestPlainExponent || exponent >= precision) {
        text += digits.front();
        if (digits.size() > 1) text += separator + digits.substr(1);
        const std::string magnitude = std::to_string(std::abs(exponent));
        text += exponent < 0 ? "E-" : "E+";
        text += std::string(std::max<int>(0, kMinExponentDigits - int(magnitude.size())), '0') + magnitude;
    } else if (exponent >= 0) {
        // 1200 has the digits "12" and exponent 3, so two zeros fill it up to four places. 123.4
        // has "1234" and exponent 2, so the separator goes after the third digit.
        const auto integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            text += digits.substr(0, integerDigits) + separator + digits.substr(integerDigits);
        }
    } else {
        // 0.05 has the digit "5" and exponent -2, so one zero follows the separator.
        text += "0" + separator + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return text;
}

std::optional<double> ParseGeneral(std::string_view text, const Culture& culture) {
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const double sign = negative ? -1.0 : 1.0;
    if (EqualsIgnoreAsciiCase(text, kInfinity)) return sign * std::numeric_limits<double>::infinity();
    if (EqualsIgnoreAsciiCase(text, kNaN)) return std::numeric_limits<double>::quiet_NaN();

    // from_chars knows only '.', and reads "inf", "nan" and a second sign on its own: only digits pass.
    std::string body(text);
    const std::string& separator = culture.decimalSeparator;
    // A point in the text turns the replacement off. With a decimal comma, "1,5" and "1.5" both
    // read as 1.5, but "1.234,5" keeps its comma and is rejected below.
    if (separator != "." && !separator.empty() && body.find('.') == std::string::npos) {
        if (const auto at = body.find(separator); at != std::string::npos) body.replace(at, separator.size(), ".");
    }
    if (body.empty() || !(IsAsciiDigit(body.front()) || body.front() == '.')) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // The number must use up the whole text, so "12px" gives nothing. So does "1e999", which is
    // out of range and does not become infinity.
    if (error != std::errc{} || end != body.data() + body.size()) return std::nullopt;
    return sign * value;
}

} // namespace engine
