/*
 * Splits POSIX locale names into language, script and region, then builds either a number culture
 * or an interface language from them. Both go through SplitLocaleName but consult different
 * variables and end differently: numbers fall back to the invariant culture, the interface to
 * "en". The environment is reached only through the lookup passed in, and its text is copied into
 * LocaleParts before anything is returned.
 */
#include "engine/text/Culture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "engine/text/Ascii.h"

namespace engine {
namespace {

constexpr std::string_view kFallbackLanguage = "en";

// Languages whose numbers are written with a decimal comma; every other language uses a point.
constexpr auto kCommaLanguages = std::to_array<std::string_view>({
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk", "nb", "nl",
    "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "vi",
});

// The name is compared exactly with a finished culture name, so entries need a lower-case
// language, a hyphen and an upper-case region, with no script.
struct RegionSeparator {
    std::string_view name;
    std::string_view separator;
};

// Regions that write numbers unlike the rest of their language.
constexpr auto kRegionExceptions = std::to_array<RegionSeparator>({
    {"de-CH", "."}, {"de-LI", "."}, {"it-CH", "."}, {"es-MX", "."},
    {"es-US", "."}, {"es-419", "."}, {"en-ZA", ","},
});

struct LocaleParts {
    std::string language;  // lower case, 2 or 3 letters
    std::string script;    // title case, 4 letters ("Hans"), may be empty
    std::string region;    // upper case, may be empty
};

// "de_DE.UTF-8@euro" → {de, DE}; "zh_Hans_CN" and "zh-Hant-TW" keep their script. Nothing for "C",
// "POSIX" or text that is no locale name.
std::optional<LocaleParts> SplitLocaleName(std::string_view name) {
    // With neither mark present, substr gets npos and keeps the whole name. A modifier goes the
    // same way as the encoding, so "sr_RS@latin" yields no script.
    name = name.substr(0, name.find_first_of(".@"));
    const auto cut = name.find_first_of("_-");
    const std::string_view language = name.substr(0, cut);
    std::string_view rest = cut == std::string_view::npos ? std::string_view{} : name.substr(cut + 1);
    std::string_view script;
    const auto next = rest.find_first_of("_-");
    // Only a part of exactly four letters counts as a script. Anything else is left in rest as the
    // region, so "es_419" gives the region "419".
    if (const std::string_view first = rest.substr(0, next);
        first.size() == 4 && std::all_of(first.begin(), first.end(), IsAsciiAlpha)) {
        script = first;
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    const std::string_view region = rest;

    // The length test is what turns away "C" (one letter) and "POSIX" (five), as well as an empty
    // name.
    if (language.size() < 2 || language.size() > 3 || !std::all_of(language.begin(), language.end(), IsAsciiAlpha))
        return std::nullopt;
    // An empty region passes, as all_of holds for an empty range. A separator still in the region
    // does not, so "ca_ES_valencia" is rejected whole instead of being cut to "ca-ES".
    if (!std::all_of(region.begin(), region.end(), IsAsciiAlnum)) return std::nullopt;

    LocaleParts parts;
    std::transform(language.begin(), language.end(), std::back_inserter(parts.language), ToAsciiLower);
    for (std::size_t i = 0; i < script.size(); ++i)
        parts.script += i == 0 ? ToAsciiUpper(script[i]) : ToAsciiLower(script[i]);
    std::transform(region.begin(), region.end(), std::back_inserter(parts.region), ToAsciiUpper);
    return parts;
}

// A variable set to an empty text counts as unset. The result is a view of the text the lookup
// returned, so it must be used while that text still exists.
std::string_view FirstNonEmpty(const EnvironmentLookup& getenv, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = getenv(name);
        if (value && *value) return value;
    }
    return {};
}

// Exceptions are tried before the language: "de-CH" gets a point although "de" is in the comma
// list, while "de-AT" matches no exception and gets the comma.
std::string_view DecimalSeparatorFor(const LocaleParts& parts, std::string_view cultureName) {
    for (const auto& exception : kRegionExceptions)
        if (exception.name == cultureName) return exception.separator;
    const bool comma = std::find(kCommaLanguages.begin(), kCommaLanguages.end(), parts.language) != kCommaLanguages.end();
    return comma ? "," : ".";
}

} // namespace

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

Culture Culture::Invariant() { return Culture{}; }

Culture Culture::FromLocaleName(std::string_view localeName) {
    const auto parts = SplitLocaleName(localeName);
    if (!parts) return Invariant();

    // The script is left out of the name, so "it_Latn_CH" becomes "it-CH" and still finds its
    // regional exception.
    Culture culture;
    culture.name = parts->language;
    if (!parts->region.empty()) culture.name += "-" + parts->region;
    culture.decimalSeparator = DecimalSeparatorFor(*parts, culture.name);
    return culture;
}

// The first non-empty variable decides alone: LC_ALL=C gives the invariant culture even when LANG
// is "de_DE".
Culture Culture::FromEnvironment(const EnvironmentLookup& getenv) {
    return FromLocaleName(FirstNonEmpty(getenv, {"LC_ALL", "LC_NUMERIC", "LANG"}));
}

namespace {

std::optional<LocaleParts> SystemLocale(const EnvironmentLookup& getenv) {
    // LANGUAGE is a priority list ("pt_BR:pt:en"); its first named entry is the user's choice.
    std::string_view languages = FirstNonEmpty(getenv, {"LANGUAGE"});
    // Empty entries are skipped, so ":pt:en" gives "pt". The first entry with text ends the
    // search: if it cannot be read, as in "C:de", the later ones are not tried and the LC_
    // variables decide.
    while (!languages.empty()) {
        const auto colon = languages.find(':');
        const std::string_view entry = languages.substr(0, colon);
        if (!entry.empty()) {
            if (auto parts = SplitLocaleName(entry)) return parts;
            break;
        }
        languages = colon == std::string_view::npos ? std::string_view{} : languages.substr(colon + 1);
    }
    return SplitLocaleName(FirstNonEmpty(getenv, {"LC_ALL", "LC_MESSAGES", "LANG"}));
}

} // namespace

std::string SystemLanguage(const EnvironmentLookup& getenv) {
    if (const auto parts = SystemLocale(getenv)) return parts->language;
    return std::string(kFallbackLanguage);
}

// Unlike a culture's name, this one keeps the script: "zh_Hant_TW" gives "zh-Hant-TW" here and
// "zh-TW" there.
std::string SystemLocaleName(const EnvironmentLookup& getenv) {
    const auto parts = SystemLocale(getenv);
    if (!parts) return std::string(kFallbackLanguage);
    std::string name = parts->language;
    if (!parts->script.empty()) name += "-" + parts->script;
    if (!parts->region.empty()) name += "-" + parts->region;
    return name;
}

} // namespace engine
