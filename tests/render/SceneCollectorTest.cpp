// What the renderer takes from the scene each frame, without a GL context: people as posed figures,
// their things in hand, doors sliding, effect bursts, locks over covers and soft shadows.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/gfx/RenderRole.h"
#include "engine/gfx/Shape.h"
#include "render/scene/FigurePose.h"
#include "render/scene/SceneCollector.h"
#include "support/HostFixture.h"

namespace {

using render::FrameBatch;
using render::MeshKind;

// Builds small scenes in a test host, wakes them, and lets one SceneCollector turn them into a
// FrameBatch, whose opaque, transparent and shadow lists are then counted or measured. Roles,
// states and shapes are set before Awake; later changes to active flags, positions or animator
// flags are read by the next Collect. The clock comes from the host and moves only when a test
// runs frames, so two Collect calls in a row see the same moment. The two FigureMotion tests need
// no scene: they feed the shipped poses straight to ChooseMotion and PoseFor.
constexpr glm::vec4 kSkinColour{0.1f, 0.9f, 0.2f, 1.f};

// The poses the shipped studio gives a person's states.
const std::map<std::string, engine::Pose, std::less<>>& ShippedPoses() {
    // A function-local static, so the scene file is parsed once, at first use, and the returned
    // reference stays valid until the program ends. If the file cannot be opened the parse throws,
    // and the next call tries again.
    static const auto poses = [] {
        std::ifstream in(std::string(TS_DATA_DIR) + "/Scenes/Studio.json");
        const auto scene = nlohmann::ordered_json::parse(in);
        std::map<std::string, engine::Pose, std::less<>> out;
        // The document is const, so indexing it cannot add a missing key: every template needs a
        // name, and the Person template's components need a type. Templates with other names are
        // passed over before their components are looked at.
        for (const auto& t : scene["templates"])
            if (t["name"] == "Person")
                for (const auto& c : t["components"])
                    if (c["type"] == "Animator")
                        for (const auto& [state, pose] : c["poses"].items())
                            out[state] = static_cast<engine::Pose>(engine::ReadEnum(pose, engine::kPoseNames));
        return out;
    }();
    return poses;
}

// A state the shipped scene gives no pose goes in as Pose::Idle, which is how an unknown name is
// tried. The state name itself is passed on as well, so ChooseMotion can still tell apart states
// that share a pose.
render::MotionChoice ChooseShipped(const std::string& state, bool walking) {
    const auto it = ShippedPoses().find(state);
    return render::ChooseMotion(it == ShippedPoses().end() ? engine::Pose::Idle : it->second, state, walking);
}

void Give(engine::GameObject* o, engine::RenderRoleKind role) { o->AddComponent<engine::RenderRole>()->role = role; }

class Collecting : public test::HostFixture {
protected:
    // The returned shape can still be changed before Awake, as the shadow test does with
    // castShadow. The default grey differs from kSkinColour, so shapes left at the default are not
    // counted as skin.
    engine::Shape* AddShape(engine::GameObject* o, engine::ShapeKind kind, glm::vec3 size, glm::vec4 colour = glm::vec4(0.5f, 0.5f, 0.5f, 1.f)) {
        auto* s = o->AddComponent<engine::Shape>();
        s->kind = kind;
        s->size = size;
        s->color = colour;
        return s;
    }
    // A person as the studio's template makes one: a tagged figure, its controller, a skin and a barbell.
    engine::GameObject* Person(const std::string& state = "An_Char_Idle") {
        auto* p = Object("Person");
        p->SetTag("Human");
        Give(p, engine::RenderRoleKind::Figure);
        auto* animator = p->AddComponent<engine::Animator>();
        animator->defaultState = state;
        animator->poses = ShippedPoses();
        auto* skin = Object("Skin1", p);
        auto* body = Object("Body", skin);
        // Half of the capsule's 1.3 height, which puts its lower end at y = 0, on the floor.
        body->transform.localPosition = {0.f, 0.65f, 0.f};
        AddShape(body, engine::ShapeKind::Capsule, {0.5f, 1.3f, 0.45f}, kSkinColour);
        auto* barbell = Object("Barbell", p);
        Give(barbell, engine::RenderRoleKind::Barbell);
        // Put away at first, so a test gets its baseline count without the barbell and then
        // switches it on.
        barbell->SetActive(false);
        return p;
    }
    // The batch is new on every call, so counts never add up across calls, while the collector is
    // the fixture's own and is used again. Time is taken from the host as it stands; nothing here
    // advances it.
    FrameBatch Collect() {
        FrameBatch batch;
        collector.Collect(host->scene, {host->time.time, glm::vec3(0.f, 10.f, -10.f)}, batch);
        return batch;
    }
    // Compares colours exactly, so only solids that carry the colour unchanged are counted.
    // Transparent lists are left out.
    static std::size_t CountColoured(const FrameBatch& b, glm::vec4 colour) {
        std::size_t n = 0;
        for (const auto& list : b.opaque)
            n += static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const auto& s) { return s.color == colour; }));
        return n;
    }

    // Lives as long as the test, even where a test replaces its host with MakeHost, so anything it
    // keeps between calls carries over.
    render::SceneCollector collector;
};

