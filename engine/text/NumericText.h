#pragma once
// The general numeric text of a double: what the game shows and what the save stores.
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"

namespace engine {

constexpr int kDoubleGeneralDigits = 15;
constexpr int kFloatGeneralDigits = 7;

// At most `significantDigits` (1..17) significant digits, trailing zeros removed, exponent form
// ("1E+15", "1.5E-05") when the decimal exponent is below -4 or at least `significantDigits`;
// "NaN", "Infinity", "-Infinity". Negative zero is written "0".
std::string FormatGeneral(double value, const Culture& culture, int significantDigits = kDoubleGeneralDigits);

// Reads the invariant form and the culture's form alike, so a save written under one culture reads
// back under another. Allows surrounding whitespace, a sign, an exponent, "NaN" and "Infinity";
// rejects group separators, trailing text and values beyond the range of a double.
std::optional<double> ParseGeneral(std::string_view text, const Culture& culture);

} // namespace engine
