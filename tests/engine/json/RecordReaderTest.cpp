/*
 * Reads small JSON texts into test records and checks both the values that land in the members and
 * the exact errors for bad input. A record type lists its keys in DescribeFields, and ReadRecords
 * uses that list to match each key of each object, starting from a default-constructed record. Bad
 * data surfaces as engine::DataError, whose text builds up from resource name to row, key and
 * array element. Mistakes in the field list itself surface as std::logic_error instead. The tests
 * share no state.
 */
#include "engine/json/RecordReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

enum class RoomKind { None, Gym, Kitchen };

struct RoomConfig {
    int Level = 0;
    float PlaceTimer = 0;
    double IncomeMoney = 0;
    // Not zero, so a test can tell a price that was never set from one that was read as 0.
    double Price = -1;
    // True by default, so an empty object that leaves it true proves the default was kept and not
    // zeroed.
    bool Locked = true;
    std::string Name = "unnamed";
    std::vector<std::string> Tags;
    // Optional, so a missing or null key (nullopt) stays distinct from an empty array (an engaged,
    // empty vector).
    std::optional<std::vector<int>> Steps;
    RoomKind Room = RoomKind::None;

    // Add and Alias may bind several keys to one member, so "Price" and "cost" overwrite each
    // other. Names match in any case: "room" here also takes "ROOM".
    static void DescribeFields(engine::RecordFields<RoomConfig>& fields) {
        fields.Add("Level", &RoomConfig::Level)
            .Add("PlaceTimer", &RoomConfig::PlaceTimer)
            .Alias("Podium_timer", &RoomConfig::PlaceTimer)
            .Add("IncomeMoney", &RoomConfig::IncomeMoney)
            .Add("Price", &RoomConfig::Price)
            .Alias("cost", &RoomConfig::Price)
            .Add("Locked", &RoomConfig::Locked)
            .Add("Name", &RoomConfig::Name)
            .Add("Tags", &RoomConfig::Tags)
            .Add("Steps", &RoomConfig::Steps)
            .Custom("room", [](RoomConfig& r, const engine::Json& v) {
                // Values, unlike keys, are compared exactly, so "gym" would be refused. A value
                // that isn't a string equals neither name and ends in the same error.
                if (v == "Gym") r.Room = RoomKind::Gym;
                else if (v == "Kitchen") r.Room = RoomKind::Kitchen;
                else engine::FieldError::Expected("a room name (Gym, Kitchen)", v);
            });
    }
};

// A setter that trusts the data and asks nlohmann for a string.
struct TrustingRecord {
    std::string Label;
    static void DescribeFields(engine::RecordFields<TrustingRecord>& fields) {
        // get throws nlohmann's own type error when the value is not a string, which the reader
        // has to turn into a DataError.
        fields.Custom("Label", [](TrustingRecord& r, const engine::Json& v) { r.Label = v.get<std::string>(); });
    }
};

// The resource name is fixed here because the expected messages below begin with it.
std::vector<RoomConfig> Read(std::string_view text) { return engine::ReadRecords<RoomConfig>("Rooms/Gym", text); }

TEST(RecordReader, FillsMembersIgnoringCase) {
    const auto rows = Read(R"([{"level": 3, "PLACETIMER": 1.25, "incomeMoney": 10, "PRICE": 2.5e3, "locked": false,
                               "name": "Gym", "tags": ["a", "b"], "steps": [1, 2], "ROOM": "Kitchen"}])");
    ASSERT_EQ(rows.size(), 1u);
    const RoomConfig& r = rows[0];
    EXPECT_EQ(r.Level, 3);
    // 1.25 has an exact binary form, so float and literal can be compared without a tolerance.
    EXPECT_EQ(r.PlaceTimer, 1.25f);
    EXPECT_EQ(r.IncomeMoney, 10.0);
    EXPECT_EQ(r.Price, 2500.0);
    EXPECT_FALSE(r.Locked);
    EXPECT_EQ(r.Name, "Gym");
    EXPECT_EQ(r.Tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.Steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.Room, RoomKind::Kitchen);
}

