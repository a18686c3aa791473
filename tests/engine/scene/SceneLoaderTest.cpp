// The scene file: designer values by field name, references by path, templates, and errors a designer can act on.
#include <gmock/gmock.h>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "support/HostFixture.h"

namespace {

enum class Mood { calm = 0, happy = 1 };
// Pairs each name a scene may use with its enum value, so the numbers must match Mood. The
// bad_enum case below expects the names listed in this order.
constexpr std::array<engine::EnumName, 2> kMoods{{{"calm", 0}, {"happy", 1}}};

// Has no fields; it exists so that a reference can ask for a component of this type.
struct Target : engine::Component {};

// Holds one field for each kind of value the loader has to fill: numbers, flag, text, vectors,
// colour, enum, lists, and references to objects and components. A default such as 1.5 for speed
// shows whether a missing key left the field alone.
struct Probe : engine::Component {
    int count = 0;
    float speed = 1.5f;
    double money = 0;
    bool on = false;
    std::string title = "untitled";
    glm::vec3 where{0.f};
    glm::vec4 tint{1.f};
    Mood mood = Mood::calm;
    std::vector<std::string> names;
    engine::GameObject* cover = nullptr;
    Target* target = nullptr;
    std::vector<engine::GameObject*> points;
    // Ties each JSON key to a member. The strings are what scene files write, so changing one
    // changes the format. Colour and enum use their own calls because their JSON is text while the
    // member is not.
    static void DescribeFields(engine::Fields<Probe>& f) {
        f.Add("count", &Probe::count)
            .Add("speed", &Probe::speed)
            .Add("money", &Probe::money)
            .Add("on", &Probe::on)
            .Add("title", &Probe::title)
            .Add("where", &Probe::where)
            .Color("tint", &Probe::tint)
            .Enum("mood", &Probe::mood, kMoods)
            .Add("names", &Probe::names)
            .Add("cover", &Probe::cover)
            .Add("target", &Probe::target)
            .Add("points", &Probe::points);
    }
};

// Registers the two local components before a test loads anything; a type name that is not
// registered is an error, as the unknown_type case shows.
class SceneLoading : public test::HostFixture {
protected:
    SceneLoading() {
        registry.Register<Probe>("Probe");
        registry.Register<Target>("Target");
    }
    void Load(const std::string& json) { engine::LoadScene(host->scene, registry, "Scenes/Test.json", json); }
    engine::ComponentRegistry registry;
};

// Thing refers to its siblings and to its own parent, and Cover is inactive, so resolving a path
// may depend neither on an object being active nor on where it stands in the tree.
TEST_F(SceneLoading, FillsDesignerValuesAndResolvesReferencesByPath) {
    Load(R"({"objects": [
      {"id": 1, "name": "Studio", "position": [1, 2, 3], "children": [
        {"id": 2, "name": "Cover", "active": false, "tag": "Door"},
        {"id": 3, "name": "Spot", "components": [{"type": "Target"}]},
        {"id": 4, "name": "Thing", "components": [{"type": "Probe", "count": 3, "money": 1e15, "on": true,
           "title": "Gym", "where": [0, 1, 0], "tint": "#FF000080", "mood": "happy", "names": ["a", "b"],
           "cover": "@Studio/Cover", "target": "@Studio/Spot", "points": ["@Studio/Cover", null, "@Studio"]}]}
      ]}]})");
    auto* thing = host->scene.Find("Studio/Thing");
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->InstanceId(), 4);
    auto* p = thing->GetComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);  // no key: the default stays
    // A float cannot hold 1e15 exactly but a double can, so exact equality shows that the value
    // kept double precision on the way.
    EXPECT_EQ(p->money, 1e15);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->title, "Gym");
    EXPECT_EQ(p->mood, Mood::happy);
    // The last two hex digits are alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->cover, host->scene.Find("Studio/Cover"));
    EXPECT_FALSE(p->cover->ActiveSelf());
    EXPECT_EQ(p->cover->Tag(), "Door");
    // The path names an object, and the field's type decides that its Target component is what
    // gets stored.
    EXPECT_EQ(p->target, host->scene.Find("Studio/Spot")->GetComponent<Target>());
    ASSERT_EQ(p->points.size(), 3u);
    // A null in a list keeps its place, so the entries after it do not shift.
    EXPECT_EQ(p->points[1], nullptr);
    EXPECT_EQ(p->points[2], host->scene.Find("Studio"));
    // Thing gives no position of its own and so stands where its parent Studio does.
    EXPECT_EQ(thing->Position(), glm::vec3(1, 2, 3));
}

