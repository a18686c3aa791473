#pragma once
// The number culture and the interface language, both read from the POSIX locale variables.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Looks up one environment variable; null when it is not set. Tests pass their own.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process environment (std::getenv).
const char* ProcessEnvironment(const char* name);

struct Culture {
    std::string name;                    // "de-DE"; empty for the invariant culture
    std::string decimalSeparator = ".";

    bool IsInvariant() const { return name.empty(); }
    bool operator==(const Culture&) const = default;

    static Culture Invariant();
    // A POSIX locale name ("de_DE.UTF-8", "sr_RS@latin", "C"); anything unreadable is invariant.
    static Culture FromLocaleName(std::string_view localeName);
    // First non-empty of LC_ALL, LC_NUMERIC, LANG.
    static Culture FromEnvironment(const EnvironmentLookup& getenv = ProcessEnvironment);
};

// Lower-case language code of the interface language: the first entry of LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG; "en" when none is set or the locale is "C"/"POSIX".
std::string SystemLanguage(const EnvironmentLookup& getenv = ProcessEnvironment);
// The same locale with its script and region where it names them ("zh-TW", "zh-Hans-CN", "pt-BR", "uk"):
// some languages are told apart by script or region alone, as Chinese in simplified and traditional script.
std::string SystemLocaleName(const EnvironmentLookup& getenv = ProcessEnvironment);

} // namespace engine