TEST(RecordReader, LaterKeyWinsInDocumentOrder) {
    struct Case {
        const char* object;
        double price;
        float timer;
    };
    // The untouched member is expected at its default: price -1 or timer 0. In the last case,
    // keeping "cost" at its first position with its newest value would apply "Price" afterwards
    // and give 2, not 3.
    const Case cases[] = {
        {R"({"Price": 1, "cost": 2})", 2, 0},
        {R"({"cost": 2, "Price": 1})", 1, 0},
        {R"({"price": 1, "PRICE": 3})", 3, 0},
        {R"({"Price": 1, "Price": 4})", 4, 0},
        {R"({"PlaceTimer": 5, "podium_timer": 6})", -1, 6},
        {R"({"Podium_timer": 6, "placetimer": 5})", -1, 5},
        // A key written twice counts where it was written last.
        {R"({"cost": 1, "Price": 2, "cost": 3})", 3, 0},
    };
    for (const auto& c : cases) {
        const auto rows = Read(std::string("[") + c.object + "]");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Price, c.price) << c.object;
        EXPECT_EQ(rows[0].PlaceTimer, c.timer) << c.object;
    }
}

TEST(RecordReader, RefusesUnknownKeysAndKeepsDefaultsForMissingOnes) {
    try {
        Read(R"([{"Level": 2}, {"Level": 3, "costt": 5}])");
        // Without this the test would pass silently when nothing is thrown.
        ADD_FAILURE() << "a mistyped key passed";
    } catch (const engine::DataError& error) {
        // rfind from position 0 is a starts-with check. The key list after "Level" is left open,
        // so adding later fields to RoomConfig doesn't break it. Rows count from 0, so the second
        // object is row 1.
        EXPECT_EQ(std::string(error.what()).rfind(R"(Rooms/Gym: row 1, key "costt": no such key; the row's keys are "Level", )", 0), 0u)
            << error.what();
    }
    // Null leaves a plain member at its default, just as a missing key does.
    const auto rows = Read(R"([{"Level": 2, "Name": null, "Price": null}, {}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Level, 2);
    EXPECT_EQ(rows[0].Name, "unnamed");
    EXPECT_EQ(rows[0].Price, -1);
    EXPECT_TRUE(rows[1].Locked);
    EXPECT_EQ(rows[1].Room, RoomKind::None);
    EXPECT_TRUE(Read("[]").empty());
}

TEST(RecordReader, TellsMissingArraysFromEmptyOnes) {
    const auto rows = Read(R"([{}, {"Steps": null}, {"Steps": []}, {"Steps": [7]}])");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Steps, std::nullopt);
    EXPECT_EQ(rows[1].Steps, std::nullopt);
    EXPECT_EQ(rows[2].Steps, std::vector<int>{});
    EXPECT_EQ(rows[3].Steps, std::vector<int>{7});
}

TEST(RecordReader, AcceptsIntegralNumbersForIntegers) {
    // What counts is the value, not the spelling: 3.0 and 1e2 are whole numbers, and both ends of
    // the 32-bit range still fit.
    const auto rows = Read(R"([{"Level": 3.0}, {"Level": -2147483648}, {"Level": 2147483647}, {"Level": -0.0},
                               {"Steps": [1e2]}])");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Level, 3);
    EXPECT_EQ(rows[1].Level, -2147483648);
    EXPECT_EQ(rows[2].Level, 2147483647);
    EXPECT_EQ(rows[3].Level, 0);
    EXPECT_EQ(rows[4].Steps, std::vector<int>{100});
}

