#pragma once
// Fills plain records from a data table: a JSON array of objects. Keys match fields ignoring ASCII
// case and apply in document order, so when two keys fill one field the later wins. A key that names no
// field is an error (a misspelt "costt" would otherwise leave the price at its default); missing keys and
// null keep the member's default.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonDocument.h"
#include "engine/json/RecordFields.h"

namespace engine {

// Bad data: the message names the resource, and the row and key where there is one.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The table as a JSON array whose elements are all objects.
Json ParseRecordTable(std::string_view resourceName, std::string_view jsonText);

namespace json_detail {
[[noreturn]] void ThrowKeyError(std::string_view resourceName, std::size_t row, std::string_view key, std::string_view what);
[[noreturn]] void ThrowRowError(std::string_view resourceName, std::size_t row, std::string_view what);
std::string KeyMessage(std::string_view resourceName, std::size_t row, std::string_view key, std::string_view what);

template <class Field>
std::string KnownKeys(const std::vector<Field>& fields) {
    std::string known;
    for (const auto& f : fields) known += (known.empty() ? "\"" : ", \"") + f.name + "\"";
    return "the row's keys are " + known;
}
} // namespace json_detail

template <DescribesFields T>
void FillRecord(T& record, std::string_view resourceName, std::size_t row, const Json& object) {
    if (!object.is_object()) json_detail::ThrowRowError(resourceName, row, "expected an object, got " + JsonTypeName(object));
    const RecordFields<T>& fields = FieldsOf<T>();
    for (const auto& [key, value] : object.items()) {
        const auto* field = fields.Find(key);
        if (!field) json_detail::ThrowKeyError(resourceName, row, key, "no such key; " + json_detail::KnownKeys(fields.All()));
        if (value.is_null()) continue;
        try {
            field->set(record, value);
        } catch (const FieldError& error) {
            json_detail::ThrowKeyError(resourceName, row, key, error.what());
        } catch (const nlohmann::json::exception& error) {
            // A custom setter that asked nlohmann for the wrong type.
            json_detail::ThrowKeyError(resourceName, row, key, error.what());
        }
    }
}

template <DescribesFields T>
T ReadRecord(std::string_view resourceName, std::size_t row, const Json& object) {
    T record{};
    FillRecord(record, resourceName, row, object);
    return record;
}

// What the record's own rules say of one filled row, as messages naming the resource, the row and the
// key: the faults that stop the game's start in `faults`, and the warnings in `warnings` when asked for.
template <DescribesFields T>
void CheckRecordRules(const T& record, std::string_view resourceName, std::size_t row, const Json& object,
                      std::vector<std::string>& faults, std::vector<std::string>* warnings = nullptr) {
    if constexpr (ChecksRecords<T>) {
        RecordCheck check(object);
        T::CheckRecord(record, check);
        for (const auto& f : check.Findings()) {
            if (f.fault)
                faults.push_back(json_detail::KeyMessage(resourceName, row, f.key, f.what));
            else if (warnings)
                warnings->push_back(json_detail::KeyMessage(resourceName, row, f.key, f.what));
        }
    }
}

// A table as the game loads it: every row read, and the first fault of a row's own rules an error.
template <DescribesFields T>
std::vector<T> ReadTable(std::string_view resourceName, std::string_view jsonText) {
    Json table = ParseRecordTable(resourceName, jsonText);
    std::vector<T> records;
    records.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) records.push_back(ReadRecord<T>(resourceName, row, table[row]));
    // Values are judged once every row could be read: a value of the wrong type is the first thing to fix.
    std::vector<std::string> faults;
    for (std::size_t row = 0; row < table.size() && faults.empty(); ++row)
        CheckRecordRules(records[row], resourceName, row, table[row], faults);
    if (!faults.empty()) throw DataError(faults.front());
    ReleaseJsonDocument(table);
    return records;
}

template <DescribesFields T>
std::vector<T> ReadRecords(std::string_view resourceName, std::string_view jsonText) {
    Json table = ParseRecordTable(resourceName, jsonText);
    std::vector<T> records;
    records.reserve(table.size());
    for (std::size_t row = 0; row < table.size(); ++row) records.push_back(ReadRecord<T>(resourceName, row, table[row]));
    ReleaseJsonDocument(table);
    return records;
}

} // namespace engine
