// Trigger volumes: enter and exit from overlap changes, heard by every component of both objects.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/TriggerVolume.h"
#include "support/HostFixture.h"

namespace {

using engine::GameObject;
using engine::TriggerShape;
using engine::TriggerVolume;

// Set while a Triggers fixture lives and null otherwise. Ear writes through it without a check, so
// a callback that arrived after ~Triggers has run would dereference null.
std::vector<std::string>* gHeard = nullptr;

// Writes "<own name> enter <other's tag>" for every callback it gets.
struct Ear : engine::Component {
    // When set, this object is switched off on each enter this Ear hears, which lets a test change
    // the scene while contacts are still being sent out.
    GameObject* deactivateOnEnter = nullptr;
    void OnTriggerEnter(TriggerVolume& other) override {
        // The line is recorded before the deactivation below, so the enter that causes the
        // switch-off still shows in the list.
        gHeard->push_back(gameObject()->Name() + " enter " + other.Tag());
        if (deactivateOnEnter) deactivateOnEnter->SetActive(false);
    }
    void OnTriggerExit(TriggerVolume& other) override {
        gHeard->push_back(gameObject()->Name() + " exit " + other.Tag());
    }
};

// Collects what the Ears hear through gHeard. The derived destructor runs before the base
// fixture's, so gHeard is already null by the time the base cleans up. A test that wants to hear
// or survive teardown with listeners in place has to reset the host itself, inside its body.
class Triggers : public test::HostFixture {
protected:
    Triggers() { gHeard = &heard; }
    ~Triggers() override { gHeard = nullptr; }

