// A person: what its first frame starts, loafing, equipment it is assigned to, the emoji bubble, the
// walking flag and its agent, and the small companions on its object.
#include <cmath>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/people/Human.h"
#include "game/people/HumanEmoji.h"
#include "game/people/HumanSkin.h"
#include "game/people/LocationController.h"
#include "game/people/LogicObjectInHand.h"
#include "game/people/NewbiesController.h"
#include "game/people/Tools.h"
#include "game/people/WaitingLineRequests.h"
#include "game/rooms/Equipment.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;
using game::HumanMovementState;
using game::LocationController;
using game::TypeRoom;
using glm::vec3;

// One waiting point per list, 20 m apart and above the floor: a destination tells its list, and its height
// must come down to 0. The first six are in TypeRoom order.
struct Spot {
    const char* list;
    const char* name;
    vec3 at;
};
const Spot kSpots[] = {
    {"AllWaitcCastingPoints", "Casting", {-20, 3, -20}}, {"AllWaitInterviewPoints", "Interview", {-20, 3, 0}},
    {"AllWaitBedroomPoints", "Bedroom", {-20, 3, 20}},   {"AllWaitGymPoints", "Gym", {20, 3, -20}},
    {"AllWaitKithcenPoints", "Kithcen", {20, 3, 0}},     {"AllWaitDanceRoomPoints", "DanceRoom", {20, 3, 20}},
    {"AllLoafInsidePoint", "Inside", {0, 3, 20}},
};
constexpr int kDanceRoom = 5;
const vec3 kExit{0, 0, -25};
const vec3 kCamera{0, 10, -10};

std::string Json(const vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

struct SceneOptions {
    std::string humanFields = {};  // added to the Human component
    std::string state = "Loaf";
    bool floor = false;       // without a floor an agent keeps its destination exactly as asked
    bool camera = true;
    std::string objects = {};  // more objects, each with a leading comma
};

std::string Scene(const SceneOptions& _o) {
    std::string lists, points;
    int id = 100;
    for (const Spot& s : kSpots) {
        lists += std::string(", \"") + s.list + "\": [\"@Points/" + s.name + "\"]";
        points += std::string(points.empty() ? "" : ", ") + "{\"id\": " + std::to_string(id++) + ", \"name\": \"" +
                  s.name + "\", \"position\": " + Json(s.at) + "}";
    }
    points += ", {\"id\": " + std::to_string(id++) + ", \"name\": \"Exit\", \"position\": " + Json(kExit) + "}";
    std::string objects = R"({"id": 1, "name": "Studio", "components": [{"type": "NewbiesController"},
        {"type": "LocationController", "ExitPlace": "@Points/Exit")" + lists + "}]}," +
                          R"({"id": 2, "name": "Points", "children": [)" + points + "]}";
    if (_o.floor) objects += R"(, {"id": 3, "name": "Floor", "components": [{"type": "NavFloor", "size": [60, 0, 60]}]})";
    if (_o.camera) objects += R"(, {"id": 4, "name": "Camera", "tag": "MainCamera", "position": )" + Json(kCamera) + "}";
    objects += _o.objects;
    objects += R"(, {"id": 20, "name": "Person", "position": [0, 0, 0], "components": [
        {"type": "NavMeshAgent"}, {"type": "Animator"},
        {"type": "Human", "NMA": "@Person", "_Animator": "@Person", "_HumanEmoji": "@Person",
         "IdleAnimationName": ["An_Char_Idle"], "CurrentState": ")" +
               _o.state + "\"" + _o.humanFields + R"(},
        {"type": "HumanEmoji", "AllEmoji": ["Happy", "Sad", "Love", "Angry", "Star", "Unused"],
         "EmojiContainer": "@Person/Bubble"},
        {"type": "HumanSkin", "AllSkin": ["@Person/SkinA", "@Person/SkinB", "@Person/SkinC"]},
        {"type": "LogicObjectInHand", "Phone": "@Person/Phone"}],
      "children": [{"id": 21, "name": "Bubble", "position": [0, 2.2, 0], "components": [{"type": "SpriteRenderer"}]},
                   {"id": 22, "name": "SkinA"}, {"id": 23, "name": "SkinB"}, {"id": 24, "name": "SkinC"},
                   {"id": 25, "name": "Phone", "active": false}]})";
    return "{\"objects\": [" + objects + "]}";
}

