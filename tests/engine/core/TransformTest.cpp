// World poses through the hierarchy: every way of asking gives the same answer.
#include <glm/gtc/quaternion.hpp>

#include "support/HostFixture.h"

namespace {

class Transforms : public test::HostFixture {};

TEST_F(Transforms, OneWalkForPoseGivesTheVerySamePositionAndRotation) {
    auto* building = Object("building");
    building->transform.localPosition = {3.f, 0.5f, -7.f};
    building->transform.localRotation = glm::angleAxis(glm::radians(33.f), glm::normalize(glm::vec3(0.2f, 1.f, 0.1f)));
    building->transform.localScale = {1.5f, 0.8f, 2.f};
    auto* room = Object("room", building);
    room->transform.localPosition = {-1.25f, 0.f, 4.5f};
    room->transform.localRotation = glm::angleAxis(glm::radians(-71.f), glm::vec3(0.f, 1.f, 0.f));
    auto* seat = Object("seat", room);
    seat->transform.localPosition = {0.3f, 0.45f, 0.1f};
    seat->transform.localRotation = glm::angleAxis(glm::radians(12.f), glm::vec3(1.f, 0.f, 0.f));
    for (const engine::GameObject* o : {building, room, seat}) {
        glm::vec3 position;
        glm::quat rotation;
        o->WorldPose(position, rotation);
        // Bit for bit: a seated worker is blended towards this pose and must land where it always did.
        EXPECT_EQ(position, o->Position()) << o->Name();
        EXPECT_EQ(rotation, o->Rotation()) << o->Name();
        const glm::vec3 byMatrix(o->LocalToWorld() * glm::vec4(0.f, 0.f, 0.f, 1.f));
        EXPECT_NEAR(glm::distance(position, byMatrix), 0.f, 1e-5f) << o->Name();
    }
}

} // namespace
