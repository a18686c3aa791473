#pragma once
// Composite formatting for interface and localisation texts: "{0} of {1}", "{{" and "}}" for braces.
#include <array>
#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/NumericText.h"

namespace engine {

// Replaces each "{n}" with arguments[n]. A placeholder with no argument, or one this reader does not
// know ("{0:N2}", a lone brace), stays in the text as written: a bad translation shows, it never throws.
std::string FormatWith(std::string_view pattern, std::span<const std::string> arguments);

// The text of one argument: strings as they are, numbers in the invariant culture.
inline std::string FormatArgument(std::string_view text) { return std::string(text); }
inline std::string FormatArgument(const char* text) { return text ? std::string(text) : std::string(); }
inline std::string FormatArgument(char c) { return std::string(1, c); }
inline std::string FormatArgument(bool value) { return value ? "True" : "False"; }

template <std::integral N>
std::string FormatArgument(N value) {
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A float shows the digits it holds, not the noise of its widening to double (0.1f → "0.1").
template <std::floating_point F>
std::string FormatArgument(F value) {
    const int digits = sizeof(F) == sizeof(float) ? kFloatGeneralDigits : kDoubleGeneralDigits;
    return FormatGeneral(static_cast<double>(value), Culture::Invariant(), digits);
}

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{FormatArgument(args)...};
    return FormatWith(pattern, texts);
}

} // namespace engine
