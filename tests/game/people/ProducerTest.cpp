// The producer: listeners on its places, the timed hearing, what the listeners are left with afterwards,
// and the designers' list of places.
#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneError.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/Producer.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;
using game::HumanMovementState;
using game::Producer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The strings are pasted into the scene as raw JSON, which lets a test put in lists that are
// malformed on purpose.
struct ProducerOptions {
    std::string timer = "30";
    // The places in order of preference: the second seat of the scene comes first.
    std::string places = R"([{"Position": "@Producer/SeatB"}, {"Position": "@Producer/SeatA"}])";
    // False leaves out the animation name, the speaker and the animator reference. The Figure
    // object stays in the scene, just unconnected.
    bool figure = true;
    // Pasted in as the studio's only children, so one object needs no comma and an empty string
    // gives an empty list.
    std::string treadmill;  // extra objects under the studio
};

// A hearing of five seconds, for tests that have to see its end.
ProducerOptions Short() {
    ProducerOptions o;
    o.timer = "5";
    return o;
}

std::string Scene(const ProducerOptions& _o) {
    std::string producer = R"({"type": "Producer", "Id": "producer", "Purchased": true, "PlaceTimerMax": )" +
                           _o.timer + R"(, "AllPivotForListener": )" + _o.places;
    if (_o.figure)
        producer += R"(, "AnimationName": "An_Talk", "CurrentSpeaker": "@Producer/Figure",
                      "ProducerAnimator": "@Producer/Figure")";
    producer += "}";
    return R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "RoomsController"},
        {"type": "EquipmentController"}, {"type": "ConcertController"}, {"type": "GameController"}],
        "children": [)" + _o.treadmill + R"(]},
      {"id": 10, "name": "Producer", "position": [0, 0, 0], "components": [)" + producer + R"(],
       "children": [{"id": 11, "name": "Figure", "components": [{"type": "Animator"},
                        {"type": "Human", "_Animator": "@Producer/Figure"}]},
                    {"id": 12, "name": "SeatA", "position": [1, 0, 0]},
                    {"id": 13, "name": "SeatB", "position": [-1, 0, 0]}]}]})";
}

class Producers : public test::GameFixture {
protected:
    void Load(const ProducerOptions& _o = {}) {
        LoadScene(Scene(_o));
        // Taken from the loaded scene and followed by one frame, so the producer has started
        // before a test sends anybody to it.
        producer = host->scene.Find("Producer")->GetComponent<Producer>();
        Frames(1);
    }
    // A member the schedule has just sent to the producer (placed by hand: no navigation here).
    Human* Member() {
        // All members get the same name, so tests tell them apart by pointer; a search by name
        // would not do.
        auto* o = host->scene.CreateObject("Member");
        auto* h = o->AddComponent<Human>();
        h->CurrentState = HumanMovementState::Loaf;
        // The same two steps that the treadmill test uses to move a member to other equipment:
        // UseIt first, then the member's own reference to it. The end of the hearing looks at that
        // reference, so leaving it out would change what is tested.
        producer->UseIt(h);
        h->SelectedEquipmentPlace = producer;
        return h;
    }
    engine::GameObject* Seat(const char* _name) const { return host->scene.Find(std::string("Producer/") + _name); }
    // Needs the figure: without it the producer has no animator to ask.
    bool Idle() const { return producer->ProducerAnimator->GetBool("Idle"); }
    const engine::Animator& Figure() const { return *host->scene.Find("Producer/Figure")->GetComponent<engine::Animator>(); }
    // Steps until the predicate holds, at most _limit seconds; the seconds it took.
    template <class P>
    double Until(P&& _holds, double _limit) {
        // Running into the limit is no failure in itself. The caller has to compare the returned
        // time or check the result afterwards.
        const double from = host->time.time;
        while (!_holds() && host->time.time - from < _limit) Frames(1);
        return host->time.time - from;
    }

    Producer* producer = nullptr;
};

