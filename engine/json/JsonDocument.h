#pragma once
// The one way data files are parsed: a nesting limit, so that a hostile file is refused with a message
// rather than overflowing the stack of whatever walks it, and a key repeated in one object keeps the
// document's last value at the last position, so that "later in the object wins" holds for it too.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper than any table, scene or settings file a designer writes (the studio scene is about 20).
constexpr std::size_t kMaxJsonDepth = 100;

class JsonParseError : public std::runtime_error {
public:
    JsonParseError(const std::string& what, std::size_t byte) : std::runtime_error(what), byte(byte) {}
    std::size_t byte;  // where the parser stopped; 0 when unknown
};

// Throws JsonParseError: "not valid JSON: ..." or "nested deeper than 100 levels". The message never
// quotes the text, which may hold secrets.
nlohmann::ordered_json ParseJsonDocument(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// Empties a document read by ParseJsonDocument, leaves first: nlohmann's own destructor moves every value
// of a large document through a growing stack of its own, which cost half as much as reading it.
void ReleaseJsonDocument(nlohmann::ordered_json& doc);

namespace json_detail {
// The same document read by nlohmann's parser alone: what a text that the fast reader leaves aside gets,
// and what the tests hold the fast reader to.
nlohmann::ordered_json ParseJsonDocumentByNlohmann(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);
} // namespace json_detail

} // namespace engine