TEST_F(Collecting, PersonIsAPosedFigureWearingItsSkinsColourWithThingsInHand) {
    auto* person = Person();
    host->Awake();
    const FrameBatch plain = Collect();
    // The figure replaces the skin's capsule: many parts, the shirt in the skin's colour.
    EXPECT_GE(plain.SolidCount(), 20u);
    // The capsule drawn as it is would give one solid of this colour, so four or more shows that a
    // figure was built from it.
    EXPECT_GE(CountColoured(plain, kSkinColour), 4u);
    // One shadow for the whole person, not one for each part.
    EXPECT_EQ(plain.shadows.size(), 1u);

    person->FindChild("Barbell")->SetActive(true);
    // No frame has run since the barbell was switched on: the count must grow on the very next
    // Collect.
    EXPECT_GT(Collect().SolidCount(), plain.SolidCount());

    person->SetActive(false);
    EXPECT_EQ(Collect().SolidCount(), 0u);
}

// The producer's figure plays a character's states, with or without a stand-in body of its own; a
// controller on solids playing anything else is some animated thing.
TEST_F(Collecting, CharacterControllersAreFiguresOthersTheirSolids) {
    // The producer has no shape at all, so whatever is drawn for it comes from the Figure role and
    // the state.
    auto* producer = Object("Producer");
    producer->AddComponent<engine::Animator>()->defaultState = "An_Char_Idle";
    Give(producer, engine::RenderRoleKind::Figure);
    auto* visitor = Object("Visitor");
    visitor->AddComponent<engine::Animator>()->defaultState = "An_Char_Visitor_2";
    Give(visitor, engine::RenderRoleKind::Figure);
    AddShape(Object("Body", visitor), engine::ShapeKind::Capsule, {0.5f, 1.3f, 0.45f}, kSkinColour);
    auto* sign = Object("Sign");
    sign->AddComponent<engine::Animator>()->defaultState = "Blink";
    AddShape(sign, engine::ShapeKind::Box, glm::vec3(1.f), glm::vec4(1.f, 0.f, 1.f, 1.f));
    host->Awake();
    const FrameBatch b = Collect();
    EXPECT_EQ(CountColoured(b, glm::vec4(1.f, 0.f, 1.f, 1.f)), 1u);
    EXPECT_GE(CountColoured(b, kSkinColour), 4u);  // the visitor's shirt, not its capsule
    // Two figures of at least 20 parts and the sign's single box: 20 + 20 + 1 = 41.
    EXPECT_GE(b.SolidCount(), 41u);
}