    // An object with a volume and a listener; the name is what it hears as, the tag what others read.
    TriggerVolume* Volume(const std::string& name, glm::vec3 at, TriggerShape shape = TriggerShape::Box) {
        // Size and radius stay at the component's defaults, and the distances in the tests below
        // count on them. The tag differs from the name on purpose, so a heard line shows that the
        // tag came from the other side and not from the listener.
        GameObject* o = Object(name);
        o->SetTag(name + "Tag");
        o->transform.localPosition = at;
        auto* v = o->AddComponent<TriggerVolume>();
        v->shape = shape;
        o->AddComponent<Ear>();
        return v;
    }
    std::vector<std::string> Step() {
        // Clearing first makes the returned list cover one frame. The result is a copy, so a later
        // Step does not change a list a test has kept.
        heard.clear();
        Frames(1);
        return heard;
    }
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

// Walks one pair through apart, inside, still inside and touching. The expected lists also fix the
// order within a pair: all listeners of the object made first, then those of the second.
TEST_F(Triggers, EnterAndExitFollowOverlapChangesWithTheOtherTagReadable) {
    TriggerVolume* door = Volume("Door", glm::vec3(0.f));
    TriggerVolume* person = Volume("Person", glm::vec3(5.f, 0.f, 0.f), TriggerShape::Sphere);
    // Both Ears write the same name, which is why each Door line below appears twice in a row
    // before Person's line.
    door->gameObject()->AddComponent<Ear>();  // a second component on the same object hears it too
    host->Awake();
    // At 5 units the volumes are far apart, so waking the host and running a frame must report
    // nothing.
    EXPECT_EQ(Step(), Heard{});

    // With a half-width of 0.5 and a radius of 0.5, the sphere's near side is at 0.8 - 0.5 = 0.3,
    // inside the box face at 0.5.
    person->gameObject()->transform.localPosition = glm::vec3(0.8f, 0.f, 0.f);  // sphere reaches into the box
    EXPECT_EQ(Step(), (Heard{"Door enter PersonTag", "Door enter PersonTag", "Person enter DoorTag"}));
    EXPECT_EQ(Step(), Heard{});  // still inside: nothing new

    // Now the near side is at 1.0 - 0.5 = 0.5, exactly on the face. Contact needs a real overlap,
    // so this ends the pair.
    person->gameObject()->transform.localPosition = glm::vec3(1.f, 0.f, 0.f);  // touching is not inside
    EXPECT_EQ(Step(), (Heard{"Door exit PersonTag", "Door exit PersonTag", "Person exit DoorTag"}));
}

TEST_F(Triggers, DeactivatingOneSideEndsThePairAndOnlyTheActiveSideHearsIt) {
    Volume("Door", glm::vec3(0.f));
    TriggerVolume* person = Volume("Person", glm::vec3(0.f));
    host->Awake();
    EXPECT_EQ(Step(), (Heard{"Door enter PersonTag", "Person enter DoorTag"}));

    // Door must still get its exit although the partner is inactive by then. Person, being
    // inactive, is not told, and the following frame shows that the exit is sent once.
    person->gameObject()->SetActive(false);
    EXPECT_EQ(Step(), Heard{"Door exit PersonTag"});
    EXPECT_EQ(Step(), Heard{});

    // The pair was dropped while Person was off, so coming back in the same place counts as a new
    // contact and both sides hear enter again.
    person->gameObject()->SetActive(true);
    EXPECT_EQ(Step(), (Heard{"Door enter PersonTag", "Person enter DoorTag"}));
}

// Unlike deactivating the object, disabling the volume leaves the object and its Ear active, so
// the disabled side hears the exit as well.
TEST_F(Triggers, DisablingAVolumeEndsThePairForBothActiveObjects) {
    Volume("Door", glm::vec3(0.f));
    TriggerVolume* person = Volume("Person", glm::vec3(0.f));
    host->Awake();
    // Sets up the contact that the next frame ends; without it there would be no pair to exit.
    Step();
    person->enabled = false;
    EXPECT_EQ(Step(), (Heard{"Door exit PersonTag", "Person exit DoorTag"}));
    person->enabled = true;
    EXPECT_EQ(Step(), (Heard{"Door enter PersonTag", "Person enter DoorTag"}));
}

// Three volumes at one spot give the pairs Door-Person, Door-Other and Person-Other. Once Door's
// callback switches Person off, Person's half of the first pair is dropped, and so is the whole
// third pair: Other does not hear of Person either.
TEST_F(Triggers, ObjectDeactivatedInsideACallbackHearsNothingMoreAndLeavesNextFrame) {
    TriggerVolume* door = Volume("Door", glm::vec3(0.f));
    TriggerVolume* person = Volume("Person", glm::vec3(0.f));
    TriggerVolume* other = Volume("Other", glm::vec3(0.f));
    // Door's Ear also fires for Other and switches Person off a second time, which changes
    // nothing.
    door->gameObject()->GetComponent<Ear>()->deactivateOnEnter = person->gameObject();
    host->Awake();
    // Door hears Person first and switches Person off: Person hears nothing of this frame's contacts.
    EXPECT_EQ(Step(), (Heard{"Door enter PersonTag", "Door enter OtherTag", "Other enter DoorTag"}));
    // Other got no enter for Person, so it gets no exit. Door did, so it alone hears Person leave.
    EXPECT_EQ(Step(), (Heard{"Door exit PersonTag"}));
    // Rules out the callback having switched off the wrong object, which would also shorten the
    // lists above.
    EXPECT_EQ(other->gameObject()->ActiveSelf(), true);
}

TEST_F(Triggers, ContactsAreSentInSceneOrderWhateverThePlacement) {
    // Made in order A, B, C but placed right to left, so the sweep meets C first.
    Volume("A", glm::vec3(0.6f, 0.f, 0.f));
    // Neighbours are 0.3 apart and the outer two 0.6, less than a box width of 1, so all three
    // pairs overlap. They are expected as A-B, A-C, B-C, following creation order and not
    // position.
    Volume("B", glm::vec3(0.3f, 0.f, 0.f));
    Volume("C", glm::vec3(0.f));
    host->Awake();
    EXPECT_EQ(Step(), (Heard{"A enter BTag", "B enter ATag", "A enter CTag", "C enter ATag", "B enter CTag",
                             "C enter BTag"}));
}

TEST_F(Triggers, VolumesOnOneObjectDoNotTriggerEachOther) {
    TriggerVolume* v = Volume("Door", glm::vec3(0.f));
    // The second volume sits on the same object and so in the same place. Door's Ear would record
    // a contact between the two if one were sent.
    v->gameObject()->AddComponent<TriggerVolume>();
    host->Awake();
    EXPECT_EQ(Step(), Heard{});
}

TEST_F(Triggers, OverlapsAreHeardByTheListeningSideWhenTheOtherHearsNothing) {
    Volume("Door", glm::vec3(0.f));
    GameObject* mute = Object("Passer");
    mute->SetTag("PasserTag");
    // There is no Ear here, so this object has a volume but nothing that listens. One listening
    // side is enough for the pair to be followed, and the lists below hold Door's half alone.
    mute->AddComponent<TriggerVolume>();
    host->Awake();
    EXPECT_EQ(Step(), (Heard{"Door enter PasserTag"}));
    mute->transform.localPosition = glm::vec3(3.f, 0.f, 0.f);
    EXPECT_EQ(Step(), (Heard{"Door exit PasserTag"}));
}

// A crowd milling about with a few or many listeners among people who hear nothing: what is heard is
// what testing every pair of volumes says, in scene order, exits before enters.
TEST_F(Triggers, ACrowdHearsWhatTestingEveryPairSays) {
    // The counts set how many of the 24 hear anything, from a single one to half the crowd.
    for (const int listeners : {1, 4, 5, 12}) {
        // The crowd and the set of earlier pairs start empty for each count, so each count needs a
        // host of its own too.
        MakeHost();
        // A fixed seed per count makes a failing step come up again on the next run.
        std::mt19937 rng(static_cast<unsigned>(listeners));
        std::uniform_real_distribution<float> spot(-4.f, 4.f), yaw(0.f, 360.f), offset(-0.6f, 0.6f), scale(0.5f, 2.f);
        std::vector<TriggerVolume*> crowd;
        for (int i = 0; i < 24; ++i) {
            // Spreads the listeners evenly and caps their number. For 5 the spacing is 24 / 5 = 4,
            // so indices 0, 4, 8, 12, 16 and 20 pass the first test; 20 / 4 = 5 fails the second,
            // which leaves five.
            const bool listens = i % (24 / listeners) == 0 && i / (24 / listeners) < listeners;
            const std::string name = (listens ? "Ear" : "Mute") + std::to_string(i);
            const auto shape = i % 3 == 0 ? TriggerShape::Box : TriggerShape::Sphere;
            // Some hang under a holder that turns, so their bounds come through the hierarchy.
            GameObject* holder = i % 5 == 2 ? Object("Holder" + std::to_string(i)) : nullptr;
            // A listener comes from Volume with its Ear; the others get a bare volume and may hang
            // under a holder.
            TriggerVolume* v =
                listens ? Volume(name, glm::vec3(0.f), shape) : Object(name, holder)->AddComponent<TriggerVolume>();
            v->shape = shape;
            v->center = {offset(rng), offset(rng), offset(rng)};
            v->size = {1.f + offset(rng), 1.f + offset(rng), 1.f + offset(rng)};
            v->gameObject()->transform.localScale = glm::vec3(scale(rng), scale(rng), scale(rng));
            // The mute ones need a tag as well, because listeners write down the tag of whatever
            // they meet.
            v->gameObject()->SetTag(name + "Tag");
            crowd.push_back(v);
        }
        host->Awake();
        std::set<std::pair<int, int>> before;
        for (int step = 0; step < 12; ++step) {
            for (TriggerVolume* v : crowd) {
                // For a volume under a holder, the holder moves and the volume's own transform
                // stays as it is. Its bounds then change purely through the parent, which a cache
                // watching just the local transform would miss.
                GameObject* moved = v->gameObject()->Parent() ? v->gameObject()->Parent() : v->gameObject();
                moved->transform.localPosition = {spot(rng), offset(rng), spot(rng)};
                moved->transform.localRotation = glm::angleAxis(glm::radians(yaw(rng)), glm::vec3(0, 1, 0));
            }
            // Pairs are stored with the lower index first, and std::set keeps them sorted by first
            // and then second. Objects are made in index order, so walking the set gives scene
            // order.
            std::set<std::pair<int, int>> now;
            for (int i = 0; i < 24; ++i)
                for (int j = i + 1; j < 24; ++j) {
                    // A pair where neither side listens is left out, since it could add no line to
                    // the expected list.
                    const bool heard = crowd[i]->gameObject()->HearsTriggers() || crowd[j]->gameObject()->HearsTriggers();
                    if (heard && TriggerVolume::Overlap(crowd[i]->WorldBounds(), crowd[j]->WorldBounds()))
                        now.insert({i, j});
                }
            Heard expected;
            // Writes one pair's lines, lower index first, skipping a side that does not listen.
            // The same order is used for exits and enters.
            auto say = [&](int i, int j, const char* what) {
                for (auto [self, other] : {std::pair(i, j), std::pair(j, i)})
                    if (crowd[self]->gameObject()->HearsTriggers())
                        expected.push_back(crowd[self]->gameObject()->Name() + what + crowd[other]->Tag());
            };
            // A pair in the old set but not the new one has ended, the reverse has begun, and a
            // pair in both is silent. Exits go in first because the two kinds are sent in that
            // order.
            for (auto [i, j] : before)
                if (!now.count({i, j})) say(i, j, " exit ");
            for (auto [i, j] : now)
                if (!before.count({i, j})) say(i, j, " enter ");
            // The expected list is worked out before the frame runs, from the placement the frame
            // will see. A mismatch stops the test here, as later steps build on this one.
            ASSERT_EQ(Step(), expected) << listeners << " listening, step " << step;
            before = now;
        }
    }
}

// Placement and shape tests, on the bounds volumes compute from their objects.
struct Placed {
    TriggerShape shape;
    glm::vec3 position;
    // Turn about the y axis; place() converts it to radians.
    float yawDegrees;
    glm::vec3 size;
    // Box rows leave the radius at 0 and ball rows leave the size at zero, except where the row is
    // about a broken value. Both are written to the volume whatever the shape.
    float radius;
};
// The test checks each row both ways round, so the result may not depend on which volume comes
// first.
struct OverlapCase {
    const char* name;
    Placed a, b;
    bool overlap;
};

constexpr auto Box = TriggerShape::Box;
constexpr auto Ball = TriggerShape::Sphere;
// Ordered comparisons with NaN are false, so a check that looks for a gap finds none and would
// report an overlap. The two broken rows require the opposite answer.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distances behind the closer rows: the ball near a corner is 0.4 away on x and z, about 0.57,
// beyond its 0.5 radius. The turned box reaches 0.71 along x, past the ball's near side at 0.65,
// where an unturned one would stop at 0.5. The diamonds' centres are about 1.70 apart on the
// diagonal while each reaches 0.5 that way. Balls at 0.8 and 0.8 are 1.13 apart, more than both
// radii together; at 0.6 and 0.6 they are 0.85 apart.
const OverlapCase kOverlapCases[] = {
    {"boxes apart", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Box, {1.2f, 0, 0}, 0, {1, 1, 1}, 0}, false},
    {"boxes sharing a face", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Box, {1, 0, 0}, 0, {1, 1, 1}, 0}, false},
    {"boxes crossing", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Box, {0.9f, 0.5f, 0}, 0, {1, 1, 1}, 0}, true},
    {"boxes apart in height", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Box, {0, 1.1f, 0}, 0, {1, 1, 1}, 0}, false},
    // A long thin box turned 90° lies along z, so it misses a box beside it on x and meets one on z.
    {"turned box misses along x", {Box, {0, 0, 0}, 90, {4, 1, 0.2f}, 0}, {Box, {1.5f, 0, 0}, 0, {1, 1, 1}, 0}, false},
    {"turned box meets along z", {Box, {0, 0, 0}, 90, {4, 1, 0.2f}, 0}, {Box, {0, 0, 1.5f}, 0, {1, 1, 1}, 0}, true},
    // Two squares turned 45°: their bounds overlap, the squares themselves do not.
    {"diamonds corner to corner", {Box, {0, 0, 0}, 45, {1, 1, 1}, 0}, {Box, {1.2f, 0, 1.2f}, 45, {1, 1, 1}, 0}, false},
    {"ball near a box corner", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Ball, {0.9f, 0, 0.9f}, 0, {}, 0.5f}, false},
    {"ball on a box face", {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, {Ball, {0.9f, 0, 0}, 0, {}, 0.5f}, true},
    {"ball near a turned box", {Box, {0, 0, 0}, 45, {1, 1, 1}, 0}, {Ball, {0.9f, 0, 0}, 0, {}, 0.25f}, true},
    {"balls apart", {Ball, {0, 0, 0}, 0, {}, 0.5f}, {Ball, {0.8f, 0, 0.8f}, 0, {}, 0.5f}, false},
    {"balls crossing", {Ball, {0, 0, 0}, 0, {}, 0.5f}, {Ball, {0.6f, 0, 0.6f}, 0, {}, 0.5f}, true},
    {"negative size is empty", {Box, {0, 0, 0}, 0, {-1, -1, -1}, 0}, {Box, {0, 0, 0}, 0, {1, 1, 1}, 0}, false},
    {"point inside a box", {Box, {0, 0, 0}, 0, {0, 0, 0}, 0}, {Box, {0.2f, 0, 0}, 0, {1, 1, 1}, 0}, true},
    {"broken position overlaps nothing", {Box, {kNaN, 0, 0}, 0, {1, 1, 1}, 0}, {Box, {0, 0, 0}, 0, {9, 9, 9}, 0}, false},
    {"broken radius overlaps nothing", {Ball, {0, 0, 0}, 0, {}, kNaN}, {Ball, {0, 0, 0}, 0, {}, 1}, false},
};

