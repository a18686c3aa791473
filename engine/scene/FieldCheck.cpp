/*
 * Walks a loaded scene depth first, looks up each component by its dynamic class and runs the
 * rules registered for it, gathering their faults in one list; a class without a registry entry or
 * without rules is skipped.
 */
#include "engine/scene/FieldCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void FieldCheck::Fault(std::string_view field, const std::string& what) {
    std::string fault = std::string(file_) + ": object \"" + object_.Path() + "\"";
    if (!field.empty()) fault += ", field \"" + std::string(field) + "\"";
    faults_.push_back(fault + ": " + what);
}

std::vector<std::string> CheckSceneFields(std::string_view file, const Scene& scene, const ComponentRegistry& registry,
                                          const FieldCheckData& data, bool whole) {
    std::vector<std::string> faults;
    // A loaded scene is never deeper than its file's nesting limit, but a list keeps the walk flat anyway.
    std::vector<const GameObject*> pending(scene.Roots().rbegin(), scene.Roots().rend());
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        for (const auto& component : object->Components()) {
            const ComponentRegistry::Type* type = registry.FindByClass(typeid(*component));
            if (!type || !type->check) continue;
            FieldCheck check(file, scene, *object, data, whole, faults);
            type->check(*component, check);
        }
        // Pushed in reverse, so the first child ends on top of the stack: roots A and B, with C
        // and D under A, are checked as A, C, D, B.
        pending.insert(pending.end(), object->Children().rbegin(), object->Children().rend());
    }
    return faults;
}

} // namespace engine