// Only the role tells: a sign named like a door and playing "Open", a name ending in "cover" or holding
// "fx", a character's state on solids of its own, are all just their solids.
TEST_F(Collecting, ObjectsAreDrawnByTheirRoleNeverByTheirName) {
    for (const char* name : {"OutdoorSign", "Firefx", "Stagecover", "Door", "Dancer"}) {
        auto* o = Object(name);
        auto* animator = o->AddComponent<engine::Animator>();
        // The dancer gets a character's state but no Figure role. The others start in "Close", so
        // that the later Play("Open") is a real change of state, as it would be for a door.
        animator->defaultState = std::string(name) == "Dancer" ? "An_Char_Dance_1" : "Close";
        AddShape(o, engine::ShapeKind::Box, glm::vec3(1.f));
    }
    host->Awake();
    for (auto* root : host->scene.Roots())
        if (root->Name() != "Dancer") root->GetComponent<engine::Animator>()->Play("Open");
    // A full second, the same time the door test gives its leaves to finish sliding, so that
    // anything set off by "Open" would have had time to show.
    Seconds(1.0);
    const FrameBatch b = Collect();
    // The total and the Box list must both be five: the total rules out added parts such as sparks
    // or limbs, the list rules out a box replaced by another mesh.
    EXPECT_EQ(b.SolidCount(), 5u);
    EXPECT_EQ(b.opaque[static_cast<int>(MeshKind::Box)].size(), 5u);
}

TEST_F(Collecting, FigureMovesWithItsStateAndWalkingFlag) {
    auto* person = Person();
    host->Awake();
    Frames(20);
    // Takes the translation column of every opaque solid's matrix, in batch order. A part that
    // only turns in place does not change the result.
    auto positions = [&] {
        std::vector<glm::vec3> out;
        for (const auto& list : Collect().opaque)
            for (const auto& s : list) out.emplace_back(s.model[3]);
        return out;
    };
    const auto idle = positions();
    auto* animator = person->GetComponent<engine::Animator>();
    // No frame runs between here and the second idle check, so the clock stands still and the flag
    // is the only difference. That is what allows an exact comparison of floats; running frames in
    // between could move the idle pose.
    animator->SetBool("IsWalk", true);
    EXPECT_NE(positions(), idle);
    animator->SetBool("IsWalk", false);
    EXPECT_EQ(positions(), idle);
    animator->Play("An_Char_Sit_Down");
    Frames(20);
    const auto sitting = positions();
    // Seated: the hips are lower than standing.
    EXPECT_LT(std::min_element(sitting.begin(), sitting.end(), [](auto a, auto b) { return a.y < b.y; })->y, 0.5f);
    EXPECT_NE(sitting, idle);
}

TEST(FigureMotion, StateNamesPickTheMotion) {
    using render::Motion;
    struct Case {
        const char* state;
        bool walking;
        Motion motion;
    };
    // Walking wins over the state, so Idle and Dance_3 both become Walk. A name holding both
    // "Dance" and "Sing" must give Sing, and the last two cases go through the Idle fallback of
    // ChooseShipped.
    for (const Case& c : {Case{"An_Char_Idle", false, Motion::Idle}, Case{"An_Char_Idle", true, Motion::Walk},
                          Case{"An_Char_Dance_3", false, Motion::Dance}, Case{"An_Char_Dance_3", true, Motion::Walk},
                          Case{"An_Char_Dance_Sing_1", false, Motion::Sing}, Case{"An_Char_BDance_4", false, Motion::Dance},
                          Case{"An_Char_Sit_Down", false, Motion::Sit}, Case{"An_Char_Visitor_2", false, Motion::Visitor},
                          Case{"", false, Motion::Idle}, Case{"Something_New", false, Motion::Idle}}) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(ChooseShipped(c.state, c.walking).motion, c.motion);
    }
}

