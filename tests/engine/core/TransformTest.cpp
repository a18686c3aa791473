// World poses through the hierarchy: every way of asking gives the same answer.
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "support/HostFixture.h"

namespace {

class Transforms : public test::HostFixture {};

// Three levels with turns about different axes and an uneven scale, so sums taken in another order
// would be likely to differ in the last bits.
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
        // The object's origin sent through its matrix must land on the same point. The matrix
        // reaches it by different sums, so this check allows for rounding where the two above do
        // not.
        const glm::vec3 byMatrix(o->LocalToWorld() * glm::vec4(0.f, 0.f, 0.f, 1.f));
        EXPECT_NEAR(glm::distance(position, byMatrix), 0.f, 1e-5f) << o->Name();
    }
}

// The sums of a walk up the hierarchy, done here by hand, for an answer nothing remembers.
std::pair<glm::vec3, glm::quat> Walked(const engine::GameObject& o) {
    // The object's own scale is left out: it stretches what hangs below the object, not its own
    // place or turn.
    glm::vec3 p = o.transform.localPosition;
    glm::quat r = o.transform.localRotation;
    for (const engine::GameObject* a = o.Parent(); a; a = a->Parent()) {
        // Carries p from a's space into the space of a's parent: scale first, then turn, then
        // move. A seat at (0.5, 0.25, -1) under a scale of (2, 1, 0.5) becomes (1, 0.25, -0.5)
        // before the turn. The results are compared exactly, so the order of these sums matters.
        p = a->transform.localPosition + a->transform.localRotation * (a->transform.localScale * p);
        // The ancestor's turn goes on the left, since it applies after those below it. Quaternion
        // products do not commute.
        r = a->transform.localRotation * r;
    }
    return {p, r};
}

// Poses are remembered between questions; every change anywhere up the hierarchy must be seen at once.
TEST_F(Transforms, ARememberedPoseFollowsEveryChangeUpTheHierarchy) {
    // The chain is building, room, seat; other stands apart until something is moved under it.
    auto* building = Object("building");
    auto* room = Object("room", building);
    auto* seat = Object("seat", room);
    auto* other = Object("other");
    seat->transform.localPosition = {0.5f, 0.25f, -1.f};
    const glm::quat turn = glm::angleAxis(glm::radians(40.f), glm::vec3(0.f, 1.f, 0.f));
    struct Change {
        const char* what;
        std::function<void()> change;
    };
    // The changes build on one another and must keep this order. Several write straight to a
    // transform's fields with no call on the object, while others go through its methods, so a
    // remembered pose has to notice both. The last ones change the length of the seat's chain: two
    // objects, then three, then four.
    const std::vector<Change> changes = {
        {"as built", [] {}},
        {"building moved", [&] { building->transform.localPosition = {2.f, 0.f, 3.f}; }},
        {"building turned", [&] { building->transform.localRotation = turn; }},
        {"building scaled", [&] { building->transform.localScale = {2.f, 1.f, 0.5f}; }},
        {"room moved", [&] { room->transform.localPosition.x += 1.f; }},
        {"room turned", [&] { room->transform.localRotation = turn * turn; }},
        {"seat turned", [&] { seat->SetRotation(turn); }},
        {"seat placed in the world", [&] { seat->SetPosition({-3.f, 1.f, 4.f}); }},
        {"room under another parent", [&] { room->SetParent(other, false); }},
        {"the other parent moved", [&] { other->transform.localPosition = {0.f, 5.f, 0.f}; }},
        {"seat at the top", [&] { seat->SetParent(nullptr, false); }},
        {"seat back under the room", [&] { seat->SetParent(room, false); }},
        {"room at the top: the seat's hierarchy one shorter", [&] { room->SetParent(nullptr, false); }},
        {"room under the building again: one longer", [&] { room->SetParent(building, false); }},
        {"building under the other: one longer still", [&] { building->SetParent(other, false); }},
    };
    for (const auto& c : changes) {
        c.change();
        for (int ask = 0; ask < 2; ++ask)  // the first answer is worked out, the second remembered
            for (const engine::GameObject* o : {room, seat}) {
                // Worked out afresh for each question, so a stale pose cannot agree with it by
                // being stale in the same way. With the seat at the top, the walk has no ancestors
                // and gives back the local pose.
                const auto [position, rotation] = Walked(*o);
                EXPECT_EQ(o->Position(), position) << c.what << ": " << o->Name();
                EXPECT_EQ(o->Rotation(), rotation) << c.what << ": " << o->Name();
            }
    }
}

} // namespace
