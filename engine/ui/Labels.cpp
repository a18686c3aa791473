/*
 * Walks the scene's objects and their components, collecting the text of both kinds of label, and
 * writes the result into the state dump.
 */
#include "engine/ui/Labels.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"

namespace engine {

std::vector<LabelText> ListLabels(const Scene& scene) {
    std::vector<LabelText> out;
    for (const auto& o : scene.Objects())
        for (const auto& c : o->Components()) {
            if (const auto* t = dynamic_cast<const Text*>(c.get()))
                out.push_back({o->Path(), "Text", t->text, t->IsActiveAndEnabled()});
            else if (const auto* m = dynamic_cast<const TextMeshLabel*>(c.get()))
                out.push_back({o->Path(), "TextMeshLabel", m->text, m->IsActiveAndEnabled()});
        }
    return out;
}

// Hidden labels are written too, and the dump carries neither their visibility nor their kind.
void DumpLabels(const Scene& scene, StateDump& dump) {
    auto labels = StateDump::array();
    for (const LabelText& label : ListLabels(scene)) labels.push_back({{"path", label.path}, {"text", label.text}});
    dump["labels"] = labels;
}

} // namespace engine
