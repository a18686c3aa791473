#pragma once
// What a component's own rules say of its designer fields, once its scene is loaded. A component states
// them beside its fields, as it describes them:
//
//   static void DescribeFields(engine::Fields<HumanSpawner>& f);
//   static void CheckFields(const HumanSpawner& self, engine::FieldCheck& check) {
//       if (self.SpawnPonts.empty()) check.Fault("SpawnPonts", "empty; no candidate can arrive");
//   }
//
// The data checker runs every component's rules and lists what they say. They report what the game would
// play wrongly; the game itself plays on with its defaults.
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;

// What the checker knows beyond the scene (the game's tables), by type; the rules ask for what they need.
class FieldCheckData {
public:
    template <class T>
    void Provide(const T& data) {
        data_[typeid(T)] = &data;
    }
    template <class T>
    const T* Get() const {
        auto it = data_.find(typeid(T));
        return it == data_.end() ? nullptr : static_cast<const T*>(it->second);
    }

private:
    std::map<std::type_index, const void*> data_;
};

class FieldCheck {
public:
    FieldCheck(std::string_view file, const Scene& scene, const GameObject& object, const FieldCheckData& data, bool whole,
               std::vector<std::string>& faults)
        : file_(file), scene_(scene), object_(object), data_(data), whole_(whole), faults_(faults) {}

    // A fault of one field of this component; an empty field speaks of the component as a whole.
    void Fault(std::string_view field, const std::string& what);
    // A fault that belongs to another file (a table too short for this component), said as it stands.
    void FaultElsewhere(std::string message) { faults_.push_back(std::move(message)); }

    const Scene& scene() const { return scene_; }
    const GameObject& Object() const { return object_; }
    template <class T>
    const T* Data() const {
        return data_.Get<T>();
    }
    // False when the scene stopped loading at a fault: references after it were never filled in, and
    // rules that follow them would only repeat that fault under other names.
    bool Whole() const { return whole_; }

private:
    std::string_view file_;
    const Scene& scene_;
    const GameObject& object_;
    const FieldCheckData& data_;
    bool whole_;
    std::vector<std::string>& faults_;
};

// Every component's rules, in scene order; each fault names the file, the object and the field.
std::vector<std::string> CheckSceneFields(std::string_view file, const Scene& scene, const ComponentRegistry& registry,
                                          const FieldCheckData& data, bool whole);

} // namespace engine