// Takes every guest and gives it a place, as the real line does when it has room.
struct FakeLine : game::WaitingLineRequests {
    std::vector<Human*> guests;
    void AddGuest(Human* _human) override {
        guests.push_back(_human);
        _human->CurrentState = HumanMovementState::WaitingInLine;
    }
};

// Equipment reduced to what a person sees of it: no binding, no work cycle, and a record of each UseIt.
struct ProbeEquipment : Equipment {
    std::vector<double> uses;
    void Start() override {}
    void UseIt(Human* _human) override {
        uses.push_back(time().time);
        Equipment::UseIt(_human);
    }
};

struct Destination {
    double time;
    vec3 at;
};

class People : public test::GameFixture {
protected:
    People() { game::WaitingLineRequests::Current.Claim(&line, host->scene); }

    void Load(const SceneOptions& _o = {}) {
        LoadScene(Scene(_o));
        game::WaitingLineRequests::Current.Claim(&line, host->scene);
        person = host->scene.Find("Person")->GetComponent<Human>();
        bubble = host->scene.Find("Person/Bubble");
    }
    // A fresh host and scene, for tables of cases.
    void Reload(const SceneOptions& _o = {}, std::uint64_t _seed = 7) {
        MakeHost(_seed);
        line.guests.clear();
        Load(_o);
    }

    // Steps frame by frame and notes every new destination of the person's agent.
    std::vector<Destination> Destinations(double _seconds) {
        std::vector<Destination> out;
        auto* agent = person->NMA;
        bool had = agent->HasDestination();
        vec3 last = agent->Destination();
        for (int i = 0, n = static_cast<int>(_seconds / test::kStep + 0.5); i < n; ++i) {
            Frames(1);
            if (agent->HasDestination() && (!had || agent->Destination() != last))
                out.push_back({host->time.time, agent->Destination()});
            had = agent->HasDestination();
            last = agent->Destination();
        }
        return out;
    }
    // Steps frame by frame and notes the times at which a show of the bubble begins.
    std::vector<double> ShowStarts(double _seconds, std::set<std::string>* _sprites = nullptr) {
        std::vector<double> out;
        auto* emoji = person->_HumanEmoji;
        auto* picture = bubble->GetComponent<engine::SpriteRenderer>();
        bool was = emoji->Showing;
        for (int i = 0, n = static_cast<int>(_seconds / test::kStep + 0.5); i < n; ++i) {
            Frames(1);
            if (emoji->Showing && !was) {
                out.push_back(host->time.time);
                if (_sprites) _sprites->insert(picture->sprite);
            }
            was = emoji->Showing;
        }
        return out;
    }
    ProbeEquipment* MakeEquipment(const std::string& _name, const game::RoomEquipmentConfig* _row = nullptr) {
        auto* e = host->scene.CreateObject(_name)->AddComponent<ProbeEquipment>();
        e->Purchased = true;
        e->SelfRoomEquipmentConfig = _row;
        return e;
    }

    FakeLine line;
    Human* person = nullptr;
    engine::GameObject* bubble = nullptr;
};

// The spot a loafing destination belongs to: within the loafing radius of it, horizontally.
int SpotOf(const vec3& _destination) {
    for (int i = 0; i < static_cast<int>(std::size(kSpots)); ++i) {
        const vec3 d = _destination - kSpots[i].at;
        if (std::hypot(d.x, d.z) <= 2.f + 1e-4f) return i;
    }
    return -1;
}

