#pragma once
// One task of a day plan: its name for the task label and its groups, in order.
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "game/schedule/GroupHuman.h"

namespace game {

struct Task {
    std::string TaskName;
    std::vector<GroupHuman> AllGroupHuman;
};

// Reads a plan from the scene: an array of {"TaskName", "AllGroupHuman": [{"AllAvailableEquipments": [refs],
// "AllHuman": [refs]}]}. References are resolved once every object exists; an error names the task and group.
void ReadTaskList(const engine::SceneJson& _json, engine::FieldContext& _ctx, std::vector<Task>& _plan);

// The field setter for a plan member of a component.
template <class T>
typename engine::Fields<T>::Setter TaskListField(std::vector<Task> T::*_member) {
    return [_member](T& self, const engine::SceneJson& v, engine::FieldContext& ctx) {
        ReadTaskList(v, ctx, self.*_member);
    };
}

} // namespace game