TEST_F(Producers, AHearingRunsItsTimeFromTheFirstListenerAndPaysNothing) {
    ProducerOptions o;
    o.timer = "0";  // left at 0 by the designers, the hearing lasts 30 seconds
    Load(o);
    auto* wallet = game::GameController::Instance.get();
    const double money = wallet->CurrentCountMoney, audience = wallet->CurrentCountAudience;
    // With nobody listening the timer must stand still, however many frames pass; otherwise a
    // hearing could be partly used up before its first listener comes.
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_EQ(producer->PlaceTimerCurrent, 0);
        ASSERT_TRUE(Idle());
    }
    // The idle figure has not been given a single animation to play, so An_Talk below can only
    // come from the hearing.
    EXPECT_TRUE(Figure().History().empty());
    EXPECT_TRUE(game::DumpState(host->scene)["producer"]["listeners"].empty());

    Human* member = Member();
    const double start = host->time.time;
    Frames(1);
    EXPECT_FLOAT_EQ(producer->PlaceTimerCurrent, test::kStep);  // from the frame it joined
    EXPECT_EQ(member->TargetPos, Seat("SeatB"));
    // The figure and the state dump are checked a little over a second into the hearing, by when
    // the figure must have turned from idle to talking.
    Seconds(1.1);
    EXPECT_FALSE(Idle());
    EXPECT_EQ(Figure().CurrentState(), "An_Talk");
    const auto state = game::DumpState(host->scene)["producer"];
    // Listeners appear in the dump as the instance ids of their objects.
    EXPECT_EQ(state["listeners"], nlohmann::ordered_json::array({member->gameObject()->InstanceId()}));
    EXPECT_TRUE(state["hearing"].get<bool>());

    // The 40 seconds are a stop for a hearing that does not end; the length itself is checked
    // after the loop.
    while (host->time.time - start < 40) {
        Frames(1);
        // Comes before the checks because the figure is idle again in the very frame that releases
        // the member, and the first check would then fail.
        if (!member->SelectedEquipmentPlace) break;
        ASSERT_FALSE(Idle()) << host->time.time - start;
        ASSERT_FALSE(producer->IsBusy);
        // A listener does not take the speaker's place: CurrentSpeaker stays the figure, and the
        // producer does not count as busy, so others may still join.
        ASSERT_EQ(producer->CurrentSpeaker, host->scene.Find("Producer/Figure")->GetComponent<Human>());
    }
    const double lasted = host->time.time - start;
    EXPECT_GE(lasted, 30);
    // The end may be noticed up to a second after the 30 seconds are over, and the loop sees it at
    // a frame end, hence one step more.
    EXPECT_LE(lasted, 31 + test::kStep);
    EXPECT_EQ(member->TargetPos, nullptr);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(producer->PlaceTimerCurrent, 0);
    EXPECT_TRUE(producer->AllListener.empty());
    EXPECT_FALSE(game::DumpState(host->scene)["producer"]["hearing"].get<bool>());
    EXPECT_EQ(wallet->CurrentCountMoney, money);
    EXPECT_EQ(wallet->CurrentCountAudience, audience);

    Seconds(5);  // released, the member does not come back on its own
    EXPECT_EQ(producer->PlaceTimerCurrent, 0);
    EXPECT_TRUE(Idle());
}

