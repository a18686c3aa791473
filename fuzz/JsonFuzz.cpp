// The data files' reader on arbitrary text: the fast reader must give what nlohmann's parser alone gives,
// the same document down to the kind of every number and the order of every key, or the same message
// and byte. Any difference aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/json/JsonDocument.h"

namespace {

using Json = nlohmann::ordered_json;

bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_structured()) {
        if (a.size() != b.size()) return false;
        auto j = b.items().begin();
        for (auto i = a.items().begin(); i != a.items().end(); ++i, ++j)
            if (i.key() != j.key() || !Same(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>())) return false;
    return a == b;
}

struct Outcome {
    Json doc;
    std::string error;
    std::size_t byte = 0;
    bool failed = false;
};

template <class Parse>
Outcome Read(Parse parse, std::string_view text) {
    Outcome o;
    try {
        o.doc = parse(text, engine::kMaxJsonDepth);
    } catch (const engine::JsonParseError& e) {
        o.failed = true;
        o.error = e.what();
        o.byte = e.byte;
    }
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Outcome fast = Read(engine::ParseJsonDocument, text);
    const Outcome reference = Read(engine::json_detail::ParseJsonDocumentByNlohmann, text);
    if (fast.failed != reference.failed || fast.error != reference.error || fast.byte != reference.byte) std::abort();
    if (!Same(fast.doc, reference.doc)) std::abort();
    engine::ReleaseJsonDocument(fast.doc);
    if (!fast.doc.is_null()) std::abort();
    return 0;
}
