#include "engine/json/JsonDocument.h"

#include <algorithm>
#include <vector>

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

} // namespace

Json ParseJsonDocument(std::string_view text, std::size_t maxDepth) {
    Json root;
    Builder builder(root, maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        // A stop by the builder (the nesting limit) leaves a half-built tree; it goes with `root`.
        throw JsonParseError(builder.Error().empty() ? std::string("not valid JSON") : builder.Error(), builder.Byte());
    }
    return root;
}

} // namespace engine