// A reference into the template itself must lead to the new copy's own child, while one to a scene
// object is shared by all copies.
TEST_F(SceneLoading, TemplatesMakeFreshObjectsWithTheirOwnReferences) {
    Load(R"({"objects": [{"id": 1, "name": "Street"}],
             "templates": [{"name": "Person", "components": [{"type": "Probe", "cover": "@Person/Hand",
                             "target": null, "points": ["@Street"]}],
                            "children": [{"name": "Hand"}]}]})");
    auto* a = host->scene.Instantiate("Person", {5, 0, 0});
    auto* b = host->scene.Instantiate("Person", {6, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->InstanceId(), b->InstanceId());
    // Copies get negative ids, which keeps them apart from the positive ones these scene files
    // use.
    EXPECT_LT(a->InstanceId(), 0);
    // Each copy is checked against its own Hand; a reference resolved once for the template would
    // give both the same object.
    EXPECT_EQ(a->GetComponent<Probe>()->cover, a->FindChild("Hand"));
    EXPECT_EQ(b->GetComponent<Probe>()->cover, b->FindChild("Hand"));
    EXPECT_EQ(a->GetComponent<Probe>()->points[0], host->scene.Find("Street"));
    EXPECT_EQ(b->Position(), glm::vec3(6, 0, 0));
    // Asking for a template that does not exist returns null and does not throw.
    EXPECT_EQ(host->scene.Instantiate("Nobody", {}), nullptr);
}

struct BadScene {
    // Becomes part of the test's name, so it has to be unique and use letters, digits and
    // underscores alone.
    const char* name;
    const char* json;
    std::vector<std::string> mentions;  // the message names these
};

class BrokenScenes : public SceneLoading, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BrokenScenes, AreRefusedWithAMessageNamingThePlace) {
    const auto& c = GetParam();
    // A plain throw check would not show the message, so the error is caught and read. FAIL
    // returns from the test if the load succeeds, and another exception type is not caught here,
    // which also fails the case.
    try {
        Load(c.json);
        FAIL() << "loaded a broken scene: " << c.name;
    } catch (const engine::SceneError& e) {
        const std::string msg = e.what();
        // Each message must name the scene file, whatever the fault; the row's own words come on
        // top.
        EXPECT_THAT(msg, ::testing::HasSubstr("Scenes/Test.json"));
        for (const auto& m : c.mentions) EXPECT_THAT(msg, ::testing::HasSubstr(m)) << c.name;
    }
}

// The misspelled keys are the test data and must stay misspelled. In wrong_component the object
// Gym exists but carries no Target, so the path resolves and the component does not. The last row
// has an empty object list as well, yet its message must name the template and the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScenes,
    ::testing::Values(
        BadScene{"not_json", "{", {"not valid JSON"}},
        BadScene{"no_objects", R"({"objects": []})", {"\"objects\" is empty"}},
        BadScene{"unknown_field",
                 R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Probe", "cuont": 1}]}]})",
                 {"Gym", "cuont", "unknown field"}},
        BadScene{"unknown_type", R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Nope"}]}]})",
                 {"Gym", "Nope"}},
        BadScene{"dangling_reference",
                 R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Probe", "cover": "@Gym/Lid"}]}]})",
                 {"Gym", "cover", "@Gym/Lid"}},
        BadScene{"wrong_component",
                 R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Probe", "target": "@Gym"}]}]})",
                 {"Gym", "target"}},
        BadScene{"wrong_type",
                 R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Probe", "count": "three"}]}]})",
                 {"Gym", "count", "a string"}},
        BadScene{"bad_enum",
                 R"({"objects": [{"id": 1, "name": "Gym", "components": [{"type": "Probe", "mood": "sad"}]}]})",
                 {"mood", "calm, happy"}},
        BadScene{"duplicate_id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})", {"B", "id"}},
        BadScene{"missing_id", R"({"objects": [{"name": "A"}]})", {"A", "id"}},
        BadScene{"unknown_object_field", R"({"objects": [{"id": 1, "name": "A", "postion": [0,0,0]}]})",
                 {"A", "postion"}},
        BadScene{"template_unknown_field",
                 R"({"objects": [], "templates": [{"name": "P", "components": [{"type": "Probe", "x": 1}]}]})",
                 {"P", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
