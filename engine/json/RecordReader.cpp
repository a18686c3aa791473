#include "engine/json/RecordReader.h"

namespace engine {

Json ParseRecordTable(std::string_view resourceName, std::string_view jsonText) {
    Json table;
    try {
        table = Json::parse(jsonText.begin(), jsonText.end());
    } catch (const nlohmann::json::exception& error) {  // syntax errors, and numbers beyond a double
        throw DataError(std::string(resourceName) + ": not valid JSON: " + error.what());
    }
    if (!table.is_array())
        throw DataError(std::string(resourceName) + ": expected an array of records, got " + JsonTypeName(table));
    for (std::size_t row = 0; row < table.size(); ++row)
        if (!table[row].is_object())
            json_detail::ThrowRowError(resourceName, row, "expected an object, got " + JsonTypeName(table[row]));
    return table;
}

namespace json_detail {

void ThrowRowError(std::string_view resourceName, std::size_t row, std::string_view what) {
    throw DataError(std::string(resourceName) + ": row " + std::to_string(row) + ": " + std::string(what));
}

void ThrowKeyError(std::string_view resourceName, std::size_t row, std::string_view key, std::string_view what) {
    // dump() quotes and escapes the key, so a key with quotes or control characters reads plainly.
    throw DataError(std::string(resourceName) + ": row " + std::to_string(row) + ", key " + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " +
                    std::string(what));
}

} // namespace json_detail
} // namespace engine
