// The host's components as a scene file names them.
#include "engine/anim/Animator.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/scene/HostComponents.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "support/HostFixture.h"

namespace {

// Loads scene text with the engine's own component types registered, so the type names and keys in
// the JSON are those the registration supplies.
class HostComponents : public test::HostFixture {
protected:
    HostComponents() { engine::RegisterHostComponents(registry); }
    // The text comes from the argument; the path is the name the loader is given for it. Types
    // must be registered first, which the constructor sees to.
    void Load(const std::string& json) { engine::LoadScene(host->scene, registry, "Scenes/Test.json", json); }
    engine::ComponentRegistry registry;
};

TEST_F(HostComponents, SceneFileFillsTriggerVolumesAndAnimators) {
    Load(R"({"objects": [
      {"id": 1, "name": "Door", "tag": "Door", "components": [
        {"type": "TriggerVolume", "shape": "box", "size": [2, 3, 0.5], "center": [0, 1.5, 0]}]},
      {"id": 2, "name": "Person", "components": [
        {"type": "TriggerVolume", "shape": "sphere", "radius": 0.3},
        {"type": "Animator", "defaultState": "Sit"}]}
    ]})");
    // The state and the volume count below are read after waking the scene.
    host->Awake();
    auto* door = host->scene.Find("Door")->GetComponent<engine::TriggerVolume>();
    auto* person = host->scene.Find("Person")->GetComponent<engine::TriggerVolume>();
    // Stops here if a component is missing, before the checks below follow a null pointer.
    ASSERT_TRUE(door && person);
    EXPECT_EQ(door->shape, engine::TriggerShape::Box);
    EXPECT_EQ(door->size, glm::vec3(2.f, 3.f, 0.5f));
    EXPECT_EQ(door->center, glm::vec3(0.f, 1.5f, 0.f));
    EXPECT_EQ(person->shape, engine::TriggerShape::Sphere);
    EXPECT_FLOAT_EQ(person->radius, 0.3f);
    EXPECT_EQ(host->scene.Find("Person")->GetComponent<engine::Animator>()->CurrentState(), "Sit");
    EXPECT_EQ(host->physics.VolumeCount(), 2u);
}

// A shape outside the known names must be refused with SceneError, not replaced by a default
// shape.
TEST_F(HostComponents, UnknownShapeIsADesignerError) {
    EXPECT_THROW(Load(R"({"objects": [{"id": 1, "name": "Door", "components": [
      {"type": "TriggerVolume", "shape": "cone"}]}]})"),
                 engine::SceneError);
}

} // namespace
