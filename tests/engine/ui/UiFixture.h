#pragma once
// A host with the host's components and a small clickable component, loading interface scenes.
#include <string>
#include <vector>

#include "engine/scene/HostComponents.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "support/HostFixture.h"

namespace test {

// Counts calls of its methods; the scene binds buttons to them.
class Clickable : public engine::Component {
public:
    std::vector<std::string> calls;
    void Buy() { calls.push_back("Buy"); }
    void Close() { calls.push_back("Close"); }
    static void DescribeFields(engine::Fields<Clickable>& f) { f.Method("Buy", &Clickable::Buy).Method("Close", &Clickable::Close); }
};

class UiFixture : public HostFixture {
protected:
    UiFixture() { Register(); }

    void Register() {
        registry = engine::ComponentRegistry();
        engine::RegisterHostComponents(registry);
        registry.Register<Clickable>("Clickable");
    }
    void Load(const std::string& json) {
        engine::LoadScene(host->scene, registry, "Scenes/Ui.json", json);
        host->Awake();
    }
    // Every button records its clicks by its object's name.
    void RecordClicks() {
        for (auto* b : host->scene.FindComponents<engine::Button>())
            b->onClick.AddListener([this, name = b->gameObject()->Name()] { clicks.push_back(name); });
    }
    // One frame with a finger down at a point, then one with it lifted.
    void Tap(glm::vec2 at, int finger = 0) {
        host->input.QueueFingerDown(finger, at);
        host->Frame(kStep);
        host->input.QueueFingerUp(finger);
        host->Frame(kStep);
    }

    engine::ComponentRegistry registry;
    std::vector<std::string> clicks;
};

} // namespace test
