#pragma once
// Builds a scene from its JSON file.
//
//   { "objects":   [ { "id": 1, "name": "Studio", "active": true, "tag": "", "position": [0,0,0],
//                      "rotation": [0,90,0], "scale": [1,1,1],
//                      "components": [ { "type": "GameController" } ],
//                      "children": [ ... ] } ],
//     "templates": [ { "name": "Person", ... } ] }
//
// Ids of scene objects are required, positive and unique: saved keys are built from them.
// Template objects take fresh run-time ids each time they are created.
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Throws SceneError naming the file, the object and the field.
void LoadScene(Scene& scene, const ComponentRegistry& registry, std::string_view fileName, std::string_view jsonText);

} // namespace engine
