/*
 * Turns the JSON of a day plan into tasks in two stages. ReadTaskList checks the shape, copies the
 * names and gives each listed reference an empty slot; DeferList then queues a callback that fills
 * the slot once the scene's objects can be found. The first wrong shape or unknown key throws
 * through Fail, with the task and, inside a group, the group in the message.
 */
#include "game/schedule/Task.h"

#include <stdexcept>

#include "game/people/Human.h"
#include "game/rooms/Equipment.h"

namespace game {

namespace {

using engine::SceneJson;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// An unknown key is an error rather than ignored, so a misspelt "AllHuman" stops the load instead
// of leaving a group silently empty. A new field must be added to the caller's list too.
void CheckKeys(const SceneJson& v, const std::string& where, std::initializer_list<const char*> known) {
    if (!v.is_object()) Fail(where, std::string("expected an object, got ") + v.type_name());
    for (const auto& [key, _] : v.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) Fail(where, "unknown field \"" + key + "\"");
    }
}

// Defers each reference of `list`; `slot` finds the pointer to fill when the references resolve.
template <class C, class Slot>
void DeferList(const SceneJson& list, const std::string& where, engine::FieldContext& ctx, Slot slot) {
    if (!list.is_array()) Fail(where, std::string("expected an array of references, got ") + list.type_name());
    for (std::size_t k = 0; k < list.size(); ++k) {
        std::string path;
        try {
            path = engine::ReadReference(list[k]);
        } catch (const std::exception& e) {
            Fail(where + " entry " + std::to_string(k + 1), e.what());
        }
        const std::string at = where + " entry " + std::to_string(k + 1);
        // Runs after DeferList has returned, so the slot finder, index and error text are captured
        // by value. The slot's address is worked out only now, not when the reference was read.
        ctx.DeferObject(std::move(path), [slot, k, at](engine::GameObject* o) {
            try {
                *slot(k) = engine::Fields<C>::template ComponentOn<C>(o);
            } catch (const std::exception& e) {
                Fail(at, e.what());
            }
        });
    }
}

} // namespace

void ReadTaskList(const SceneJson& _json, engine::FieldContext& _ctx, std::vector<Task>& _plan) {
    if (!_json.is_array()) Fail("plan", std::string("expected an array of tasks, got ") + _json.type_name());
    // Built aside and moved over at the end: a throw halfway leaves the caller's plan as it was.
    std::vector<Task> plan(_json.size());
    for (std::size_t t = 0; t < _json.size(); ++t) {
        const SceneJson& task = _json[t];
        const std::string where = "task " + std::to_string(t + 1);
        CheckKeys(task, where, {"TaskName", "AllGroupHuman"});
        // A missing or null name leaves TaskName empty; another non-string type is an error.
        if (task.contains("TaskName") && !task["TaskName"].is_null()) {
            if (!task["TaskName"].is_string()) Fail(where + " TaskName", "expected a string");
            plan[t].TaskName = task["TaskName"].get<std::string>();
        }
        if (!task.contains("AllGroupHuman")) continue;
        const SceneJson& groups = task["AllGroupHuman"];
        if (!groups.is_array()) Fail(where + " AllGroupHuman", std::string("expected an array, got ") + groups.type_name());
        plan[t].AllGroupHuman.resize(groups.size());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const std::string at = where + ", group " + std::to_string(g + 1);
            CheckKeys(groups[g], at, {"AllAvailableEquipments", "AllHuman"});
            GroupHuman& group = plan[t].AllGroupHuman[g];
            if (groups[g].contains("AllAvailableEquipments")) {
                // One null slot per reference, so index k exists when its callback runs. A value
                // that isn't an array is rejected by DeferList just below.
                group.AllAvailableEquipments.assign(groups[g]["AllAvailableEquipments"].size(), nullptr);
                // Captures the caller's `_plan`, not the local one, plus indices by value. Until
                // the references resolve, `_plan` must stay alive and keep its tasks and groups in
                // place.
                DeferList<Equipment>(groups[g]["AllAvailableEquipments"], at + " AllAvailableEquipments", _ctx,
                                     [&_plan, t, g](std::size_t k) { return &_plan[t].AllGroupHuman[g].AllAvailableEquipments[k]; });
            }
            if (groups[g].contains("AllHuman")) {
                group.AllHuman.assign(groups[g]["AllHuman"].size(), nullptr);
                DeferList<Human>(groups[g]["AllHuman"], at + " AllHuman", _ctx,
                                 [&_plan, t, g](std::size_t k) { return &_plan[t].AllGroupHuman[g].AllHuman[k]; });
            }
        }
    }
    // The references land in `_plan` itself, so it must hold the plan before they resolve.
    _plan = std::move(plan);
}

} // namespace game
