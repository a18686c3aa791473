/*
 * Fixes how doubles become text and how that text is read back, in the invariant culture and in
 * one that writes a decimal comma. Writing is compared with a table and with printf; reading is
 * checked by round trips and by tables of accepted and refused text. The reader takes more forms
 * than the writer makes, such as a plus sign or leading zeros, but no group separators.
 */
#include "engine/text/NumericText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

namespace engine {
namespace {

const Culture kInvariant = Culture::Invariant();
const Culture kGerman = Culture::FromLocaleName("de_DE.UTF-8");
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatGeneral, WritesFifteenDigitGeneralText) {
    struct Case {
        double value;
        const char* expected;
    };
    // Plain notation runs from 0.0001 up to fifteen digits before the point; 1e-5 and 1e15 fall
    // just outside and take an exponent of at least two digits.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},  // negative zero shows as plain zero
        {1.0, "1"},
        {-1.5, "-1.5"},
        {100.0, "100"},
        {1234.5, "1234.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {1.5e-5, "1.5E-05"},
        {-2.5e-7, "-2.5E-07"},
        {1e14, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},  // rounding to 15 digits carries into the exponent
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value, kInvariant), c.expected) << "value " << c.value;
}

TEST(FormatGeneral, UsesTheCulturesDecimalSeparator) {
    EXPECT_EQ(FormatGeneral(250.5, kGerman), "250,5");
    EXPECT_EQ(FormatGeneral(-0.001, kGerman), "-0,001");
    EXPECT_EQ(FormatGeneral(1.5e-5, kGerman), "1,5E-05");
    EXPECT_EQ(FormatGeneral(1e15, kGerman), "1E+15");
    EXPECT_EQ(FormatGeneral(1234567.0, kGerman), "1234567");  // never a group separator
}

TEST(FormatGeneral, FewerSignificantDigitsMoveTheExponentThreshold) {
    // Widened to double, 0.1f is about 0.10000000149; seven digits hide the tail that fifteen
    // would show.
    EXPECT_EQ(FormatGeneral(double(0.1f), kInvariant, 7), "0.1");
    EXPECT_EQ(FormatGeneral(1234567.0, kInvariant, 7), "1234567");
    EXPECT_EQ(FormatGeneral(12345678.0, kInvariant, 7), "1.234568E+07");
}

// C's %.15G follows the same rules for finite non-zero values, and we never change the C locale.
TEST(FormatGeneral, AgreesWithPrintfOnRandomDoubles) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    int compared = 0;
    while (compared < 20000) {
        const double value = std::bit_cast<double>(random());
        // Skipped values are not counted, so the loop still compares 20000. printf spells
        // infinities and NaN differently and keeps the sign of negative zero.
        if (!std::isfinite(value) || value == 0) continue;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.15G", value);
        ASSERT_EQ(FormatGeneral(value, kInvariant), expected) << std::hexfloat << value;
        ++compared;
    }
}

TEST(ParseGeneral, ReadsBackWhatItWroteInEveryCulture) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> money(-1e7, 1e7);
    for (const Culture& writer : {kInvariant, kGerman}) {
        for (int i = 0; i < 5000; ++i) {
            // Odd rounds take amounts within ten million either way; even rounds take any bit
            // pattern, which reaches extreme exponents and infinities.
            const double value = i % 2 ? money(random) : std::bit_cast<double>(random());
            // NaN is unequal to itself, so the comparisons below would fail even on a correct
            // result.
            if (std::isnan(value)) continue;
            const std::string text = FormatGeneral(value, writer);
            const auto parsed = ParseGeneral(text, writer);
            ASSERT_TRUE(parsed) << text;
            // Fifteen digits are not a full double; a second trip must not move the value again.
            ASSERT_EQ(FormatGeneral(*parsed, writer), text);
            // Rounding to fifteen digits moves a value by at most half a unit in the last one,
            // which is 5e-15 of the value when its leading digits are near 1.0. Subnormal numbers
            // hold too few bits for that bound, and infinity minus infinity is NaN.
            if (std::isfinite(value) && std::abs(value) > std::numeric_limits<double>::min()) {
                ASSERT_LE(std::abs(*parsed - value), std::abs(value) * 5e-15) << text;
            }
            // The German reader takes the invariant form too.
            ASSERT_EQ(ParseGeneral(FormatGeneral(value, kInvariant), kGerman), parsed) << text;
        }
    }
}

TEST(ParseGeneral, AcceptsInvariantAndCultureForms) {
    struct Case {
        const char* text;
        const Culture& culture;
        double expected;
    };
    // The German culture takes either a comma or a point as the decimal mark. Blanks around the
    // number are ignored.
    const Case cases[] = {
        {"1234.5", kInvariant, 1234.5},
        {"1234.5", kGerman, 1234.5},
        {"1234,5", kGerman, 1234.5},
        {"  -1.5E-05\t", kInvariant, -1.5e-5},
        {"-1,5E-05", kGerman, -1.5e-5},
        {"+3", kInvariant, 3},
        {"1e15", kInvariant, 1e15},
        {"1E+15", kGerman, 1e15},
        {".5", kInvariant, 0.5},
        {",5", kGerman, 0.5},
        {"007", kInvariant, 7},
        {"Infinity", kInvariant, kInf},
        {"-Infinity", kGerman, -kInf},
        {"+Infinity", kInvariant, kInf},
        {"4.94065645841247E-324", kInvariant, std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseGeneral(c.text, c.culture), c.expected) << '"' << c.text << '"';

    const auto nan = ParseGeneral(" NaN ", kGerman);
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    // EXPECT_EQ holds 0 and -0 to be equal, so the sign is checked on its own. Reading keeps it
    // although writing drops it.
    EXPECT_TRUE(std::signbit(*ParseGeneral("-0", kInvariant)));
}

TEST(ParseGeneral, RejectsAnythingElse) {
    struct Case {
        const char* text;
        const Culture& culture;
    };
    // A comma is refused in the invariant culture rather than skipped, so "1,5" can never turn
    // into 15. Values beyond a double's range, 1e400 and 1e-400, are refused too instead of
    // becoming infinity or zero, and so are the hexadecimal, inf and nan(1) spellings that strtod
    // would take.
    const Case cases[] = {
        {"", kInvariant},        {"   ", kInvariant},     {"12abc", kInvariant}, {"abc", kInvariant},
        {"1,5", kInvariant},     {"1,000.5", kInvariant}, {"1.000,5", kGerman},  {"1,000,5", kGerman},
        {"1 000", kInvariant},   {"+-1", kInvariant},     {"--1", kInvariant},   {"- 1", kInvariant},
        {"+", kInvariant},       {".", kInvariant},       {"1e", kInvariant},    {"e5", kInvariant},
        {"1e5.5", kInvariant},   {"0x10", kInvariant},    {"inf", kInvariant},   {"nan(1)", kInvariant},
        {"Infinityx", kInvariant}, {"1e400", kInvariant},   {"1e-400", kInvariant}, {"1.5\x01", kInvariant},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseGeneral(c.text, c.culture), std::nullopt) << '"' << c.text << '"';
}

} // namespace
} // namespace engine
