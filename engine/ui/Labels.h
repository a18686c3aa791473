#pragma once
// Every label's text, for the state dump and tests: what the player could read.
#include <string>
#include <vector>

#include "engine/scene/StateDump.h"

namespace engine {

class Scene;

struct LabelText {
    std::string path;  // of the label's object
    std::string kind;  // "Text" or "TextMeshLabel"
    std::string text;
    bool visible = false;  // enabled, with its object active
};

// In scene order.
std::vector<LabelText> ListLabels(const Scene& scene);
// The state dump's "labels": each label's path and text.
void DumpLabels(const Scene& scene, StateDump& dump);

} // namespace engine
