/*
 * Pins down how Format fills numbered placeholders from its arguments, what it does with braces,
 * and how it writes values. A pattern it cannot fill is copied through instead of failing.
 */
#include "engine/text/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(Format, ReplacesPlaceholdersByIndex) {
    EXPECT_EQ(Format("{0} of {1}", 3, 10), "3 of 10");
    EXPECT_EQ(Format("{1}, {0}, {1}", "a", std::string("b")), "b, a, b");
    EXPECT_EQ(Format("{0}{0}", std::string_view("x")), "xx");
    EXPECT_EQ(Format("no placeholders"), "no placeholders");
    EXPECT_EQ(Format("{0}", ""), "");
}

TEST(Format, DoubledBracesAreLiteral) {
    EXPECT_EQ(Format("{{0}}", 5), "{0}");
    // Read from the left: {{ gives a brace, {0} gives 5, and }} gives the closing brace.
    EXPECT_EQ(Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(Format("}}{{"), "}{");
}

TEST(Format, LeavesWhatItCannotFillAsWritten) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Only index 0 has an argument. Signs, spaces, widths and format suffixes are not accepted,
    // and the long row of digits must not wrap round to a valid index.
    const Case cases[] = {
        {"{1}", "{1}"},       {"{0} {2}", "A {2}"}, {"{", "{"},         {"}", "}"},
        {"{0", "{0"},         {"{}", "{}"},         {"{-1}", "{-1}"},   {"{+0}", "{+0}"},
        {"{ 0}", "{ 0}"},     {"{0:N2}", "{0:N2}"}, {"{0,5}", "{0,5}"}, {"{x}", "{x}"},
        {"a}b{c", "a}b{c"},   {"{99999999999999999999999}", "{99999999999999999999999}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.pattern, "A"), c.expected) << c.pattern;
}

TEST(Format, WritesNumbersInTheInvariantCulture) {
    EXPECT_EQ(Format("{0}", 0.1 + 0.2), "0.3");
    EXPECT_EQ(Format("{0}", 1e15), "1E+15");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    // A float gets seven significant digits, so this eight-digit value is rounded and takes the
    // exponent form.
    EXPECT_EQ(Format("{0}", 16777216.0f), "1.677722E+07");
    EXPECT_EQ(Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format("{0} {1}", true, 'x'), "True x");
}

} // namespace
} // namespace engine
