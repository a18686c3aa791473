/*
 * Parses a table's text into a JSON array holding only objects, and words the errors that say
 * where a table is wrong. Parser failures are rethrown as DataError with the resource name in
 * front, so callers handle one type. Row numbers in messages count from 0.
 */
#include "engine/json/RecordReader.h"

#include "engine/json/JsonDocument.h"

namespace engine {

Json ParseRecordTable(std::string_view resourceName, std::string_view jsonText) {
    Json table;
    try {
        table = ParseJsonDocument(jsonText);
    } catch (const JsonParseError& error) {  // syntax errors, numbers beyond a double, too deep
        throw DataError(std::string(resourceName) + ": " + error.what());
    }
    if (!table.is_array())
        throw DataError(std::string(resourceName) + ": expected an array of records, got " + JsonTypeName(table));
    // Runs over the whole table before a record is filled, so a non-object in the last row is
    // reported ahead of a bad value in row 0. An empty array passes.
    for (std::size_t row = 0; row < table.size(); ++row)
        if (!table[row].is_object())
            json_detail::ThrowRowError(resourceName, row, "expected an object, got " + JsonTypeName(table[row]));
    return table;
}

namespace json_detail {

void ThrowRowError(std::string_view resourceName, std::size_t row, std::string_view what) {
    throw DataError(std::string(resourceName) + ": row " + std::to_string(row) + ": " + std::string(what));
}

// Returns the text instead of throwing, so that CheckRecordRules can collect several findings. The
// replace handler matters: by default dump() throws on a key with invalid UTF-8.
std::string KeyMessage(std::string_view resourceName, std::size_t row, std::string_view key, std::string_view what) {
    // dump() quotes and escapes the key, so a key with quotes or control characters reads plainly.
    return std::string(resourceName) + ": row " + std::to_string(row) + ", key " +
           Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + std::string(what);
}

void ThrowKeyError(std::string_view resourceName, std::size_t row, std::string_view key, std::string_view what) {
    throw DataError(KeyMessage(resourceName, row, key, what));
}

} // namespace json_detail
} // namespace engine