TEST_F(Triggers, OverlapFollowsShapePositionAndYaw) {
    // Makes a new object for each call and reads its bounds at once, without waking the host or
    // running a frame. The lambda returns a copy, so both sides of a case can be held together.
    auto place = [&](const Placed& p) {
        auto* v = Object("v")->AddComponent<TriggerVolume>();
        v->shape = p.shape;
        v->size = p.size;
        v->radius = p.radius;
        v->gameObject()->transform.localPosition = p.position;
        v->gameObject()->transform.localRotation = glm::angleAxis(glm::radians(p.yawDegrees), glm::vec3(0, 1, 0));
        return v->WorldBounds();
    };
    for (const auto& c : kOverlapCases) {
        const auto a = place(c.a), b = place(c.b);
        EXPECT_EQ(TriggerVolume::Overlap(a, b), c.overlap) << c.name;
        EXPECT_EQ(TriggerVolume::Overlap(b, a), c.overlap) << c.name << " (swapped)";
    }
}

TEST_F(Triggers, CenterOffsetTurnsAndScalesWithTheObject) {
    GameObject* parent = Object("parent");
    parent->transform.localScale = glm::vec3(2.f);
    GameObject* o = Object("door", parent);
    o->transform.localPosition = glm::vec3(1.f, 0.f, 0.f);  // world x = 2
    o->transform.localRotation = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    auto* v = o->AddComponent<TriggerVolume>();
    v->center = glm::vec3(0.f, 0.f, 1.f);  // ahead of the door: world +x after a quarter turn
    v->size = glm::vec3(1.f, 1.f, 3.f);
    const auto b = v->WorldBounds();
    // The door stands at 1 * 2 = 2. Its offset of 1 along z turns to +x and doubles to 2, which
    // gives 4.
    EXPECT_NEAR(b.center.x, 4.f, 1e-5f);
    EXPECT_NEAR(b.center.z, 0.f, 1e-5f);
    EXPECT_NEAR(b.max.x - b.min.x, 6.f, 1e-5f);  // the long side now runs along x, doubled
    // The box's own x size of 1 now lies along z and is doubled too.
    EXPECT_NEAR(b.max.z - b.min.z, 2.f, 1e-5f);
}

