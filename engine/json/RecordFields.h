#pragma once
// The field table of a data record: each member named once, with write-only aliases and custom
// conversions. The record reader fills records through it.
//
// A record type declares its table with a static member function:
//
//     struct RoomConfig {
//         int Level = 0;
//         float PlaceTimer = 0;
//         double Price = 0;
//         static void DescribeFields(engine::RecordFields<RoomConfig>& fields) {
//             fields.Add("Level", &RoomConfig::Level)
//                 .Add("PlaceTimer", &RoomConfig::PlaceTimer)
//                 .Alias("Podium_timer", &RoomConfig::PlaceTimer)
//                 .Add("Price", &RoomConfig::Price);
//         }
//     };
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/Ascii.h"

namespace engine {

using Json = nlohmann::ordered_json;

// A value that does not fit its field; the reader adds the resource, row and key.
// Custom setters throw it too, with what they expected: FieldError::Expected("a room name", value).
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    [[noreturn]] static void Expected(std::string_view what, const Json& got);
};

// "a string", "a number", "an array", ... for messages.
std::string JsonTypeName(const Json& value);

namespace json_detail {

void ReadValue(const Json& value, bool& out);
void ReadValue(const Json& value, int& out);
void ReadValue(const Json& value, float& out);
void ReadValue(const Json& value, double& out);
void ReadValue(const Json& value, std::string& out);
template <class E> void ReadValue(const Json& value, std::vector<E>& out);
template <class E> void ReadValue(const Json& value, std::optional<E>& out);

template <class M> struct IsReadable : std::false_type {};
template <> struct IsReadable<bool> : std::true_type {};
template <> struct IsReadable<int> : std::true_type {};
template <> struct IsReadable<float> : std::true_type {};
template <> struct IsReadable<double> : std::true_type {};
template <> struct IsReadable<std::string> : std::true_type {};
template <class E> struct IsReadable<std::vector<E>> : IsReadable<E> {};
// An optional tells a missing value from an empty one ("no array" is not "[]").
template <class E> struct IsReadable<std::optional<E>> : IsReadable<E> {};

template <class E>
void ReadValue(const Json& value, std::vector<E>& out) {
    if (!value.is_array()) FieldError::Expected("an array", value);
    std::vector<E> items;
    items.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        E item{};
        try {
            ReadValue(value[i], item);
        } catch (const FieldError& error) {
            throw FieldError("element " + std::to_string(i) + ": " + error.what());
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <class E>
void ReadValue(const Json& value, std::optional<E>& out) {
    E inner{};
    ReadValue(value, inner);
    out = std::move(inner);
}

} // namespace json_detail

template <class T>
class RecordFields {
public:
    using Setter = std::function<void(T& record, const Json& value)>;

    struct Field {
        std::string name;
        bool alias = false;  // read only; anything that writes records uses the names
        Setter set;
    };

    template <class M>
    RecordFields& Add(std::string_view name, M T::*member) {
        return Insert(name, false, MemberSetter(member));
    }
    template <class M>
    RecordFields& Alias(std::string_view name, M T::*member) {
        return Insert(name, true, MemberSetter(member));
    }
    // For members the game converts by its own rules (a room text to an enum). The setter may throw
    // FieldError when the value makes no sense.
    RecordFields& Custom(std::string_view name, Setter set) { return Insert(name, false, std::move(set)); }

    const Field* Find(std::string_view key) const {
        for (const auto& field : fields_)
            if (EqualsIgnoreAsciiCase(field.name, key)) return &field;
        return nullptr;
    }
    const std::vector<Field>& All() const { return fields_; }

private:
    template <class M>
    static Setter MemberSetter(M T::*member) {
        static_assert(json_detail::IsReadable<M>::value,
                      "record members are bool, int, float, double, std::string, or vectors and optionals of them; "
                      "use Custom() for anything else");
        return [member](T& record, const Json& value) { json_detail::ReadValue(value, record.*member); };
    }

    RecordFields& Insert(std::string_view name, bool alias, Setter set) {
        // Two entries that differ only in case would make the document order rule meaningless.
        if (Find(name)) throw std::logic_error("record field \"" + std::string(name) + "\" is described twice");
        fields_.push_back(Field{std::string(name), alias, std::move(set)});
        return *this;
    }

    std::vector<Field> fields_;
};

// What a record's own rules say of one row. A record type states them beside its fields:
//
//     static void CheckRecord(const RoomConfig& r, engine::RecordCheck& c) {
//         if (!c.Given({"Price", "cost"})) c.Fault("cost", "missing; the level would be free");
//     }
//
// A fault stops the game's start; a warning is something the game plays on with its default, and only
// the data checker reports it.
class RecordCheck {
public:
    struct Finding {
        std::string key;
        std::string what;
        bool fault;
    };

    explicit RecordCheck(const Json& row) : row_(row) {}

    // The row's value under `key`, ignoring ASCII case; null when the key is absent or null.
    const Json* Value(std::string_view key) const {
        const Json* found = nullptr;
        for (const auto& [k, v] : row_.items())
            if (EqualsIgnoreAsciiCase(k, key) && !v.is_null()) found = &v;
        return found;
    }
    bool Given(std::initializer_list<std::string_view> keys) const { return !Used(keys).empty(); }
    // The key of `keys` the row uses, as it writes it; empty when none.
    std::string Used(std::initializer_list<std::string_view> keys) const {
        std::string used;
        for (const auto& [k, v] : row_.items())
            for (std::string_view key : keys)
                if (!v.is_null() && EqualsIgnoreAsciiCase(k, key)) used = k;
        return used;
    }

    void Fault(std::string_view key, std::string what) { findings_.push_back({std::string(key), std::move(what), true}); }
    void Warn(std::string_view key, std::string what) { findings_.push_back({std::string(key), std::move(what), false}); }
    const std::vector<Finding>& Findings() const { return findings_; }

private:
    const Json& row_;
    std::vector<Finding> findings_;
};

template <class T>
concept ChecksRecords = requires(const T& record, RecordCheck& check) { T::CheckRecord(record, check); };

template <class T>
concept DescribesFields = requires(RecordFields<T>& fields) { T::DescribeFields(fields); };

// The table of T, built once from T::DescribeFields.
template <DescribesFields T>
const RecordFields<T>& FieldsOf() {
    static const RecordFields<T> fields = [] {
        RecordFields<T> described;
        T::DescribeFields(described);
        return described;
    }();
    return fields;
}

} // namespace engine
