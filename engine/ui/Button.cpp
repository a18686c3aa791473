/*
 * Carries out a button's click: Press checks that the button can be clicked, then Invoke runs the
 * scene's calls followed by the listeners, logging failures under the object's path.
 */
#include "engine/ui/Button.h"

#include <string>

#include "engine/core/GameObject.h"

namespace engine {

void ClickEvent::Invoke(const std::function<void(const std::exception&)>& failed) const {
    auto run = [&failed](const std::function<void()>& call) {
        if (!call) return;
        try {
            call();
        } catch (const std::exception& e) {
            // With no handler the exception leaves Invoke, and the remaining calls do not run.
            if (!failed) throw;
            failed(e);
        }
    };
    for (const auto& call : bound) run(call);
    // Copied after the bound calls have run, so a listener that one of them adds still takes part
    // in this click.
    const auto listeners = listeners_;
    for (const auto& call : listeners) run(call);
}

bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke([this](const std::exception& e) {
        Log("Click of the button on " + gameObject()->Path() + " failed: " + e.what());
    });
    return true;
}

void Button::DescribeFields(Fields<Button>& f) {
    f.Add("interactable", &Button::interactable).Custom("onClick", [](Button& self, const SceneJson& v, FieldContext& ctx) {
        DeferCalls(v, ctx, self.onClick.bound);
    });
}

} // namespace engine