TEST_F(People, TheFirstFrameStartsWhatSuitsWhoThePersonIs) {
    struct Case {
        const char* who;
        std::string fields;
        bool member;  // recreated at start: flagged before its first frame
        bool queued, profile, emoji, active;
    };
    const std::vector<Case> cases{
        {"candidate", "", false, true, true, true, true},
        {"member", "", true, false, true, true, true},
        {"test person", R"(, "IsTestHuman": true)", false, false, false, false, true},
        {"tutor", R"(, "IsTutor": true)", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Idle: emoji may show, loafing waits; the line puts a candidate into WaitingInLine.
        Reload({c.fields, "Idle"});
        person->PassedCasting = c.member;
        const auto shows = ShowStarts(20);
        EXPECT_EQ(line.guests.size(), c.queued ? 1u : 0u) << c.who;
        EXPECT_EQ(person->SelfNewbieConfig != nullptr, c.profile) << c.who;
        EXPECT_EQ(!shows.empty(), c.emoji) << c.who;
        EXPECT_EQ(person->gameObject()->ActiveSelf(), c.active) << c.who;
        // Loafing leaves everyone alone until the state says so; then everybody but the tutor walks off.
        EXPECT_FALSE(person->NMA->HasDestination()) << c.who;
        person->CurrentState = HumanMovementState::Loaf;
        if (!c.active) person->gameObject()->SetActive(true);  // the tutorial shows its figure
        EXPECT_EQ(Destinations(2.1).size(), c.active ? 1u : 0u) << c.who;
        if (!c.active) {
            // Only the tutorial starts a tutor's loafing.
            person->StartRoutine(person->Loaf());
            EXPECT_EQ(Destinations(2.1).size(), 1u) << c.who;
        }
    }
}

TEST_F(People, LoafingWithoutEquipmentVisitsTheFirstFiveRoomKindsAtFloorHeight) {
    Load();
    person->PassedCasting = true;
    person->TargetPos = host->scene.Find("Points/Exit");
    Frames(1);  // the target is followed until loafing begins
    const auto visits = Destinations(17 * 40 + 1);
    EXPECT_EQ(person->TargetPos, nullptr);  // loafing drops the target
    ASSERT_GE(visits.size(), 40u);
    std::map<int, int> byKind;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const auto& v = visits[i];
        EXPECT_EQ(v.at.y, 0.f) << "at " << v.time;
        const int spot = SpotOf(v.at);
        EXPECT_THAT(spot, ::testing::AllOf(::testing::Ge(0), ::testing::Lt(kDanceRoom))) << "at " << v.time;
        ++byKind[spot];
        if (i > 0) {
            EXPECT_NEAR(v.time - visits[i - 1].time, 15 + 2, 0.05);  // stays 15 s, then the next poll
        }
    }
    EXPECT_EQ(byKind.size(), 5u);
}

TEST_F(People, AssignedEquipmentIsUsedWhenFreeOrOwnAndOtherwiseWaitedForInItsRoom) {
    Load();
    person->PassedCasting = true;
    game::RoomEquipmentConfig gymRow;
    gymRow.CurrentTypeRoom = TypeRoom::gym;
    auto* bench = MakeEquipment("Bench", &gymRow);
    auto* someoneElse = host->scene.CreateObject("Someone")->AddComponent<Human>();
    bench->UseIt(someoneElse);
    bench->uses.clear();
    person->SelectedEquipmentPlace = bench;

    // Busy with someone else: to the gym's waiting point, 10 s there, then the next try.
    const auto waits = Destinations(30);
    ASSERT_EQ(waits.size(), 3u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(SpotOf(waits[i].at), static_cast<int>(TypeRoom::gym));
        EXPECT_EQ(waits[i].at.y, 0.f);
        if (i > 0) {
            EXPECT_NEAR(waits[i].time - waits[i - 1].time, 10 + 2, 0.05);
        }
    }
    EXPECT_TRUE(bench->uses.empty());

    // Free: taken at the next try, and asked for again every 2 s while the person loafs.
    bench->IsBusy = false;
    bench->CurrentSpeaker = nullptr;
    EXPECT_TRUE(Destinations(20).empty());
    ASSERT_GE(bench->uses.size(), 4u);
    for (std::size_t i = 1; i < bench->uses.size(); ++i) EXPECT_NEAR(bench->uses[i] - bench->uses[i - 1], 2, 0.05);
    EXPECT_EQ(bench->CurrentSpeaker, person);

    // At work the routine leaves the person alone.
    person->CurrentState = HumanMovementState::Casting;
    const std::size_t before = bench->uses.size();
    Seconds(10);
    EXPECT_EQ(bench->uses.size(), before);
}