TEST(RecordReader, ErrorsNameResourceRowAndKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages are compared whole. Keys appear as the document spells them ("level", "cost"), not
    // as declared. Null is refused inside an array though it is accepted for a member. 1e300 is a
    // valid double but beyond a float's range. In the last case "Price" and "Name" are both wrong,
    // and the earlier one is reported.
    const Case cases[] = {
        {R"({"Level": 1})", "Rooms/Gym: expected an array of records, got an object"},
        {R"("rooms")", "Rooms/Gym: expected an array of records, got a string"},
        {R"([{}, 5])", "Rooms/Gym: row 1: expected an object, got a number"},
        {R"([{}, {}, [{}]])", "Rooms/Gym: row 2: expected an object, got an array"},
        {R"([{}, {}, {}, {"Price": "12"}])", R"(Rooms/Gym: row 3, key "Price": expected a number, got a string)"},
        {R"([{"cost": true}])", R"(Rooms/Gym: row 0, key "cost": expected a number, got a boolean)"},
        {R"([{"level": 2.5}])", R"(Rooms/Gym: row 0, key "level": expected an integer, got 2.5)"},
        {R"([{"Level": "3"}])", R"(Rooms/Gym: row 0, key "Level": expected an integer, got a string)"},
        {R"([{"Level": 3000000000}])",
         R"(Rooms/Gym: row 0, key "Level": expected a 32-bit integer, got 3000000000 (out of range))"},
        {R"([{"Level": -2147483649}])",
         R"(Rooms/Gym: row 0, key "Level": expected a 32-bit integer, got -2147483649 (out of range))"},
        {R"([{"Level": 1e10}])", R"(Rooms/Gym: row 0, key "Level": expected a 32-bit integer, got 10000000000.0 (out of range))"},
        {R"([{"PlaceTimer": 1e300}])",
         R"(Rooms/Gym: row 0, key "PlaceTimer": expected a number within the range of a float, got 1e+300)"},
        {R"([{"Locked": 1}])", R"(Rooms/Gym: row 0, key "Locked": expected a boolean, got a number)"},
        {R"([{"Name": ["x"]}])", R"(Rooms/Gym: row 0, key "Name": expected a string, got an array)"},
        {R"([{"Tags": "a"}])", R"(Rooms/Gym: row 0, key "Tags": expected an array, got a string)"},
        {R"([{"Tags": ["a", 5]}])", R"(Rooms/Gym: row 0, key "Tags": element 1: expected a string, got a number)"},
        {R"([{"Tags": ["a", null]}])", R"(Rooms/Gym: row 0, key "Tags": element 1: expected a string, got null)"},
        {R"([{"Steps": [1, 2.5]}])", R"(Rooms/Gym: row 0, key "Steps": element 1: expected an integer, got 2.5)"},
        {R"([{"Steps": {}}])", R"(Rooms/Gym: row 0, key "Steps": expected an array, got an object)"},
        {R"([{"Room": "Attic"}])", R"(Rooms/Gym: row 0, key "Room": expected a room name (Gym, Kitchen), got a string)"},
        {R"([{"Level": 1, "Price": {"a\"b": 1}, "Name": 2}])",
         R"(Rooms/Gym: row 0, key "Price": expected a number, got an object)"},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::DataError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

TEST(RecordReader, ParseErrorsCarryTheirPosition) {
    // The number 1e400 is well-formed JSON but too large for a double, so it fails during parsing,
    // before any field is looked at.
    const char* texts[] = {"", "not json", "[{\"Level\": 1,}]", "[{\"Level\": 1}", "[{\"Price\": 1e400}]", "[] []"};
    for (const char* text : texts) {
        try {
            Read(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const engine::DataError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("Rooms/Gym: not valid JSON: ", 0), 0u) << message;
            // nlohmann reports a number overflow without line and column, hence the second
            // alternative.
            EXPECT_TRUE(message.find("line 1, column") != std::string::npos ||
                        message.find("number overflow") != std::string::npos) << message;
        }
    }
}

TEST(RecordReader, WrapsLibraryErrorsFromCustomSetters) {
    try {
        engine::ReadRecords<TrustingRecord>("Labels", R"([{"Label": "ok"}, {"label": 5}])");
        ADD_FAILURE() << "no error";
    } catch (const engine::DataError& error) {
        const std::string message = error.what();
        // The reader's own prefix is checked exactly, while the library's wording is only searched
        // for a fragment.
        EXPECT_EQ(message.rfind(R"(Labels: row 1, key "label": )", 0), 0u) << message;
        EXPECT_NE(message.find("type must be string"), std::string::npos) << message;
    }
}

TEST(RecordReader, ReadsOneRecordWithItsRow) {
    const auto object = engine::Json::parse(R"({"Level": 4, "cost": 9})");
    // The caller supplies the row number, and it comes back in the error text below.
    const auto record = engine::ReadRecord<RoomConfig>("Settings", 7, object);
    EXPECT_EQ(record.Level, 4);
    EXPECT_EQ(record.Price, 9);
    // The inner catch checks the text and rethrows, because EXPECT_THROW must see the exception
    // leave the block.
    EXPECT_THROW(
        {
            try {
                engine::ReadRecord<RoomConfig>("Settings", 7, engine::Json::array());
            } catch (const engine::DataError& error) {
                EXPECT_STREQ(error.what(), "Settings: row 7: expected an object, got an array");
                throw;
            }
        },
        engine::DataError);
}

TEST(RecordFields, RefusesTheSameNameTwice) {
    engine::RecordFields<RoomConfig> fields;
    fields.Add("Price", &RoomConfig::Price);
    // The clash is in the name alone: it differs in case and points at another member, yet is
    // still refused.
    EXPECT_THROW(fields.Alias("PRICE", &RoomConfig::IncomeMoney), std::logic_error);
    EXPECT_THROW(fields.Custom("price", [](RoomConfig&, const engine::Json&) {}), std::logic_error);
}

} // namespace