// A listener's bounds are remembered between frames: after any change up its hierarchy or of its own
// values, the remembered answer must be the one worked out afresh.
TEST_F(Triggers, RememberedBoundsFollowEveryChangeUpTheHierarchyAndOfTheVolume) {
    // The door starts two levels down, so a change to holder or top has to reach it through one or
    // two parents.
    GameObject* top = Object("top");
    GameObject* holder = Object("holder", top);
    GameObject* other = Object("other");
    GameObject* o = Object("door", holder);
    o->transform.localPosition = glm::vec3(1.f, 0.f, 2.f);
    auto* v = o->AddComponent<TriggerVolume>();
    v->size = glm::vec3(4.f, 2.2f, 2.4f);
    v->center = glm::vec3(0.f, 1.1f, 0.f);
    // The changes pile up on the same objects and their order matters. Moving other affects the
    // door because the entry before put it there, and the radius counts because the volume has
    // just become a ball.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"moved", [&] { o->transform.localPosition.x += 0.5f; }},
        {"turned", [&] { o->transform.localRotation = glm::angleAxis(0.3f, glm::vec3(0, 1, 0)); }},
        {"scaled", [&] { o->transform.localScale.z = 1.5f; }},
        {"holder moved", [&] { holder->transform.localPosition.z = -3.f; }},
        {"top turned", [&] { top->transform.localRotation = glm::angleAxis(-0.7f, glm::vec3(0, 1, 0)); }},
        {"top scaled", [&] { top->transform.localScale = glm::vec3(2.f); }},
        {"moved under another", [&] { o->SetParent(other, false); }},
        {"the other moved", [&] { other->transform.localPosition.y = 1.f; }},
        {"to the top", [&] { o->SetParent(nullptr, false); }},
        {"size", [&] { v->size.x = 1.f; }},
        {"offset", [&] { v->center.z = 0.4f; }},
        {"a ball", [&] { v->shape = TriggerShape::Sphere; }},
        {"its radius", [&] { v->radius = 0.75f; }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Both are compared exactly, without a tolerance: the remembered bounds must be the same
        // numbers, not close ones. Asking after each single change ties a stale answer to the
        // change that was missed.
        const auto fresh = v->WorldBounds(), kept = v->RememberedWorldBounds();
        EXPECT_EQ(kept.shape, fresh.shape) << what;
        EXPECT_EQ(kept.center, fresh.center) << what;
        EXPECT_EQ(kept.halfSize, fresh.halfSize) << what;
        EXPECT_EQ(kept.radius, fresh.radius) << what;
        EXPECT_EQ(kept.cosYaw, fresh.cosYaw) << what;
        EXPECT_EQ(kept.sinYaw, fresh.sinYaw) << what;
        EXPECT_EQ(kept.min, fresh.min) << what;
        EXPECT_EQ(kept.max, fresh.max) << what;
        EXPECT_EQ(kept.valid, fresh.valid) << what;
    }
}

TEST_F(Triggers, HostTornDownWithContactsLeavesCleanly) {
    Volume("Door", glm::vec3(0.f));
    Volume("Person", glm::vec3(0.f));
    host->Awake();
    Step();
    // Both sides heard the enter, yet the pair is held as one contact.
    EXPECT_EQ(host->physics.ContactCount(), 1u);
    // Resetting here, in the test body, tears the host down while gHeard still points at the list
    // and the contact is still open.
    host.reset();  // every volume leaves in its destroy step; nothing is called on freed objects
}

} // namespace