// A waiting point half a metre from a wall: destinations drawn beyond the wall would take the loafer round
// it into the next room (or out onto the street); they stop short of the wall on the point's side.
TEST_F(People, LoafingNearAWallStaysOnThePointsSideOfIt) {
    const vec3 point = kSpots[0].at;
    const float face = point.x + 0.5f;
    Load({.floor = true,
          .objects = R"(, {"id": 5, "name": "Wall", "position": )" + Json({face + 0.1f, 1, point.z}) +
                     R"(, "components": [{"type": "NavObstacle", "size": [0.2, 2, 12]}]})"});
    Frames(1);
    int towardsTheWall = 0;
    for (int draw = 0; draw < 300; ++draw) {
        person->StartLoaf(point);
        const vec3 d = person->NMA->Destination();
        ASSERT_LT(d.x, face) << "draw " << draw << " went past the wall to " << d.x << ", " << d.z;
        EXPECT_EQ(SpotOf(d), 0) << "still within the loafing disc";
        towardsTheWall += d.x > face - 0.6f ? 1 : 0;
    }
    EXPECT_GT(towardsTheWall, 30) << "draws that met the wall stop just short of it";
}

TEST_F(People, ATestPersonTakesOnlyPurchasedFreeUsableActiveEquipment) {
    Load({R"(, "IsTestHuman": true)"});
    // Made before the person's first frame, registered as their binding would.
    auto* registry = host->scene.CreateObject("Equipments")->AddComponent<game::EquipmentController>();
    auto* good = MakeEquipment("Good");
    auto* notBought = MakeEquipment("NotBought");
    notBought->Purchased = false;
    auto* busy = MakeEquipment("Busy");
    busy->IsBusy = true;
    auto* unusable = MakeEquipment("Unusable");
    unusable->CanUsed = false;
    auto* hidden = MakeEquipment("Hidden");
    hidden->gameObject()->SetActive(false);
    registry->AllEquipments = {notBought, busy, good, unusable, hidden};

    Frames(1);
    EXPECT_EQ(person->SelectedEquipmentPlace, good);
    EXPECT_EQ(good->CurrentSpeaker, person);
    EXPECT_TRUE(good->IsBusy);
    for (int i = 0; i < 20; ++i) {
        good->IsBusy = false;
        person->SelectedEquipmentPlace = nullptr;
        person->GetFreeWorkPlace();
        ASSERT_EQ(person->SelectedEquipmentPlace, good);
    }
    EXPECT_EQ(good->uses.size(), 21u);
    for (auto* other : {notBought, busy, unusable, hidden}) EXPECT_TRUE(other->uses.empty()) << other->gameObject()->Name();

    // Nothing free: the person stays without equipment.
    person->SelectedEquipmentPlace = nullptr;
    person->GetFreeWorkPlace();
    EXPECT_EQ(person->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(good->uses.size(), 21u);
}

TEST_F(People, EmojiComeEveryEightToThirteenWholeSecondsWithTheFirstFivePicturesAndNeverAtWork) {
    Load();
    person->PassedCasting = true;
    std::set<std::string> sprites;
    const auto shows = ShowStarts(600, &sprites);
    ASSERT_GE(shows.size(), 40u);
    EXPECT_GE(shows[0], 8.0);
    EXPECT_LE(shows[0], 13.05);
    std::set<double> gaps;
    for (std::size_t i = 1; i < shows.size(); ++i) {
        const double gap = shows[i] - shows[i - 1];
        EXPECT_NEAR(gap, std::round(gap), 0.05) << "a whole number of seconds";
        gaps.insert(std::round(gap));
    }
    EXPECT_THAT(gaps, ::testing::ElementsAre(8, 9, 10, 11, 12, 13));
    EXPECT_THAT(sprites, ::testing::UnorderedElementsAre("Happy", "Sad", "Love", "Angry", "Star"));

    person->CurrentState = HumanMovementState::Casting;
    EXPECT_TRUE(ShowStarts(60).empty());
}

TEST_F(People, TheBubblePopsUpForASecondFacingTheCameraAndIgnoresUnknownIds) {
    for (bool camera : {true, false}) {
        SceneOptions o;
        o.camera = camera;
        Reload(o);
        host->SetRenderCallback([] {});  // the bubble turns to the camera on frames that are drawn
        person->CurrentState = HumanMovementState::Casting;  // no emoji of its own
        Frames(1);
        auto* emoji = person->_HumanEmoji;
        auto* picture = bubble->GetComponent<engine::SpriteRenderer>();
        emoji->ShowEmoji(-1);
        emoji->ShowEmoji(6);
        EXPECT_FALSE(emoji->Showing);
        EXPECT_EQ(picture->sprite, "");

        const glm::quat untouched = bubble->Rotation();
        emoji->ShowEmoji(4);
        EXPECT_TRUE(emoji->Showing);
        EXPECT_EQ(picture->sprite, "Star");
        EXPECT_EQ(bubble->transform.localScale, vec3(0.f));
        Seconds(0.5);
        EXPECT_TRUE(emoji->Showing);
        EXPECT_LT(glm::distance(bubble->transform.localScale, vec3(0.1f)), 1e-6f);
        if (camera) {
            EXPECT_GT(glm::dot(bubble->Forward(), glm::normalize(kCamera - bubble->Position())), 0.9999f);
        } else {
            EXPECT_EQ(bubble->Rotation(), untouched);
        }
        Seconds(0.6);
        EXPECT_FALSE(emoji->Showing);
        Seconds(0.3);
        EXPECT_LT(glm::length(bubble->transform.localScale), 1e-6f);
    }
}

TEST_F(People, TheWalkingFlagFollowsTheAgentAndTheAnimatorHearsItExceptInPlace) {
    Load({"", "Walk", true});
    auto* animator = person->_Animator;
    Frames(2);
    EXPECT_FALSE(person->IsWalk);
    person->TargetPos = host->scene.Find("Points/Exit");

    // Working, interviewing or sitting: IsWalk is computed, the animator keeps its last value.
    for (auto state : {HumanMovementState::Casting, HumanMovementState::Interview, HumanMovementState::Sit}) {
        person->CurrentState = state;
        animator->SetBool("IsWalk", false);
        Frames(5);
        EXPECT_TRUE(person->IsWalk) << game::HumanMovementStateName(state);
        EXPECT_FALSE(animator->GetBool("IsWalk")) << game::HumanMovementStateName(state);
    }
    person->CurrentState = HumanMovementState::Walk;
    Frames(1);
    EXPECT_TRUE(animator->GetBool("IsWalk"));

    // Agent off: no following and no update, whatever the agent says now.
    person->SwitchStateNMA(false);
    EXPECT_FALSE(person->StateNMA());
    EXPECT_FALSE(person->NMA->IsOn());
    const vec3 stoppedAt = person->gameObject()->Position();
    Frames(30);
    EXPECT_TRUE(person->IsWalk);
    EXPECT_FALSE(person->NMA->HasDestination());
    EXPECT_EQ(person->gameObject()->Position(), stoppedAt);

    // On again: it walks after the target until within its radius.
    person->SwitchStateNMA(true);
    Seconds(20);
    EXPECT_LT(glm::distance(person->gameObject()->Position(), kExit), person->NMA->radius + 0.1f);
    EXPECT_FALSE(person->IsWalk);
    EXPECT_FALSE(animator->GetBool("IsWalk"));
}

TEST_F(People, WaitPointsComeFromTheRoomKindsListAndAnEmptyListLeavesThePersonStanding) {
    Load();
    auto* locations = LocationController::Instance.get();
    ASSERT_NE(locations, nullptr);
    for (int kind = 0; kind <= 6; ++kind) {
        const auto point = locations->GetRandomWaitPointInRoom(static_cast<TypeRoom>(kind == 6 ? 42 : kind));
        ASSERT_TRUE(point.has_value()) << kind;
        EXPECT_EQ(*point, kSpots[kind].at) << kind;
    }

    for (auto* list : {&locations->AllWaitcCastingPoints, &locations->AllWaitInterviewPoints,
                       &locations->AllWaitBedroomPoints, &locations->AllWaitGymPoints, &locations->AllWaitKithcenPoints})
        list->clear();
    person->PassedCasting = true;
    EXPECT_TRUE(Destinations(120).empty());
    EXPECT_EQ(person->gameObject()->Position(), vec3(0.f));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(locations->GetRandomWaitPointInRoom(TypeRoom::gym).has_value());
    // One line per empty list, however often it is drawn from.
    EXPECT_EQ(std::count_if(log->lines.begin(), log->lines.end(),
                            [](const std::string& l) { return l.find("AllWaitGymPoints") != std::string::npos; }),
              1);
}

TEST(Tools, RandomPositionsFillTheWholeBall) {
    engine::Random random(3);
    const vec3 centre{1, 2, 3};
    int inner = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const float r = glm::distance(game::Tools::GetRandomPositionOnSphere(centre, 2.f, random), centre);
        ASSERT_LE(r, 2.f + 1e-5f);
        if (r < 1.f) ++inner;
    }
    EXPECT_NEAR(inner, kDraws / 8, kDraws / 40);  // uniform in volume: an eighth lies within half the radius
}