// The casting dances must read as different dances, and none of them as standing still.
TEST(FigureMotion, DancesAreDistinguishable) {
    const char* dances[] = {"An_Char_Dance_Sing_1", "An_Char_Dance_1", "An_Char_Dance_2", "An_Char_Dance_3",
                            "An_Char_Dance_4",      "An_Char_Dance_5", "An_Char_Dance_6", "An_Dance_1",
                            "An_Dance_2",           "An_Dance_3",      "An_Dance_4",      "An_Dance_5",
                            "An_Dance_6",           "An_Char_BDance_2", "An_Char_BDance_3", "An_Char_BDance_4",
                            "An_Char_BDance_5"};
    std::set<int> styles;
    // The reference pose is taken with the same two numbers as each dance below, so a difference
    // can only come from the motion chosen.
    const auto idle = render::PoseFor({render::Motion::Idle, 0}, 0.4f, 0.f);
    for (const char* d : dances) {
        const auto choice = ChooseShipped(d, false);
        // Only choices of Motion::Dance add a style. A singing state is still compared with idle
        // but does not help to reach the five.
        if (choice.motion == render::Motion::Dance) styles.insert(choice.variant);
        const auto pose = render::PoseFor(choice, 0.4f, 0.f);
        // A dance has to differ in the left arm's forward or out, the yaw or the offset. One that
        // moved only other parts of the body would fail here.
        EXPECT_TRUE(pose.leftArm.forward != idle.leftArm.forward || pose.leftArm.out != idle.leftArm.out ||
                    pose.yaw != idle.yaw || pose.offset != idle.offset)
            << d << " looks like standing";
    }
    // The 17 names may share variants, but at least five different ones must come out.
    EXPECT_GE(styles.size(), 5u);
}

TEST_F(Collecting, DoorLeavesSlideApartWhenOpenAndBackWhenClosed) {
    auto* door = Object("Door");
    Give(door, engine::RenderRoleKind::Door);
    auto* animator = door->AddComponent<engine::Animator>();
    animator->defaultState = "Close";
    // The leaves sit at x = -0.55 and 0.55, so their centres are 1.1 apart. Each is 1.05 wide,
    // which leaves 0.05 between them when closed.
    for (float side : {-1.f, 1.f}) {
        auto* leaf = Object(side < 0 ? "LeafW" : "LeafE", door);
        leaf->transform.localPosition = {side * 0.55f, 1.f, 0.f};
        AddShape(leaf, engine::ShapeKind::Box, {1.05f, 2.f, 0.08f});
    }
    host->Awake();
    // The count is checked on every call, and a wrong count gives 0 instead of reading past the
    // list, so the test fails with a message and does not crash.
    auto gap = [&] {
        const FrameBatch b = Collect();
        const auto& boxes = b.opaque[static_cast<int>(MeshKind::Box)];
        EXPECT_EQ(boxes.size(), 2u);
        return boxes.size() == 2 ? std::abs(boxes[0].model[3].x - boxes[1].model[3].x) : 0.f;
    };
    EXPECT_NEAR(gap(), 1.1f, 1e-3f);  // closed from the start: no closing played
    animator->Play("Open");
    Seconds(1.0);
    // Each leaf slides 0.95 of its own width: 1.05 * 0.95 = 0.9975, so the centres end 1.1 + 1.995
    // = 3.095 apart.
    EXPECT_NEAR(gap(), 1.1f + 2.f * 1.05f * 0.95f, 1e-2f);
    animator->Play("Close");
    Seconds(1.0);
    // Back at exactly the starting distance: the slide must be measured from the leaf's rest
    // position, not added up from frame to frame.
    EXPECT_NEAR(gap(), 1.1f, 1e-3f);
}

TEST_F(Collecting, EffectBurstsWhileShownAndStartsAgainWhenShownAgain) {
    auto* fx = Object("UpgradeFX");
    Give(fx, engine::RenderRoleKind::Effect);
    AddShape(fx, engine::ShapeKind::Sphere, glm::vec3(0.4f));
    host->Awake();
    const std::size_t first = Collect().SolidCount();
    EXPECT_GT(first, 10u);  // the sparks around the effect's own shape
    // The length of the matrix's first column is the ring's scale along x, whatever its rotation.
    // at(0) throws if no transparent cylinder was drawn, so a missing ring fails the test.
    auto ringSize = [&] { return glm::length(glm::vec3(Collect().transparent[static_cast<int>(MeshKind::Cylinder)].at(0).model[0])); };
    Frames(30);
    const float grown = ringSize();
    fx->SetActive(false);
    // This is the only Collect made while the effect is hidden, between the grown ring and the new
    // start.
    EXPECT_EQ(Collect().SolidCount(), 0u);
    fx->SetActive(true);
    // No frame has run since the grown ring was measured, so a smaller ring at the same clock time
    // means the burst counts from when it was shown again.
    EXPECT_LT(ringSize(), grown);
}