TEST_F(Producers, PlacesGoInOrderOfPreferenceAndALeftoverListenerHearsTheNextRound) {
    Load(Short());
    Human* first = Member();
    Human* second = Member();
    Human* third = Member();  // both places taken: listens without one
    Frames(1);
    // Four more calls, the first member twice among them, must neither add an entry nor change the
    // order or the seats.
    for (Human* again : {first, second, third, first}) producer->UseIt(again);  // as loafing repeats it
    EXPECT_THAT(producer->AllListener, ElementsAre(first, second, third));
    // Index 0 is SeatB, as the option lists it first; the order of the seats in the scene plays no
    // part.
    EXPECT_EQ(producer->AllPivotForListener[0].Listener, first);
    EXPECT_EQ(producer->AllPivotForListener[1].Listener, second);
    EXPECT_EQ(first->TargetPos, Seat("SeatB"));
    EXPECT_EQ(second->TargetPos, Seat("SeatA"));
    EXPECT_EQ(third->TargetPos, nullptr);

    // Five seconds of hearing, up to one until its end is noticed, and some slack. If the list
    // were still full after that, the checks below would fail.
    Until([&] { return producer->AllListener.empty(); }, 7);
    for (const auto& place : producer->AllPivotForListener) {
        // Read the flag with care: after a hearing it is false while the place has no listener,
        // and the third member is still seated there next. False does not mean taken.
        EXPECT_FALSE(place.isEmpty);
        EXPECT_EQ(place.Listener, nullptr);
    }
    EXPECT_EQ(first->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(second->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(third->SelectedEquipmentPlace, producer);  // only place holders are released

    // The test makes no call here: the third member still has the producer as its selected
    // equipment and is back on the list within two seconds.
    EXPECT_LE(Until([&] { return !producer->AllListener.empty(); }, 3), 2 + test::kStep);
    EXPECT_THAT(producer->AllListener, ElementsAre(third));
    // No place was left for it in the first round; now it gets the preferred one.
    EXPECT_EQ(third->TargetPos, Seat("SeatB"));
    Frames(1);
    EXPECT_GT(producer->PlaceTimerCurrent, 0);  // the next hearing starts at once
    Until([&] { return producer->AllListener.empty(); }, 7);
    EXPECT_EQ(third->SelectedEquipmentPlace, nullptr);
    EXPECT_EQ(third->TargetPos, nullptr);
}

TEST_F(Producers, WithoutPlacesOrFigureTheHearingStillRuns) {
    ProducerOptions o = Short();
    o.places = "[]";
    o.figure = false;
    Load(o);
    Human* member = Member();
    Frames(1);
    EXPECT_EQ(member->TargetPos, nullptr);
    EXPECT_TRUE(producer->HearingRuns());
    // The limit is five seconds of hearing, one to notice its end, and a frame. A listener without
    // a place must be dropped from the list too, or this would run into it.
    EXPECT_LE(Until([&] { return producer->AllListener.empty(); }, 7), 6 + test::kStep);
    EXPECT_EQ(producer->PlaceTimerCurrent, 0);
}

// The schedule may send a listener to other equipment before the hearing ends; that work must not be undone.
TEST_F(Producers, AListenerSentToOtherEquipmentKeepsThatWork) {
    ProducerOptions o = Short();
    o.treadmill = R"({"id": 20, "name": "Treadmill", "position": [10, 0, 0], "components": [
              {"type": "Equipment", "Id": "treadmill", "Purchased": true}]})";
    Load(o);
    auto* treadmill = host->scene.Find("Studio/Treadmill")->GetComponent<Equipment>();
    Human* member = Member();
    // Two seconds into a hearing of five, so the member is seated and listening when it is sent
    // away.
    Seconds(2);
    treadmill->UseIt(member);
    member->SelectedEquipmentPlace = treadmill;
    Seconds(1.1);
    EXPECT_EQ(member->TargetPos, treadmill->gameObject());  // walking over
    // Now the hearing ends with a listener whose selected equipment is no longer the producer. Its
    // seat is given up, but the two checks on the member show that reference and target are left
    // alone.
    Until([&] { return producer->AllListener.empty(); }, 5);
    EXPECT_FALSE(producer->AllPivotForListener[0].isEmpty);
    EXPECT_EQ(member->SelectedEquipmentPlace, treadmill);
    EXPECT_EQ(member->TargetPos, treadmill->gameObject());

    // Nobody can walk in this scene, so the member is put on the treadmill by hand. That work
    // starts proves the treadmill still had it as its user.
    member->gameObject()->SetPosition({10, 0, 0});
    Seconds(1.1);
    EXPECT_TRUE(treadmill->InProgress);
}

TEST_F(Producers, TheStateDumpHasNoProducerInAStudioWithoutOne) {
    LoadScene(R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "GameController"}]}]})");
    EXPECT_TRUE(game::DumpState(host->scene)["producer"].is_null());
}

TEST_F(Producers, ABrokenListOfPlacesNamesTheEntryAndTheKey) {
    struct Case {
        const char* places;
        const char* says;
    };
    // In order: an object where an array belongs, an unknown key in the second entry, a string for
    // a flag, a listener that points at a seat, which has no Human, and a path that leads nowhere.
    // Entries are counted from 0.
    for (const Case& c : {Case{R"({"Position": "@Producer/SeatA"})", "an array of listener places"},
                          Case{R"([{"Position": "@Producer/SeatA"}, {"Seat": "@Producer/SeatB"}])",
                               R"(listener place 1, "Seat": unknown key)"},
                          Case{R"([{"isEmpty": "no"}])", R"(listener place 0, "isEmpty": expected true or false)"},
                          Case{R"([{"Listener": "@Producer/SeatA"}])", R"(listener place 0, "Listener")"},
                          Case{R"([{"Position": "@Producer/Nowhere"}])", "names no object"}}) {
        MakeHost();
        try {
            ProducerOptions o;
            o.places = c.places;
            LoadScene(Scene(o));
            // Reached only when LoadScene did not throw, which means the broken list was accepted.
            ADD_FAILURE() << "loaded " << c.places;
        } catch (const engine::SceneError& e) {
            // One message has to lead to the mistake: the scene file, then the field, then the
            // entry or path at fault.
            EXPECT_THAT(e.what(), HasSubstr("Scenes/Test.json")) << c.places;
            EXPECT_THAT(e.what(), HasSubstr("field \"AllPivotForListener\"")) << c.places;
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.places;
        }
    }
}

} // namespace
