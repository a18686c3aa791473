// Automatic doors: people open them by stepping into their volume; they close a while after the last left.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/people/DoorController.h"
#include "support/GameFixture.h"

namespace {

using game::DoorController;

// The door's volume is 2 wide around the origin and a body's radius is 0.3, so 10 along x is well
// clear of it.
const glm::vec3 kInside{0, 0, 0}, kAway{10, 0, 0};

std::string Scene() {
    // The bodies differ only in name and tag, so the tag alone can decide whether the door reacts.
    // They start away from the door, and each entry is therefore a real step into the volume.
    auto body = [](int _id, const char* _name, const char* _tag) {
        return std::string(R"({"id": )") + std::to_string(_id) + R"(, "name": ")" + _name + R"(", "tag": ")" + _tag +
               R"(", "position": [10, 0, 0], "components": [{"type": "TriggerVolume", "shape": "sphere", "radius": 0.3}]})";
    };
    return R"({"objects": [{"id": 1, "name": "Door", "components": [{"type": "Animator"},
        {"type": "TriggerVolume", "size": [2, 2, 2]}, {"type": "DoorController", "_selfAnimator": "@Door"}]}, )" +
           body(2, "A", "Human") + ", " + body(3, "B", "Human") + ", " + body(4, "Cat", "Untagged") + "]}";
}

class Doors : public test::GameFixture {
protected:
    Doors() {
        LoadScene(Scene());
        door = host->scene.Find("Door")->GetComponent<DoorController>();
        animator = host->scene.Find("Door")->GetComponent<engine::Animator>();
        Frames(1);
    }
    void Put(const char* _who, const glm::vec3& _at) {
        host->scene.Find(_who)->SetPosition(_at);
        Frames(1);  // the contact is seen in the next trigger step
    }
    DoorController* door = nullptr;
    engine::Animator* animator = nullptr;
};

// The untagged cat comes first, while nobody else could have opened the door. A then leaves while
// B stays, so the door has to track who is inside and not merely react to the latest exit.
TEST_F(Doors, OpenForPeopleOnlyAndStayOpenUntilTheLastHasLeft) {
    Put("Cat", kInside);
    Seconds(0.5);
    EXPECT_FALSE(door->IsOpen);

    Put("A", kInside);
    EXPECT_TRUE(door->IsOpen);
    EXPECT_EQ(animator->CurrentState(), "Open");
    Put("B", kInside);
    EXPECT_EQ(door->ObjectInTriger.size(), 2u);
    Put("A", kAway);
    Seconds(6.5);  // two close checks pass with B inside
    EXPECT_TRUE(door->IsOpen);

    Put("B", kAway);
    // The limit of 4 seconds makes a door that never closes fail the test instead of hanging it.
    const double left = host->time.time;
    while (door->IsOpen && host->time.time - left < 4) Frames(1);
    EXPECT_FALSE(door->IsOpen);
    // Only an upper bound is checked, as the close may come sooner than 3 seconds after the exit,
    // depending on when the next check falls. One step is added because time advances in whole
    // frames.
    EXPECT_LE(host->time.time - left, 3.0 + test::kStep);
    EXPECT_THAT(animator->History(), ::testing::ElementsAre("Open", "Close"));  // not opened again for B
}

} // namespace
