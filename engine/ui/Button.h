#pragma once
// A button: a tap on it calls what the scene bound to its click and what code added.
//
//   { "type": "Button", "onClick": "@Studio/Gym#Room.BuyMe" }       or a list of such calls
//   button->onClick.AddListener([this] { Close(); });
#include <exception>
#include <functional>
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {

class ClickEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Those added by code; the scene's bindings stay, as the designer set them.
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    // The scene's calls in order, then the listeners in the order they were added (as they were when
    // the click began: a listener may add or remove listeners). A call that throws goes to `failed`
    // and the others still run.
    void Invoke(const std::function<void(const std::exception&)>& failed = {}) const;

    std::vector<Call> bound;  // from the scene

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public Component {
public:
    // Designer values.
    bool interactable = true;
    ClickEvent onClick;

    // What a tap on it does: the click, when the button is interactable, enabled and its object active.
    // A call that fails is logged and the others still run. True when it clicked.
    bool Press();

    static void DescribeFields(Fields<Button>& f);
};

} // namespace engine
