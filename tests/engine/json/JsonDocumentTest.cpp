#include "engine/json/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonDocument, ARepeatedKeyKeepsTheLastValueAtTheLastPlace) {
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

TEST(JsonDocument, SyntaxErrorsSayWhereTheParserStopped) {
    try {
        engine::ParseJsonDocument(R"({"a": 1,})");
        ADD_FAILURE();
    } catch (const engine::JsonParseError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("not valid JSON: ", 0), 0u) << e.what();
        EXPECT_EQ(e.byte, 9u);
    }
}

} // namespace
