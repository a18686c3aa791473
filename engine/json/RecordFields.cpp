/*
 * Converts one JSON value into a bool, int, float, double or string field, or throws FieldError
 * when its kind or range does not fit. Each ReadValue overload checks before it assigns, so a
 * refused value leaves `out` as it was. The vector and optional templates in the header end in
 * these overloads. Messages tell only what was expected and found; the record reader adds
 * resource, row and key.
 */
#include "engine/json/RecordFields.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

void FieldError::Expected(std::string_view what, const Json& got) {
    throw FieldError("expected " + std::string(what) + ", got " + JsonTypeName(got));
}

std::string JsonTypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    default: return "a binary value";
    }
}

namespace json_detail {

void ReadValue(const Json& value, bool& out) {
    if (!value.is_boolean()) FieldError::Expected("a boolean", value);
    out = value.get<bool>();
}

void ReadValue(const Json& value, int& out) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    bool inRange = false;
    // Must come before the signed test: is_number_integer() is true for unsigned values too, and
    // 18446744073709551615 read as int64 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        inRange = value.get<std::uint64_t>() <= std::uint64_t(highest);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        inRange = n >= lowest && n <= highest;
    } else if (value.is_number_float()) {
        // Tables written by hand or exported from a spreadsheet often say 3.0 for 3.
        const double d = value.get<double>();
        // 3.5 stops here, and so does NaN, which never equals itself; 1e10 is whole and goes on to
        // fail the range check.
        if (std::trunc(d) != d) throw FieldError("expected an integer, got " + value.dump());
        inRange = d >= lowest && d <= highest;
    } else {
        FieldError::Expected("an integer", value);
    }
    if (!inRange) throw FieldError("expected a 32-bit integer, got " + value.dump() + " (out of range)");
    out = value.get<int>();
}

void ReadValue(const Json& value, float& out) {
    if (!value.is_number()) FieldError::Expected("a number", value);
    const double d = value.get<double>();
    // Narrowing a double beyond the float range is undefined behaviour, not infinity.
    if (std::isfinite(d) && std::abs(d) > double(std::numeric_limits<float>::max()))
        throw FieldError("expected a number within the range of a float, got " + value.dump());
    // Precision may still be lost: 16777217 is stored as 16777216. An infinity passes the check
    // above and stays infinite.
    out = static_cast<float>(d);
}

void ReadValue(const Json& value, double& out) {
    if (!value.is_number()) FieldError::Expected("a number", value);
    out = value.get<double>();
}

void ReadValue(const Json& value, std::string& out) {
    if (!value.is_string()) FieldError::Expected("a string", value);
    out = value.get<std::string>();
}

} // namespace json_detail
} // namespace engine
