/*
 * Holds the engine's JSON reader to nlohmann's own parser. ReadAlike gives one text to both; Read
 * turns each result into an Outcome, a document or an error, and Same compares the documents more
 * strictly than nlohmann does. Hand-picked texts and the shipped data files go through that path.
 * The other tests state directly what a repeated key, deep nesting, a syntax error and a release
 * must lead to.
 */
#include "engine/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Nested(3) is "[[[]]]", whose innermost array is empty, so the depth is exactly the number given.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Equal as nlohmann compares, and also of the same kinds: an unsigned 5 is not a signed 5 to the
// readers that ask for a whole number.
::testing::AssertionResult Same(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b, const std::string& at = "") {
    // The kinds are compared first, because nlohmann's own comparison finds 5, an unsigned 5 and
    // 5.0 equal.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " of kind " << static_cast<int>(a.type()) << " against "
                                             << b.dump() << " of kind " << static_cast<int>(b.type());
    if (a.is_object() || a.is_array()) {
        // Equal sizes must be settled before the walk below, which tests only i against its end
        // and moves j along with it.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " against " << b.size();
        auto i = a.items().begin();
        auto j = b.items().begin();
        for (; i != a.items().end(); ++i, ++j) {
            // Members come in the order they were placed, so the same keys in another order count
            // as a difference. For arrays the key is the index as text, which also builds the path
            // in a failure, such as "/v/1".
            if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " against " << j.key();
            if (auto same = Same(i.value(), j.value(), at + "/" + i.key()); !same) return same;
        }
        return ::testing::AssertionSuccess();
    }
    // -0.0 and 0.0 compare equal, so the sign bit has to be asked for separately.
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << at << ": the sign of zero differs";
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// What a reader makes of a text: the document, or the message and the byte it stopped at.
struct Outcome {
    // Stays null when the parse fails, so two readers that refuse a text alike also pass the
    // comparison of documents.
    nlohmann::ordered_json doc;
    std::string error;
    std::size_t byte = 0;
};

// Takes the parser as an argument, so both are called with the same depth limit and their errors
// are caught in the same way. An exception of another type is not caught and fails the test.
template <class Parse>
Outcome Read(Parse parse, const std::string& text) {
    Outcome o;
    try {
        o.doc = parse(text, engine::kMaxJsonDepth);
    } catch (const engine::JsonParseError& e) {
        o.error = e.what();
        o.byte = e.byte;
    }
    return o;
}

::testing::AssertionResult ReadAlike(const std::string& text) {
    const Outcome fast = Read(engine::ParseJsonDocument, text);
    const Outcome reference = Read(engine::json_detail::ParseJsonDocumentByNlohmann, text);
    // The errors are compared before the documents: if only one reader refused the text, the
    // message is more use than a null set against a document.
    if (fast.error != reference.error || fast.byte != reference.byte)
        return ::testing::AssertionFailure() << "\"" << fast.error << "\" at " << fast.byte << " against \""
                                             << reference.error << "\" at " << reference.byte;
    return Same(fast.doc, reference.doc);
}

TEST(JsonDocument, ARepeatedKeyKeepsTheLastValueAtTheLastPlace) {
    // The first "cost" gives up its place and the later one goes in after "Price". The inner
    // object follows the same rule, even where the two values are of different kinds.
    const auto doc = engine::ParseJsonDocument(R"({"cost": 1, "Price": 2, "cost": 3, "x": {"a": 1, "a": [2]}})");
    std::string order;
    for (const auto& [key, value] : doc.items()) order += key + " ";
    EXPECT_EQ(order, "Price cost x ");
    EXPECT_EQ(doc["cost"], 3);
    EXPECT_EQ(doc["x"].size(), 1u);
    EXPECT_EQ(doc["x"]["a"], engine::ParseJsonDocument("[2]"));
}

TEST(JsonDocument, RefusesNestingPastTheLimitWithoutRecursing) {
    EXPECT_EQ(engine::ParseJsonDocument(Nested(engine::kMaxJsonDepth)).dump(), Nested(engine::kMaxJsonDepth));
    // One level too many shows the exact edge. The million levels would be likely to overflow the
    // stack of a parser that recursed before it checked the depth.
    for (std::size_t depth : {engine::kMaxJsonDepth + 1, std::size_t(20000), std::size_t(1000000)}) {
        try {
            engine::ParseJsonDocument(Nested(depth));
            ADD_FAILURE() << depth << " levels passed";
        } catch (const engine::JsonParseError& e) {
            EXPECT_STREQ(e.what(), "nested deeper than 100 levels") << depth;
        }
    }
    // Objects count as levels too.
    std::string objects;
    for (int i = 0; i < 200; ++i) objects += R"({"a": )";
    objects += "1" + std::string(200, '}');
    EXPECT_THROW(engine::ParseJsonDocument(objects), engine::JsonParseError);
}

TEST(JsonDocument, ReleasingEmptiesADocumentUpToTheNestingLimit) {
    std::string mixed;
    // Each round opens an object and an array, two levels. With a limit of 100 that is 49 rounds,
    // 98 levels, and the {} inside makes 99. The long strings need storage of their own, so the
    // release meets more than nested containers.
    for (std::size_t i = 1; i < engine::kMaxJsonDepth / 2; ++i) mixed += R"({"k": "a string longer than the short ones", "v": [1, )";
    mixed += "{}";
    for (std::size_t i = 1; i < engine::kMaxJsonDepth / 2; ++i) mixed += "]}";
    for (const std::string& text : {Nested(engine::kMaxJsonDepth), mixed, std::string("[]"), std::string("7")}) {
        auto doc = engine::ParseJsonDocument(text);
        engine::ReleaseJsonDocument(doc);
        // Plain values and empty containers must end as null too, not only deep ones.
        EXPECT_TRUE(doc.is_null()) << text;
    }
}

TEST(JsonDocument, SyntaxErrorsSayWhereTheParserStopped) {
    try {
        engine::ParseJsonDocument(R"({"a": 1,})");
        ADD_FAILURE();
    } catch (const engine::JsonParseError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("not valid JSON: ", 0), 0u) << e.what();
        // Bytes are counted from 1: the text is nine bytes long, and the ninth is the brace that
        // follows the stray comma.
        EXPECT_EQ(e.byte, 9u);
    }
}


