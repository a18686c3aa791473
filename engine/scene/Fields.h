#pragma once
// Designer fields of a component, described once per class:
//
//   static void DescribeFields(engine::Fields<Room>& f) {
//       f.Add("NameRoom", &Room::NameRoom)
//        .Enum("TypeThisRoom", &Room::TypeThisRoom, kTypeRoomNames)
//        .Add("RoomCloseObject", &Room::RoomCloseObject)    // a reference: "@Studio/Gym/Cover"
//        .Method("BuyMe", &Room::BuyMe);                    // a button may call it: "@Studio/Gym#Room.BuyMe"
//   }
//
// The scene loader fills the fields from the scene file by these names.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/json/RecordFields.h"
#include "engine/scene/FieldCheck.h"

namespace engine {

class ComponentRegistry;

using SceneJson = nlohmann::ordered_json;

// What a field setter may ask of the loader: resolving references once every object exists.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Calls `resolve` after all objects are built, with the object the path names (null for an empty path).
    virtual void DeferObject(std::string path, std::function<void(GameObject*)> resolve) = 0;
    // The component types the scene may name; null where calls by name cannot be resolved.
    virtual const ComponentRegistry* Registry() const { return nullptr; }
};

struct EnumName {
    std::string_view name;
    int value;
};

// Plain messages; the loader adds the file, the object and the field.
[[noreturn]] void FieldTypeError(const char* expected, const SceneJson& got);

// Plain values read from JSON.
bool ReadBool(const SceneJson& v);
int ReadInt(const SceneJson& v);
float ReadFloat(const SceneJson& v);
double ReadDouble(const SceneJson& v);
std::string ReadString(const SceneJson& v);
glm::vec2 ReadVec2(const SceneJson& v);
glm::vec3 ReadVec3(const SceneJson& v);
glm::vec4 ReadColor(const SceneJson& v);  // [r,g,b,a] in 0..1 or "#RRGGBB(AA)"
int ReadEnum(const SceneJson& v, std::span<const EnumName> names);
// "@Studio/Gym/Cover" → "Studio/Gym/Cover"; null or "" → "".
std::string ReadReference(const SceneJson& v);

using Call = std::function<void()>;
// Calls of component methods: "@Path/To/Object#ComponentType.Method", or an array of them. Each is
// appended to `calls`, in order, once every object exists; an unknown object, component or method is
// an error at load.
void DeferCalls(const SceneJson& v, FieldContext& ctx, std::vector<Call>& calls);

template <class T>
class Fields {
public:
    using Setter = std::function<void(T&, const SceneJson&, FieldContext&)>;
    struct Field {
        std::string name;
        Setter set;
    };

    Fields& Add(std::string name, bool T::*m) { return Plain(std::move(name), m, ReadBool); }
    Fields& Add(std::string name, int T::*m) { return Plain(std::move(name), m, ReadInt); }
    Fields& Add(std::string name, float T::*m) { return Plain(std::move(name), m, ReadFloat); }
    Fields& Add(std::string name, double T::*m) { return Plain(std::move(name), m, ReadDouble); }
    Fields& Add(std::string name, std::string T::*m) { return Plain(std::move(name), m, ReadString); }
    Fields& Add(std::string name, glm::vec2 T::*m) { return Plain(std::move(name), m, ReadVec2); }
    Fields& Add(std::string name, glm::vec3 T::*m) { return Plain(std::move(name), m, ReadVec3); }
    Fields& Color(std::string name, glm::vec4 T::*m) { return Plain(std::move(name), m, ReadColor); }
    Fields& Add(std::string name, std::vector<std::string> T::*m) { return List(std::move(name), m, ReadString); }
    Fields& Add(std::string name, std::vector<float> T::*m) { return List(std::move(name), m, ReadFloat); }
    Fields& Add(std::string name, std::vector<glm::vec3> T::*m) { return List(std::move(name), m, ReadVec3); }

    template <class E>
    Fields& Enum(std::string name, E T::*m, std::span<const EnumName> names) {
        return Custom(std::move(name), [m, names](T& self, const SceneJson& v, FieldContext&) {
            self.*m = static_cast<E>(ReadEnum(v, names));
        });
    }

    // A reference to a scene object.
    Fields& Add(std::string name, GameObject* T::*m) {
        return Custom(std::move(name), [m](T& self, const SceneJson& v, FieldContext& ctx) {
            ctx.DeferObject(ReadReference(v), [&self, m](GameObject* o) { self.*m = o; });
        });
    }
    // A reference to a component: the first component of type C on the named object.
    template <class C>
        requires std::is_base_of_v<Component, C>
    Fields& Add(std::string name, C* T::*m) {
        return Custom(std::move(name), [m](T& self, const SceneJson& v, FieldContext& ctx) {
            ctx.DeferObject(ReadReference(v), [&self, m](GameObject* o) { self.*m = ComponentOn<C>(o); });
        });
    }
    Fields& Add(std::string name, std::vector<GameObject*> T::*m) {
        return RefList<GameObject>(std::move(name), m, [](GameObject* o) { return o; });
    }
    template <class C>
        requires std::is_base_of_v<Component, C>
    Fields& Add(std::string name, std::vector<C*> T::*m) {
        return RefList<C>(std::move(name), m, [](GameObject* o) { return ComponentOn<C>(o); });
    }

    // Anything else: the setter reads the JSON value itself and may defer references.
    Fields& Custom(std::string name, Setter set) {
        fields_.push_back({std::move(name), std::move(set)});
        return *this;
    }

    // A method without arguments that the scene may call by name (a button's click).
    struct MethodEntry {
        std::string name;
        std::function<void(T&)> call;
    };
    Fields& Method(std::string name, void (T::*m)()) {
        methods_.push_back({std::move(name), [m](T& self) { (self.*m)(); }});
        return *this;
    }

    const std::vector<Field>& All() const { return fields_; }
    const std::vector<MethodEntry>& Methods() const { return methods_; }

    template <class C>
    static C* ComponentOn(GameObject* o) {
        if (!o) return nullptr;
        C* c = o->GetComponent<C>();
        if (!c) throw std::runtime_error("object \"" + o->Path() + "\" has no component of the wanted type");
        return c;
    }

private:
    template <class V, class R>
    Fields& Plain(std::string name, V T::*m, R read) {
        return Custom(std::move(name), [m, read](T& self, const SceneJson& v, FieldContext&) { self.*m = read(v); });
    }
    template <class V, class R>
    Fields& List(std::string name, std::vector<V> T::*m, R read) {
        return Custom(std::move(name), [m, read](T& self, const SceneJson& v, FieldContext&) {
            if (!v.is_array()) FieldTypeError("an array", v);
            std::vector<V> out;
            for (const auto& e : v) out.push_back(read(e));
            self.*m = std::move(out);
        });
    }
    template <class C, class Get>
    Fields& RefList(std::string name, std::vector<C*> T::*m, Get get) {
        return Custom(std::move(name), [m, get](T& self, const SceneJson& v, FieldContext& ctx) {
            if (!v.is_array()) FieldTypeError("an array of references", v);
            (self.*m).assign(v.size(), nullptr);
            for (std::size_t i = 0; i < v.size(); ++i)
                ctx.DeferObject(ReadReference(v[i]), [&self, m, get, i](GameObject* o) { (self.*m)[i] = get(o); });
        });
    }

    std::vector<Field> fields_;
    std::vector<MethodEntry> methods_;
};

} // namespace engine