TEST_F(Collecting, SoftShadowsOnlyUnderThingsStandingOnTheFloor) {
    struct Case {
        const char* what;
        glm::vec3 position, size;
        bool castShadow;
        std::size_t shadows;
    };
    // The desk's underside is at 0.45 - 0.45 = 0 and the shelf's at 2.2 - 0.15 = 2.05. The floor
    // slab also reaches down to 0 yet gets no shadow, so touching the floor is not enough.
    for (const Case& c : {Case{"a desk", {0.f, 0.45f, 0.f}, {0.9f, 0.9f, 0.5f}, true, 1},
                          Case{"a shelf high on a wall", {0.f, 2.2f, 0.f}, {0.9f, 0.3f, 0.3f}, true, 0},
                          Case{"a room's floor", {0.f, 0.01f, 0.f}, {7.f, 0.02f, 7.f}, true, 0},
                          Case{"a desk told not to", {0.f, 0.45f, 0.f}, {0.9f, 0.9f, 0.5f}, false, 0}}) {
        SCOPED_TRACE(c.what);
        // A fresh host for each case; otherwise things from earlier cases would stay in the scene
        // and add their shadows.
        MakeHost();
        auto* o = Object("Thing");
        o->transform.localPosition = c.position;
        AddShape(o, engine::ShapeKind::Box, c.size)->castShadow = c.castShadow;
        host->Awake();
        EXPECT_EQ(Collect().shadows.size(), c.shadows);
    }
}

TEST_F(Collecting, NobodyIsSeenInsideAClosedRoom) {
    auto* cover = Object("Cover");
    Give(cover, engine::RenderRoleKind::Cover);
    cover->transform.localPosition = {10.f, 0.f, 0.f};
    auto* block = Object("Block", cover);
    block->transform.localPosition = {0.f, 0.7f, 0.f};
    AddShape(block, engine::ShapeKind::Box, {6.f, 1.4f, 6.f});
    auto* person = Person();
    host->Awake();
    // What the closed room draws by itself, counted with the person switched off. The cases below
    // compare against it, because the cover's own solids are always in the total.
    const std::size_t lockOnly = [&] {
        person->SetActive(false);
        const std::size_t n = Collect().SolidCount();
        person->SetActive(true);
        return n;
    }();
    struct Case {
        const char* where;
        glm::vec3 at;
        bool seen;
    };
    // The block spans x from 7 to 13, z from -3 to 3 and y from 0 to 1.4. The point (11, 0, 1)
    // lies within it, while y = 1.5 over its centre is just above the top and must stay visible.
    for (const Case& c : {Case{"outside", {0.f, 0.f, 0.f}, true}, Case{"inside", {11.f, 0.f, 1.f}, false},
                          Case{"on the roof", {10.f, 1.5f, 0.f}, true}}) {
        SCOPED_TRACE(c.where);
        person->transform.localPosition = c.at;
        EXPECT_EQ(Collect().SolidCount() > lockOnly, c.seen);
    }
    cover->SetActive(false);  // the room is bought
    person->transform.localPosition = {11.f, 0.f, 1.f};
    // With the cover off nothing else is left to draw, so any solid at all belongs to the person,
    // standing where they were hidden before.
    EXPECT_GT(Collect().SolidCount(), 0u);
}

TEST_F(Collecting, LockHangsOverARoomsCover) {
    auto* cover = Object("Cover");
    Give(cover, engine::RenderRoleKind::Cover);
    auto* block = Object("Block", cover);
    block->transform.localPosition = {0.f, 1.1f, 0.f};
    AddShape(block, engine::ShapeKind::Box, {6.f, 2.2f, 6.f});
    host->Awake();
    const FrameBatch b = Collect();
    // The block is one solid, so the lock has to bring at least five more.
    EXPECT_GT(b.SolidCount(), 5u);
    float highest = 0.f;
    for (const auto& list : b.opaque)
        for (const auto& s : list) highest = std::max(highest, s.model[3].y);
    // The block's top is at 1.1 + 1.1 = 2.2. The heights compared are the solids' centres, so at
    // least one part has its middle above the cover.
    EXPECT_GT(highest, 2.2f);
}

} // namespace
