/*
 * Feeds the locale functions an environment held in a map, so the results do not depend on the
 * machine running the tests. The tables cover the number culture with its decimal separator, the
 * bare language, and the locale name with script and region. Without a usable setting the number
 * culture is the nameless invariant one, while the other two answer "en".
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

using Environment = std::map<std::string, std::string>;

// Holds the map by reference, so the map must outlive the lookup. An unset name gives null as
// getenv does, which keeps it distinct from a variable set to "".
EnvironmentLookup LookupIn(const Environment& environment) {
    return [&environment](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };
}

TEST(Culture, FromEnvironmentReadsTheNumberLocale) {
    struct Case {
        Environment environment;
        const char* name;
        const char* separator;
    };
    // LC_ALL comes before LC_NUMERIC, and that before LANG. The name drops the encoding and any @
    // modifier and turns the underscore into a hyphen: sr_RS@latin becomes sr-RS. C in LC_ALL ends
    // the search, so a German LANG behind it has no effect.
    const Case cases[] = {
        {{}, "", "."},
        {{{"LANG", "de_DE.UTF-8"}}, "de-DE", ","},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_NUMERIC", "en_US.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "fr-FR", ","},
        {{{"LC_NUMERIC", "ru_RU.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ru-RU", ","},
        {{{"LC_ALL", ""}, {"LC_NUMERIC", ""}, {"LANG", "pt_BR.UTF-8"}}, "pt-BR", ","},  // empty counts as unset
        {{{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "", "."},
        {{{"LANG", "POSIX"}}, "", "."},
        {{{"LANG", "C.UTF-8"}}, "", "."},
        {{{"LANG", "en_US.UTF-8"}}, "en-US", "."},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja-JP", "."},
        {{{"LANG", "nb_NO.UTF-8"}}, "nb-NO", ","},
        {{{"LANG", "sr_RS@latin"}}, "sr-RS", ","},
        {{{"LANG", "de_CH.UTF-8"}}, "de-CH", "."},  // Swiss German writes a point
        {{{"LANG", "es_MX.UTF-8"}}, "es-MX", "."},
        {{{"LANG", "tr"}}, "tr", ","},
        {{{"LANG", "!!"}}, "", "."},
    };
    for (const auto& c : cases) {
        const Culture culture = Culture::FromEnvironment(LookupIn(c.environment));
        EXPECT_EQ(culture.name, c.name) << c.name;
        EXPECT_EQ(culture.decimalSeparator, c.separator) << c.name;
    }
    EXPECT_TRUE(Culture::FromEnvironment(LookupIn({{"LANG", "C"}})).IsInvariant());
}

TEST(Culture, SystemLanguageFollowsGettextOrder) {
    struct Case {
        Environment environment;
        const char* language;
    };
    // LANGUAGE is a list split at colons and is asked first; its empty entries are skipped, so
    // ":fr" gives fr. C in LANGUAGE passes the question on to LANG, but POSIX in LC_ALL settles it
    // as "en".
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "de_DE.UTF-8"}}, "pt"},
        {{{"LANGUAGE", ":fr"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {{{"LANGUAGE", ""}, {"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ko"},
        {{{"LC_ALL", "RU_ru"}}, "ru"},
        {{{"LANGUAGE", "C"}, {"LANG", "es_ES.UTF-8"}}, "es"},
        {{{"LC_ALL", "POSIX"}, {"LANG", "es_ES.UTF-8"}}, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLanguage(LookupIn(c.environment)), c.language);
}

TEST(Culture, SystemLocaleNameKeepsTheRegion) {
    struct Case {
        Environment environment;
        const char* name;
    };
    // The first usable entry is taken as it stands: zh from LANGUAGE does not borrow the region of
    // a zh_TW in LANG.
    const Case cases[] = {
        {{}, "en"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh-TW"},
        {{{"LANGUAGE", "zh_CN:zh"}, {"LANG", "en_US.UTF-8"}}, "zh-CN"},
        {{{"LANGUAGE", "zh"}, {"LANG", "zh_TW.UTF-8"}}, "zh"},
        {{{"LC_ALL", "uk_UA.UTF-8"}}, "uk-UA"},
        {{{"LANG", "C.UTF-8"}}, "en"},
        // A script between the language and the region (what tells the two Chinese scripts apart).
        {{{"LANGUAGE", "zh_Hans_CN"}, {"LANG", "en_US.UTF-8"}}, "zh-Hans-CN"},
        {{{"LANG", "zh-hant-tw.UTF-8"}}, "zh-Hant-TW"},
        {{{"LANG", "sr_Latn"}}, "sr-Latn"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemLocaleName(LookupIn(c.environment)), c.name);
}

} // namespace
} // namespace engine