TEST_F(People, SkinPhoneLeavingAndTheStateDump) {
    std::set<std::string> shown;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        Reload({"", "Casting"}, seed);
        Frames(1);
        int active = 0;
        for (const char* skin : {"SkinA", "SkinB", "SkinC"})
            if (host->scene.Find(std::string("Person/") + skin)->ActiveSelf()) {
                ++active;
                shown.insert(skin);
            }
        ASSERT_EQ(active, 1) << "seed " << seed;
    }
    EXPECT_EQ(shown.size(), 3u);

    Reload({"", "Casting", true});  // leaving needs a floor to walk on
    person->PassedCasting = true;
    Frames(1);
    auto* hand = host->scene.Find("Person")->GetComponent<game::LogicObjectInHand>();
    auto* phone = host->scene.Find("Person/Phone");
    hand->ShowObject(game::LogicObjectInHand::TypeObject::Phone);
    EXPECT_TRUE(phone->ActiveSelf());
    hand->HideObject(game::LogicObjectInHand::TypeObject::Phone);
    EXPECT_FALSE(phone->ActiveSelf());

    // Leaving: the person walks to the exit and stays there.
    person->TargetPos = host->scene.Find("Points/Inside");
    person->LeaveToLocation();
    EXPECT_EQ(person->CurrentState, HumanMovementState::ExitLocation);
    Seconds(1.1);
    EXPECT_EQ(person->TargetPos, nullptr);
    EXPECT_LT(glm::distance(person->NMA->Destination(), kExit), 0.1f);
    Seconds(20);
    EXPECT_LT(glm::distance(person->gameObject()->Position(), kExit), 0.5f);

    auto* bench = MakeEquipment("Bench");
    person->SelectedEquipmentPlace = bench;
    const auto dump = game::DumpState(host->scene)["people"];
    ASSERT_EQ(dump.size(), 1u);
    EXPECT_EQ(dump[0]["state"], "ExitLocation");
    EXPECT_EQ(dump[0]["passed_casting"], true);
    EXPECT_EQ(dump[0]["equipment"], bench->gameObject()->InstanceId());
    const vec3 at = person->gameObject()->Position();
    EXPECT_EQ(dump[0]["position"], nlohmann::ordered_json::array({at.x, at.y, at.z}));
    person->SelectedEquipmentPlace = nullptr;
    EXPECT_TRUE(game::DumpState(host->scene)["people"][0]["equipment"].is_null());
}

} // namespace