// The start reads its files with simdjson; whatever it builds, or refuses, must be what nlohmann's own
// parser gives, down to the kind of each number and the byte an error names.
TEST(JsonDocument, TheFastReaderGivesWhatNlohmannGives) {
    // Many cases sit on either side of an edge: 18446744073709551615 still fits an unsigned 64-bit
    // number and the next one does not. The text with a zero byte is given its length of 7, since
    // it would otherwise end at that byte.
    const std::string cases[] = {
        R"({"id": 7, "x": -3, "big": 18446744073709551615, "low": -9223372036854775808})",
        R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])",
        R"([0, -0, -0.0, 0.0, -0e0, 1e-400, -1e-400, 0.1, 1.7976931348623157e308, 5e-324, 1E+2, 2.5e-3])",
        "[1e400]", "[-1e400]", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]", "[-0]", "[-01]",
        R"({"a": 1, "b": {"a": 2, "a": [3]}, "a": 4})",
        R"(["\u00e9\u4e2d", "\ud83d\ude00", "\ud800", "\udc00", "\ud800\u0041", "\ud800\ud800", "\u12G4", "\u0000"])",
        R"(["a\"b\\c\/d\b\f\n\r\t"])", R"(["\x"])", "[\"tab\there\"]", "[\"line\nbreak\"]",
        "\xef\xbb\xbf{\"bom\": 1}", "[\"\xc3\xa9\xe4\xb8\xad\"]", "[\"\xc3\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
        "[\"\xc0\xaf\"]", std::string("[\"a\0b\"]", 7), "[1]\xff", "[\"\xff\"]",
        "", "   ", "5", "\"text\"", "null", "true", "[true, false, null]", "[truex]", "[nul]", "{}", "[]", "[[], {}]",
        R"({"a": 1,})", "[1, 2", "[1 2]", R"({"a" 1})", R"({1: 2})", "[1]]", "[1] [2]", "[1]\n\t\r ", "\f[1]",
        R"({"Place-0": "-0", "v": -0.5, "w": -0e1})", R"({"day": "2026-05-01", "v": [-0.25, -01]})",
        R"({"day": "2026-05-01", "v": [-0, 1]})",
        Nested(engine::kMaxJsonDepth), Nested(engine::kMaxJsonDepth + 1), Nested(2000),
    };
    for (const std::string& text : cases) EXPECT_TRUE(ReadAlike(text)) << text;
}

TEST(JsonDocument, TheFastReaderReadsEveryShippedFileAsNlohmannDoes) {
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TS_DATA_DIR)) {
        if (entry.path().extension() != ".json") continue;
        // Read as binary, so line ends are not translated and the byte an error names is the byte
        // in the file.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(ReadAlike(text.str())) << entry.path();
        ++files;
    }
    // With no files found, the loop would pass without comparing anything.
    EXPECT_GE(files, 10u);  // the scene and the tables were found
}

} // namespace
