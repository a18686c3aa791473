#include "engine/json/JsonDocument.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <simdjson.h>

#include "engine/text/Ascii.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Builds the document as the library's own parser would, with the two rules above.
class Builder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Builder(Json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(v) != nullptr; }
    bool string(string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(string_t& k) {
        // The object's own list of members, looked through once and the key moved in, not copied.
        auto& members = *open_.back()->get_ptr<Json::object_t*>();
        // The earlier value goes; the repeated key takes the last place, as if written only there.
        const auto earlier = std::find_if(members.begin(), members.end(), [&k](const auto& m) { return m.first == k; });
        if (earlier != members.end()) members.erase(earlier);
        members.emplace_back(std::move(k), nullptr);
        slot_ = &members.back().second;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error_ = std::string("not valid JSON: ") + e.what();
        byte_ = position;
        return false;
    }

    const std::string& Error() const { return error_; }
    std::size_t Byte() const { return byte_; }

private:
    template <class V>
    Json* Put(V&& v) {
        if (open_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(Json(std::forward<V>(v)));
            return &top.back();
        }
        *slot_ = Json(std::forward<V>(v));
        return slot_;
    }
    bool Open(Json container) {
        if (open_.size() >= maxDepth_) {
            error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        open_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t maxDepth_;
    std::vector<Json*> open_;  // the containers being filled, outermost first
    Json* slot_ = nullptr;     // the value of the last key read
    std::string error_;
    std::size_t byte_ = 0;
};

// The same document built from simdjson's tree, for the files the game reads at every start. Whenever
// the two libraries could disagree, or simdjson refuses the text, the document is left to the builder
// above, so a broken file gets exactly its message and byte.
class FastReader {
public:
    explicit FastReader(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    std::optional<Json> Read(std::string_view text) {
        if (!Agrees(text)) return std::nullopt;
        simdjson::dom::parser parser;
        // One level past ours, so that a deeper text stops early and is refused by the builder.
        if (parser.allocate(text.size(), maxDepth_ + 1) != simdjson::SUCCESS) return std::nullopt;
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
        Json doc;
        if (!Convert(root, doc, 0)) return std::nullopt;
        return doc;
    }

private:
    // Escaped code points (nlohmann's rules on surrogates are the ones kept) and an integer written
    // "-0" (nlohmann keeps it signed, simdjson's tree cannot tell it from 0) go to the builder. A digit
    // after "-0" is a date or a name in a string, or a number both refuse.
    static bool Agrees(std::string_view text) {
        if (text.find("\\u") != std::string_view::npos) return false;
        for (auto at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
            const char next = at + 2 < text.size() ? text[at + 2] : ' ';
            if (next != '.' && next != 'e' && next != 'E' && !IsAsciiDigit(next)) return false;
        }
        return true;
    }

    bool Convert(simdjson::dom::element e, Json& out, std::size_t depth) const {
        using Type = simdjson::dom::element_type;
        switch (e.type()) {
        case Type::ARRAY: {
            if (depth >= maxDepth_) return false;
            const simdjson::dom::array items = e.get_array().value_unsafe();
            out = Json::array();
            auto& values = *out.get_ptr<Json::array_t*>();
            values.reserve(items.size());
            for (const simdjson::dom::element item : items)
                if (!Convert(item, values.emplace_back(), depth + 1)) return false;
            return true;
        }
        case Type::OBJECT: {
            if (depth >= maxDepth_) return false;
            const simdjson::dom::object fields = e.get_object().value_unsafe();
            out = Json::object();
            auto& members = *out.get_ptr<Json::object_t*>();
            members.reserve(fields.size());
            for (const simdjson::dom::key_value_pair field : fields) {
                // A repeated key: the earlier value goes and the key takes the last place, as above.
                const auto earlier = std::find_if(members.begin(), members.end(),
                                                  [&field](const auto& m) { return m.first == field.key; });
                if (earlier != members.end()) members.erase(earlier);
                members.emplace_back(std::string(field.key), nullptr);
                if (!Convert(field.value, members.back().second, depth + 1)) return false;
            }
            return true;
        }
        case Type::INT64: {
            // nlohmann reads a whole number without a sign as unsigned.
            const std::int64_t v = e.get_int64().value_unsafe();
            out = v >= 0 ? Json(static_cast<Json::number_unsigned_t>(v)) : Json(v);
            return true;
        }
        case Type::UINT64: out = e.get_uint64().value_unsafe(); return true;
        case Type::DOUBLE: out = e.get_double().value_unsafe(); return true;
        case Type::STRING: out = std::string(e.get_string().value_unsafe()); return true;
        case Type::BOOL: out = e.get_bool().value_unsafe(); return true;
        case Type::NULL_VALUE: out = nullptr; return true;
        }
        return false;
    }

    std::size_t maxDepth_;
};

} // namespace

Json ParseJsonDocument(std::string_view text, std::size_t maxDepth) {
    if (auto doc = FastReader(maxDepth).Read(text)) return std::move(*doc);
    return json_detail::ParseJsonDocumentByNlohmann(text, maxDepth);
}

void ReleaseJsonDocument(Json& doc) {
    // Every container goes holding only plain values or empty containers, so nlohmann has nothing to move.
    // The depth is the document's, at most the parser's limit.
    if (auto* items = doc.get_ptr<Json::array_t*>()) {
        for (Json& item : *items)
            if (item.is_structured()) ReleaseJsonDocument(item);
        items->clear();
    } else if (auto* members = doc.get_ptr<Json::object_t*>()) {
        for (auto& member : *members)
            if (member.second.is_structured()) ReleaseJsonDocument(member.second);
        members->clear();
    }
    doc = nullptr;
}

namespace json_detail {

Json ParseJsonDocumentByNlohmann(std::string_view text, std::size_t maxDepth) {
    Json root;
    Builder builder(root, maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        // A stop by the builder (the nesting limit) leaves a half-built tree; it goes with `root`.
        throw JsonParseError(builder.Error().empty() ? std::string("not valid JSON") : builder.Error(), builder.Byte());
    }
    return root;
}

} // namespace json_detail
} // namespace engine
