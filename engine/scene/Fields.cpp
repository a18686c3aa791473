/*
 * Turns scene JSON values into C++ values and rejects those of the wrong shape. The readers throw
 * std::runtime_error with a plain message, and the scene loader catches it and adds the file,
 * object and field. References and calls may name objects not built yet, so ReadReference returns
 * just the path, while DeferCalls checks the type and method at once and leaves the object to the
 * FieldContext.
 */
#include "engine/scene/Fields.h"

#include "engine/scene/ComponentRegistry.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

void FieldTypeError(const char* expected, const SceneJson& got) {
    throw std::runtime_error(std::string("expected ") + expected + ", got " + JsonTypeName(got));
}

bool ReadBool(const SceneJson& v) {
    if (!v.is_boolean()) FieldTypeError("true or false", v);
    return v.get<bool>();
}

int ReadInt(const SceneJson& v) {
    if (!v.is_number()) FieldTypeError("an integer", v);
    const double d = v.get<double>();
    // Tests the value and not its spelling, so 3.0 reads as 3 while 3.5 fails. The range check
    // must precede the cast: casting a double outside int's range is undefined.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        FieldTypeError("an integer", v);
    return static_cast<int>(d);
}

float ReadFloat(const SceneJson& v) {
    if (!v.is_number()) FieldTypeError("a number", v);
    return v.get<float>();
}

double ReadDouble(const SceneJson& v) {
    if (!v.is_number()) FieldTypeError("a number", v);
    return v.get<double>();
}

std::string ReadString(const SceneJson& v) {
    if (!v.is_string()) FieldTypeError("a string", v);
    return v.get<std::string>();
}

glm::vec2 ReadVec2(const SceneJson& v) {
    if (!v.is_array() || v.size() != 2) FieldTypeError("[x, y]", v);
    return {ReadFloat(v[0]), ReadFloat(v[1])};
}

glm::vec3 ReadVec3(const SceneJson& v) {
    if (!v.is_array() || v.size() != 3) FieldTypeError("[x, y, z]", v);
    return {ReadFloat(v[0]), ReadFloat(v[1]), ReadFloat(v[2])};
}

glm::vec4 ReadColor(const SceneJson& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // "#FF8000" has FF, 80 and 00 at offsets 1, 3 and 5, which gives 1.0, about 0.502 and
            // 0.
            auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
            // std::stoi throws on a pair such as "GG"; the empty handler lets control reach the
            // message below, which shows the expected format.
            try {
                return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
            } catch (const std::exception&) {
            }
        }
        FieldTypeError("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", v);
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) FieldTypeError("a colour [r, g, b, a]", v);
    return {ReadFloat(v[0]), ReadFloat(v[1]), ReadFloat(v[2]), v.size() == 4 ? ReadFloat(v[3]) : 1.f};
}

// Names must match exactly, case included. An integer is returned as it stands, without a lookup
// in the table.
int ReadEnum(const SceneJson& v, std::span<const EnumName> names) {
    if (v.is_string()) {
        const auto s = v.get<std::string>();
        for (const auto& n : names)
            if (n.name == s) return n.value;
    } else if (v.is_number_integer()) {
        return v.get<int>();
    }
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + std::string(n.name);
    throw std::runtime_error("expected one of " + list + ", got " + v.dump());
}

std::string ReadReference(const SceneJson& v) {
    if (v.is_null()) return {};
    if (!v.is_string()) FieldTypeError("a reference \"@Path/To/Object\"", v);
    const auto s = v.get<std::string>();
    if (s.empty()) return {};
    if (s[0] != '@') FieldTypeError("a reference starting with @", v);
    return s.substr(1);
}

void DeferCalls(const SceneJson& v, FieldContext& ctx, std::vector<Call>& calls) {
    if (v.is_null()) return;
    if (!v.is_string() && !v.is_array()) FieldTypeError("a call \"@Path/To/Object#ComponentType.Method\" or an array of them", v);
    const ComponentRegistry* registry = ctx.Registry();
    if (!registry) throw std::runtime_error("calls by name cannot be resolved here");
    const SceneJson list = v.is_array() ? v : SceneJson::array({v});
    const std::size_t first = calls.size();
    // Slots are made now and filled later by index, which keeps the order of the list. An index
    // stays valid if `calls` grows again in between, where a pointer to an element might not.
    calls.resize(first + list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string text = ReadReference(list[i]);
        // Object names may hold dots, type names may not: the call's part starts at the last '#'.
        const auto hash = text.rfind('#');
        const auto dot = hash == std::string::npos ? std::string::npos : text.find('.', hash);
        // In "Studio/Gym#Room.BuyMe" the hash is at 10 and the dot at 15, so the type is "Room"
        // and the method "BuyMe". Object, type and method must each be non-empty.
        if (hash == std::string::npos || hash == 0 || dot == std::string::npos || dot == hash + 1 || dot + 1 == text.size())
            FieldTypeError("a call \"@Path/To/Object#ComponentType.Method\"", list[i]);
        const std::string typeName = text.substr(hash + 1, dot - hash - 1);
        const std::string method = text.substr(dot + 1);
        const ComponentRegistry::Type* type = registry->Find(typeName);
        if (!type) throw std::runtime_error("unknown component type \"" + typeName + "\" in \"@" + text + "\"");
        auto it = type->methods.find(method);
        if (it == type->methods.end()) {
            std::string known;
            for (const auto& [name, _] : type->methods) known += (known.empty() ? "" : ", ") + name;
            throw std::runtime_error(typeName + " has no method \"" + method + "\" to call (it has " +
                                     (known.empty() ? std::string("none") : known) + ")");
        }
        // `calls` is captured by reference, so that vector must stay alive and in place until the
        // resolve runs. The stored call holds a bare component pointer and must not outlive the
        // component.
        ctx.DeferObject(text.substr(0, hash), [&calls, at = first + i, type, call = it->second, typeName](GameObject* o) {
            Component* c = o ? type->find(*o) : nullptr;
            if (!c) throw std::runtime_error("object \"" + o->Path() + "\" has no " + typeName + " component");
            calls[at] = [c, call] { call(*c); };
        });
    }
}

} // namespace engine
