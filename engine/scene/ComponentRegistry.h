#pragma once
// Component classes the scene file may name, each with its designer fields.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/scene/FieldCheck.h"
#include "engine/scene/Fields.h"

namespace engine {

class ComponentRegistry {
public:
    using Setter = std::function<void(Component&, const SceneJson&, FieldContext&)>;
    struct Type {
        std::string name;
        std::function<Component*(GameObject&)> add;
        std::function<Component*(GameObject&)> find;  // the first component of this type, or null
        std::map<std::string, Setter, std::less<>> fields;
        std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
        // The class's own rules for its designer fields (T::CheckFields), or empty.
        std::function<void(const Component&, FieldCheck&)> check;
    };

    // T needs a default constructor; T::DescribeFields(Fields<T>&) and T::CheckFields(const T&, FieldCheck&)
    // are used when they exist (a class without rules of its own takes those of its base).
    template <class T>
    void Register(std::string name) {
        Fields<T> fields;
        if constexpr (requires { T::DescribeFields(fields); }) T::DescribeFields(fields);
        Type type;
        type.name = name;
        type.add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        type.find = [](GameObject& o) -> Component* { return o.GetComponent<T>(); };
        for (const auto& f : fields.All()) {
            auto set = f.set;
            type.fields[f.name] = [set](Component& c, const SceneJson& v, FieldContext& ctx) {
                set(static_cast<T&>(c), v, ctx);
            };
        }
        for (const auto& m : fields.Methods()) {
            auto call = m.call;
            type.methods[m.name] = [call](Component& c) { call(static_cast<T&>(c)); };
        }
        if constexpr (requires(const T& self, FieldCheck& check) { T::CheckFields(self, check); })
            type.check = [](const Component& c, FieldCheck& check) { T::CheckFields(static_cast<const T&>(c), check); };
        classes_[typeid(T)] = name;
        types_[std::move(name)] = std::move(type);
    }

    const Type* Find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }

    // The type registered for a component's class, or null.
    const Type* FindByClass(std::type_index cls) const {
        auto it = classes_.find(cls);
        return it == classes_.end() ? nullptr : Find(it->second);
    }

private:
    std::map<std::string, Type, std::less<>> types_;
    std::map<std::type_index, std::string> classes_;
};

} // namespace engine
