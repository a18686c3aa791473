// The studio as shipped: data/Scenes/Studio.json with the real tables. Its day plans, presets and prices must
// let the first play go as the tutorial tells it, and its members must reach the equipment and work there.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/TapTarget.h"
#include "engine/camera/TouchCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/nav/NavObstacle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsController.h"
#include "game/ads/AppEventRequests.h"
#include "game/ads/BoosterController.h"
#include "game/ads/InterstitialRequests.h"
#include "game/ads/InterstitialUpdate.h"
#include "game/ads/ZanthelManager.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/localization/LocalizationController.h"
#include "game/people/HumanController.h"
#include "game/people/HumanSpawner.h"
#include "game/people/Human.h"
#include "game/people/NewbiesController.h"
#include "game/people/WaitingLineRequests.h"
#include "game/people/LocationController.h"
#include "game/people/WaitingLine.h"
#include "game/people/WaitingLinePlace.h"
#include "game/people/PodiumEntity.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomController.h"
#include "game/schedule/ConcertController.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/tutorial/TutorController.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/IndicatorsController.h"
#include "game/ui/RoomWindowRequests.h"
#include "game/ui/SoundController.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"
#include "support/GameFixture.h"

namespace {

using game::Equipment;
using game::Human;

// Reads the scene text in one go through the stream buffer. Nothing here checks that the file
// opened: if it did not, the result is an empty string.
std::string StudioJson() {
    std::ifstream in(std::string(TS_DATA_DIR) + "/Scenes/Studio.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines a healthy run never writes: a missing row, picture, template or reference.
bool LooksLikeAnError(const std::string& _line) {
    // A plain, case-sensitive substring search, which is why two words stand here in both
    // spellings. One hit marks the line, so a harmless new log message containing "missing" would
    // fail the tests that want no error lines.
    for (const char* bad : {"not found", "Not found", "error", "Error", "no template", "unknown", "missing"})
        if (_line.find(bad) != std::string::npos) return true;
    return false;
}

// Runs the shipped scene in a headless-style loop of frames. Saved values a test wants must go
// into prefs before Load, because the scene plays its first 1.5 s inside that call.
class StudioScene : public test::GameFixture {
protected:
    void Load() {
        LoadScene(StudioJson());
        Seconds(1.5);  // equipment binds to its rows and registers
    }
    // Takes a path below Studio/Rooms. It returns a reference, so a wrong path cannot come back as
    // null: it throws and ends the test, with the path in the message. The podium is found this
    // way too.
    Equipment& Piece(const std::string& _path) {
        auto* o = host->scene.Find("Studio/Rooms/" + _path);
        EXPECT_NE(o, nullptr) << _path;
        auto* e = o ? o->GetComponent<Equipment>() : nullptr;
        if (!e) throw std::runtime_error("no equipment at " + _path);
        return *e;
    }
    // The room must exist in the scene: unlike Piece, this looks it up without a check.
    game::Room& RoomAt(const std::string& _name) {
        return *host->scene.Find("Studio/Rooms/" + _name)->GetComponent<game::Room>();
    }
    // A finger down and up at an interface element or a scene object, then a moment for what it starts.
    void Tap(const std::string& _path) {
        std::string why;
        // ScreenPointOf gives no point when the element cannot be tapped, and puts the reason in
        // `why`. The assertion leaves just this helper, so the calling test goes on, and its own
        // check of the step or purchase comes next.
        const auto at = host->ui.ScreenPointOf(_path, why);
        ASSERT_TRUE(at) << _path << ": " << why;
        TapAt(*at);
    }
    void TapAt(glm::vec2 _at) {
        // Down and up are queued in different frames, so the press is seen before the release. The
        // half second afterwards lets windows open or close before the caller looks.
        host->input.QueueFingerDown(0, _at);
        Frames(1);
        host->input.QueueFingerUp(0);
        Seconds(0.5);
    }
    // Goes over the whole log up to now, loading included, and returns the lines themselves so
    // that a failed check prints them.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> bad;
        for (const auto& l : log->lines)
            if (LooksLikeAnError(l)) bad.push_back(l);
        return bad;
    }
};

// The studio's singletons are its own: none is left pointing into a studio that has ended.
TEST_F(StudioScene, EverySingletonGoesWithItsScene) {
    Load();
    // A lambda and not a list, because the pointers must be read afresh: once with the studio
    // alive and once after it is gone. They are held as untyped pointers so that unrelated classes
    // fit in one vector. A new singleton of the studio belongs in this list.
    const auto held = [] {
        return std::vector<const void*>{
            game::GameController::Instance, game::LocalizationController::Instance, game::RoomsController::Instance,
            game::RoomController::Instance, game::ConcertController::Instance, game::ScheduleDayController::Instance,
            game::EquipmentController::Instance, game::WindowsController::Instance, game::WindowRoom::Instance,
            game::TutorController::Instance, game::SoundController::Instance, game::IndicatorsController::Instance,
            game::NewbiesController::Instance, game::LocationController::Instance, game::HumanSpawner::Instance,
            game::HumanController::Instance, game::WaitingLine::Instance, game::InterstitialUpdate::Instance,
            game::BoosterController::Instance, game::InterstitialRequests::Current, game::RoomWindowRequests::Current,
            game::AppEventRequests::Current, game::TutorRequests::Current, game::SoundRequests::Current,
            game::IndicatorRequests::Current, game::WaitingLineRequests::Current,
            Zanthel::Manager::ZanthelManager::helper, Zanthel::Ads::Ads::Mediation(),
            Zanthel::Ads::Controller::AdsController::Instance()};
    };
    const std::vector<const void*> before = held();
    EXPECT_EQ(std::count(before.begin(), before.end(), nullptr), 0) << "each is claimed by the studio";
    // Shows that somebody really was subscribed. Without it, the zero at the end could also mean
    // that nobody ever listened.
    EXPECT_GT(game::GameController::OnRefreshMoneyReceived.Count(), 0u);
    // Ends the host and its scene, so nothing below may use `host`. Only the statics are read from
    // here on.
    host.reset();
    const std::vector<const void*> after = held();
    EXPECT_EQ(std::count(after.begin(), after.end(), nullptr), static_cast<long>(after.size()));
    EXPECT_EQ(game::GameController::OnRefreshMoneyReceived.Count(), 0u);
}

TEST_F(StudioScene, EveryPieceHasItsRowInItsOwnRoomAndEveryPlanFollowsTheDaysRules) {
    Load();
    const auto all = host->scene.FindComponents<Equipment>();
    // Keeps the loop below from passing on a scene that loaded few pieces or none.
    ASSERT_GE(all.size(), 20u);
    for (const Equipment* e : all) {
        const std::string who = e->gameObject()->Name() + " (" + e->Id + ")";
        // These two must stop the test, since the lines after them read through both pointers.
        ASSERT_NE(e->SelfRoomEquipmentConfig, nullptr) << who;
        ASSERT_NE(e->SelfRoomController, nullptr) << who;
        // The row is matched to the piece by data and the room by a scene reference, so the two
        // can disagree. This ties them together.
        EXPECT_EQ(e->SelfRoomEquipmentConfig->CurrentTypeRoom, e->SelfRoomController->TypeThisRoom) << who;
        const glm::vec3 p = e->gameObject()->Position();
        const glm::vec3 room = e->SelfRoomController->gameObject()->Position();
        // Height is ignored: the piece must lie in a box around the room's origin. For a room at x
        // = 4, a piece may stand between x = 0.5 and x = 7.5.
        EXPECT_LT(std::abs(p.x - room.x), 3.5f) << who << " stands in its room";
        EXPECT_LT(std::abs(p.z - room.z), 3.7f) << who << " stands in its room";
    }
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());

    auto* day = game::ScheduleDayController::Instance.get();
    ASSERT_NE(day, nullptr);
    struct Plan {
        const char* name;
        const std::vector<game::Task>* tasks;
    };
    for (const Plan& plan : {Plan{"gym", &day->AllDayTaskForGym},
                             Plan{"gym and dance room", &day->AllDayTaskForGymAndDanceroom},
                             Plan{"all", &day->AllDayTask}}) {
        // The first change of task moves on to the plan's second entry, so a plan needs at least
        // two.
        ASSERT_GE(plan.tasks->size(), 2u) << plan.name;
        for (const game::Task& t : *plan.tasks) {
            const std::string where = std::string(plan.name) + " / " + t.TaskName;
            EXPECT_FALSE(t.TaskName.empty()) << where;
            ASSERT_FALSE(t.AllGroupHuman.empty()) << where;
            // The first group alone is held to this; later groups may list a single piece.
            EXPECT_GE(t.AllGroupHuman[0].AllAvailableEquipments.size(), 2u) << where << ": the reward needs two";
            for (const auto& g : t.AllGroupHuman)
                for (const Equipment* e : g.AllAvailableEquipments) {
                    ASSERT_NE(e, nullptr) << where;
                    // The podium is a piece of equipment by type, so a plan could name it by
                    // mistake. The cast tells it apart from the others.
                    EXPECT_EQ(dynamic_cast<const game::PodiumEntity*>(e), nullptr) << where << ": the podium calls its own";
                }
        }
    }
}

// Collects the places people are sent to, from waiting points and the exit to the line and the
// equipment, then asks two things of each: is it on the walkable floor, and does a path from the
// street end there.
TEST_F(StudioScene, EveryPlaceSomeoneIsSentToCanBeWalkedTo) {
    Load();
    std::vector<const engine::GameObject*> spots;
    auto* at = game::LocationController::Instance.get();
    ASSERT_NE(at, nullptr);
    for (const auto* list : {&at->AllLoafInsidePoint, &at->AllWaitInterviewPoints, &at->AllWaitcCastingPoints,
                             &at->AllWaitKithcenPoints, &at->AllWaitGymPoints, &at->AllWaitDanceRoomPoints,
                             &at->AllWaitBedroomPoints}) {
        EXPECT_FALSE(list->empty());
        spots.insert(spots.end(), list->begin(), list->end());
    }
    // May be null at this point; the loop below checks each spot before using it.
    spots.push_back(at->ExitPlace);
    for (const auto* place : game::WaitingLine::Instance->AllWaitingLinePlaces) spots.push_back(place->StandSpot());
    for (const Equipment* e : host->scene.FindComponents<Equipment>()) spots.push_back(e->gameObject());
    const glm::vec3 street = host->scene.Find("Street/Spawn1")->Position();
    for (const engine::GameObject* spot : spots) {
        ASSERT_NE(spot, nullptr);
        const glm::vec3 p = spot->Position();
        const auto nearest = host->navigation.NearestPoint(p);
        ASSERT_TRUE(nearest) << spot->Path();
        // Measured on the ground plane, so a piece's height does not count. A spot at (6, 1, 4)
        // whose nearest floor point is (6.3, 0, 4) is 0.3 off and passes.
        EXPECT_LT(glm::distance(glm::vec2(nearest->x, nearest->z), glm::vec2(p.x, p.z)), 0.35f)
            << spot->Path() << " stands off the walkable floor";
        // A path that is not empty is not enough, as it might stop short of the spot. Its last
        // point is compared with the spot by the same 0.35 tolerance.
        const auto path = host->navigation.FindPath(street, p);
        ASSERT_FALSE(path.empty()) << spot->Path();
        EXPECT_LT(glm::distance(glm::vec2(path.back().x, path.back().z), glm::vec2(p.x, p.z)), 0.35f)
            << spot->Path() << " cannot be reached from the street";
    }
}

TEST_F(StudioScene, TheTutorialsPurchasesAreAffordableAndItsGymIsReady) {
    Load();
    game::Room& casting = RoomAt("Casting");
    // The first row of the room's table holds the price of buying the room itself.
    const double room = (*casting.SelfConfig)[0]->Price;
    const double light = Piece("Casting/Equipment/Spotlight").Price();
    EXPECT_LT(room, 1000) << "step 1 gives 1000";
    // The two prices share one budget. With a room at 600, for example, the light must cost less
    // than 400.
    EXPECT_LT(light, 1000 - room) << "and the light is bought with what is left";
    // No saved values are set in this test, so these are the scene's own presets, as a first run
    // meets them.
    EXPECT_FALSE(casting.Purchased);
    EXPECT_TRUE(RoomAt("Gym").Purchased);
    // The three gym pieces are the ones the tutorial members must work at during step 14 in the
    // play-through test below. Renaming or unbuying one affects both tests.
    for (const char* piece : {"Gym/Equipment/Treadmill1", "Gym/Equipment/Barbell1", "Gym/Equipment/Bench1",
                              "Casting/Equipment/Podium", "Casting/Equipment/Producer"})
        EXPECT_TRUE(Piece(piece).Purchased) << piece;
    for (const char* tutor : {"TutorPeople/Tutor1", "TutorPeople/Tutor2", "TutorPeople/Tutor3"}) {
        // Find must return inactive objects too, since these three are expected to be hidden.
        auto* o = host->scene.Find(tutor);
        ASSERT_NE(o, nullptr) << tutor;
        EXPECT_TRUE(o->GetComponent<Human>()->IsTutor) << tutor;
        EXPECT_FALSE(o->ActiveSelf()) << tutor << " hides until the tutorial shows it";
    }
}

TEST_F(StudioScene, TheTutorialsViewsFrameTheRoomsTheyTalkAbout) {
    prefs.SetInt("TutorComplete", 1);  // the views are set here, one after the other
    Load();
    Seconds(1);  // past the room window's first sorting, which glides to its first entry
    auto* touch = host->scene.Find("MainCamera")->GetComponent<engine::TouchCamera>();
    auto* camera = engine::Camera::Main(host->scene);
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen{1080.f, 1920.f};
    // Tests the room's origin against the screen in pixels, so a room counts as shown even if part
    // of it is cut off at an edge.
    auto onScreen = [&](const std::string& _room) {
        const glm::vec3 p = camera->WorldToScreen(RoomAt(_room).gameObject()->Position());
        return p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y;
    };
    struct View {
        glm::vec3 glide;
        float zoom;
        std::vector<std::string> rooms;
    };
    // The welcome looks at the casting room; the look around at zoom 12 shows the whole studio.
    for (const View& v : {View{{-8, 33, 7}, 0, {"Casting"}},
                          View{{-4, 33, 0}, 12, {"Casting", "Gym", "Interview", "DanceRoom", "Kitchen", "Bedroom"}}}) {
        // A zoom of 0 leaves the camera as it was loaded. The zoom is not put back between views,
        // so the view that changes it has to come last.
        if (v.zoom > 0) {
            touch->SetMaxZoom(v.zoom);
            touch->ZoomTo(v.zoom);
        }
        touch->GlideTo(v.glide);
        // Time for the glide to settle before the rooms are projected to the screen.
        Seconds(0.5);
        for (const auto& r : v.rooms) EXPECT_TRUE(onScreen(r)) << r << " from the view of " << v.glide.x << ", " << v.glide.z;
    }
}

TEST_F(StudioScene, MembersWalkToTheGymAndWorkThereWithoutErrors) {
    // A saved game with the casting room bought, three members and the tutorial done. The saved
    // count brings the members back inside the studio at the start, so the gym has workers without
    // waiting for castings.
    prefs.SetInt("Purchased_casting", 1);
    prefs.SetInt("CountHumanPassedCasting", 3);
    prefs.SetInt("TutorComplete", 1);
    Load();
    auto* wallet = game::GameController::Instance.get();
    const double money = wallet->CurrentCountMoney;
    const auto pieces = host->scene.FindComponents<Equipment>();
    std::vector<glm::vec3> walls;
    std::vector<glm::vec3> wallSizes;
    for (auto* o : host->scene.FindComponents<engine::NavObstacle>()) {
        walls.push_back(o->gameObject()->Position());
        wallSizes.push_back(o->size);
    }
    // Compares the ground position with half the wall's size on both axes. A wall at x = -6 that
    // is 0.4 thick covers x from -6.2 to -5.8; standing exactly on its face is not inside.
    auto insideWall = [&](const glm::vec3& _p) {
        for (std::size_t i = 0; i < walls.size(); ++i)
            if (std::abs(_p.x - walls[i].x) < wallSizes[i].x / 2 && std::abs(_p.z - walls[i].z) < wallSizes[i].z / 2)
                return true;
        return false;
    };

    // `worked` counts how often work began on a piece, and `was` keeps the last frame's state. A
    // piece not yet in `was` reads as idle, so work already running in the first frame counts as a
    // start.
    std::map<const Equipment*, int> worked;
    std::map<const Equipment*, bool> was;
    std::vector<std::string> throughWalls;
    for (int frame = 0; frame < static_cast<int>(120 / test::kStep); ++frame) {
        Frames(1);
        for (const Equipment* e : pieces) {
            // Counts the change from idle to busy, not the busy frames: idle, busy, busy, idle,
            // busy makes two.
            if (e->InProgress && !was[e]) {
                ++worked[e];
                ASSERT_NE(e->CurrentSpeaker, nullptr);
                EXPECT_LT(glm::distance(e->CurrentSpeaker->gameObject()->Position(), e->gameObject()->Position()), 0.5f)
                    << e->gameObject()->Name() << ": the worker reached it";
            }
            was[e] = e->InProgress;
        }
        // Looks at the walkers every 30th frame, twice a second at 60 steps per second, and skips
        // hidden people such as the tutorial's.
        if (frame % 30 == 0)
            for (const Human* h : host->scene.FindComponents<Human>())
                if (h->gameObject()->ActiveInHierarchy() && insideWall(h->gameObject()->Position()))
                    throughWalls.push_back(h->gameObject()->Name());
    }

    int gymWork = 0;
    for (const auto& [e, n] : worked)
        if (e->SelfRoomController == &RoomAt("Gym")) gymWork += n;
    EXPECT_GE(gymWork, 3) << "the three members at the gym's bought pieces";
    // Indexing the map adds a zero for a piece that never worked, so a podium nobody used fails
    // the check and does not throw.
    EXPECT_GE(worked[&Piece("Casting/Equipment/Podium")], 1) << "the candidate who comes is cast";
    EXPECT_GT(wallet->CurrentCountMoney, money);
    // Castings and finished work pay as well, so a fuller wallet alone would not show that a
    // task's end paid.
    EXPECT_TRUE(log->Contains("money ")) << "a task's end paid its rooms";
    EXPECT_THAT(throughWalls, ::testing::IsEmpty());
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

// Starts with no saved values, so the tutorial runs from its beginning. Steps and taps do not
// match one to one: some steps pass by themselves or wait for a purchase, so the numbers checked
// below follow the tutorial's own counting.
TEST_F(StudioScene, TheTutorialPlaysThroughWithTheStudiosOwnRoomsPeopleAndPrices) {
    Load();
    auto* tutor = game::TutorController::Instance.get();
    ASSERT_NE(tutor, nullptr);
    const std::string next = "Canvas/Tutorial/Panel/Bubble/Continue";
    auto step = [&] { return tutor->CurTutorStep; };

    Tap(next);
    Tap(next);
    EXPECT_EQ(step(), 4) << "waiting for the casting room";
    Tap("Studio/Rooms/Casting/Tap");
    Tap("Canvas/BuyRoomWindow/Buy");
    ASSERT_TRUE(RoomAt("Casting").Purchased) << "bought with what step 1 gave";
    // Nothing is tapped here: the purchase and this wait carry the tutorial from step 4 to step 6.
    Seconds(3.5);
    EXPECT_EQ(step(), 6);
    // Now that the room is bought, the same tap opens its equipment window, which the light is
    // chosen from later.
    Tap("Studio/Rooms/Casting/Tap");
    // One tap for each of the five steps 6 to 10. With the wait inside Tap, each gets 1.5 s before
    // the next tap.
    for (int s = 6; s <= 10; ++s) {
        Tap(next);
        Seconds(1);
    }
    ASSERT_EQ(step(), 11) << "choosing the light";
    Equipment& light = Piece("Casting/Equipment/Spotlight");
    // The light's entry in the window is reached through the piece, not by a scene path, so it
    // must exist before its rectangle is used for the tap.
    ASSERT_NE(light.SelfEquipmentContainerUI, nullptr);
    TapAt(engine::ScreenRectOf(*light.SelfEquipmentContainerUI->gameObject(), {1080.f, 1920.f})->Center());
    ASSERT_EQ(step(), 12);
    Tap("Canvas/RoomWindow/Equipment/Buy");
    Seconds(0.5);
    EXPECT_TRUE(light.Purchased) << "bought with what was left";
    EXPECT_EQ(step(), 13);
    EXPECT_GE(game::GameController::Instance->CurrentCountMoney, 0);

    Tap(next);
    ASSERT_EQ(step(), 14) << "the producer and the gym";
    std::map<std::string, bool> worked;
    const std::vector<std::string> gym = {"Gym/Equipment/Treadmill1", "Gym/Equipment/Barbell1", "Gym/Equipment/Bench1"};
    // Step 14 has to end by itself within these 25 s. A piece once seen busy stays marked, because
    // the members need not all be working in the same frame.
    for (int frame = 0; frame < static_cast<int>(25 / test::kStep); ++frame) {
        Frames(1);
        for (const auto& g : gym) worked[g] = worked[g] || Piece(g).InProgress;
    }
    for (const auto& g : gym) EXPECT_TRUE(worked[g]) << g << ": a tutorial member works there";
    ASSERT_EQ(step(), 15);
    Tap(next);
    Tap(next);
    Seconds(1.5);
    EXPECT_EQ(step(), 19);
    EXPECT_TRUE(tutor->TutorComplete);
    const auto& team = game::ScheduleDayController::Instance->AllAvailableHuman;
    // Compares the very Human objects, so the tutorial's people themselves must have joined the
    // team.
    for (const char* who : {"TutorPeople/Tutor1", "TutorPeople/Tutor2", "TutorPeople/Tutor3"})
        EXPECT_THAT(team, ::testing::Contains(host->scene.Find(who)->GetComponent<Human>())) << who;
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

// After the tutorial (its rooms, light and members, and what it leaves in the wallet), a player who buys a
// room as soon as it can and otherwise the cheapest thing, through the windows.
TEST_F(StudioScene, APlayerKeepsBuyingThroughTheFirstTenMinutesAndOpensTheKitchen) {
    prefs.SetInt("TutorComplete", 1);
    prefs.SetInt("Purchased_casting", 1);
    prefs.SetInt("Purchased_111_spotlight", 1);
    prefs.SetInt("CountHumanPassedCasting", 3);
    Load();
    Seconds(1);  // past the room window's first sorting
    auto* wallet = game::GameController::Instance.get();
    // Set after loading, to override the loaded wallet. With a room at 600 and a light at 250, for
    // example, 150 is left. The light's first price comes from its row because Price() serves
    // below as the cost of the next purchase, and this light is already bought.
    wallet->CurrentCountMoney = 1000 - (*RoomAt("Casting").SelfConfig)[0]->Price - (*Piece("Casting/Equipment/Spotlight").SelfRoomEquipmentConfig->AllPrice)[0];
    auto* windows = game::WindowsController::Instance.get();
    const auto rooms = host->scene.FindComponents<game::Room>();
    const auto pieces = host->scene.FindComponents<Equipment>();

    // What the player will buy next. A null piece means the room itself, while `room` is set in
    // both cases because its window has to be opened.
    struct Offer {
        double price = 0;
        game::Room* room = nullptr;
        Equipment* piece = nullptr;  // none: the room itself
    };
    std::vector<double> times;
    const double start = host->time.time;
    // Ten minutes of game time. A pass without a purchase takes 1 s and one with a purchase 2 s,
    // so the player buys at most once in two seconds.
    while (host->time.time - start < 600) {
        Seconds(1);
        std::optional<Offer> pick;
        for (game::Room* r : rooms)
            if (!r->Purchased && (*r->SelfConfig)[0]->Price <= wallet->CurrentCountMoney &&
                (!pick || (*r->SelfConfig)[0]->Price < pick->price))
                pick = Offer{(*r->SelfConfig)[0]->Price, r, nullptr};
        // Equipment is considered only when no room is affordable. With 500 in the wallet, a room
        // at 450 wins over a piece at 50. Pieces without an entry in the window, or in a room not
        // yet bought, are passed over; bought ones stay on offer for their next level.
        if (!pick)
            for (Equipment* e : pieces)
                if (e->SelfEquipmentContainerUI && e->SelfRoomController->Purchased && e->Price() <= wallet->CurrentCountMoney &&
                    (!pick || e->Price() < pick->price))
                    pick = Offer{e->Price(), e->SelfRoomController, e};
        if (!pick) continue;
        // Taken before the purchase, to tell a first purchase from an upgrade afterwards.
        const int levelBefore = pick->piece ? pick->piece->CurrentLevel : 0;
        const bool boughtBefore = pick->piece ? pick->piece->Purchased : false;
        // Opens the buying window for a room not yet owned and the equipment window for one that
        // is, which is why the two branches below use different windows.
        pick->room->InitRoomWindow();
        Seconds(0.4);
        if (!pick->piece) {
            windows->BuyRoomWindow->BuyRoom();
        } else {
            // The click buys whatever entry is selected, so the selection must come first. Closing
            // the window leaves the next pass a clear start.
            windows->RoomWindow->SelectEquipmentContainer(pick->piece->SelfEquipmentContainerUI);
            windows->RoomWindow->EquipmentClick();
            windows->RoomWindow->CloseWindow();
        }
        Seconds(0.6);
        if (!pick->piece)
            ASSERT_TRUE(pick->room->Purchased);
        else
            ASSERT_TRUE(!boughtBefore ? pick->piece->Purchased : pick->piece->CurrentLevel == levelBefore + 1)
                << pick->piece->gameObject()->Name();
        times.push_back(host->time.time - start);
    }
    // Also guards the read of the first element below.
    ASSERT_FALSE(times.empty());
    EXPECT_LE(times.front(), 120) << "the first purchase";
    // The end of play is added as a last entry, so a dry spell at the end counts too: purchases at
    // 90 and 250 followed by nothing leave a gap of 350 and fail.
    times.push_back(600);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_LE(times[i] - times[i - 1], 300) << "a gap after " << times[i - 1];
    EXPECT_TRUE(RoomAt("Kitchen").Purchased);
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
}

} // namespace

namespace {

// Long drags the whole way across the screen, eight in each of eight directions: the view's centre stays
// over the building or a few metres past its walls, and a double tap on empty ground glides back home.
TEST_F(StudioScene, LongDragsKeepTheBuildingInViewAndADoubleTapGoesHome) {
    prefs.SetInt("TutorComplete", 1);
    Load();
    auto* touch = host->scene.FindComponent<engine::TouchCamera>();
    ASSERT_NE(touch, nullptr);
    const glm::vec3 home = touch->Position();
    const glm::vec2 middle(540.f, 900.f);
    // Moves the finger in ten equal parts, one per frame, as a real drag would arrive. From (190,
    // 900) to (890, 900) that is 70 pixels a frame.
    auto drag = [&](glm::vec2 from, glm::vec2 to) {
        host->input.QueueFingerDown(0, from);
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            host->input.QueueFingerMove(0, glm::mix(from, to, i / 10.f));
            Frames(1);
        }
        host->input.QueueFingerUp(0);
        Frames(2);
    };
    // Directions are 45 degrees apart, and the view is not reset between them: each set of drags
    // starts where the last one left the camera.
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        const float angle = glm::radians(45.f * static_cast<float>(d));
        const glm::vec2 way(std::cos(angle), std::sin(angle));
        for (int i = 0; i < 8; ++i) {
            const glm::vec2 from = middle - way * 350.f, to = middle + way * 350.f;
            // Both ends must be free of interface elements, or the finger could land on a control
            // and not drag the view.
            ASSERT_EQ(host->ui.RaycastAt(from), nullptr);
            ASSERT_EQ(host->ui.RaycastAt(to), nullptr);
            drag(from, to);
        }
        const auto centre = game::DumpState(host->scene)["camera"]["ground_centre"];
        ASSERT_TRUE(centre.is_array());
        const float x = centre[0], z = centre[1];
        // The walls run from x -11 to 3 and z -11 to 11.
        EXPECT_GE(x, -11.f - 5.f);
        // With the 5 m margin, the centre may lie between x = -16 and 8 and between z = -16 and
        // 16.
        EXPECT_LE(x, 3.f + 5.f);
        EXPECT_GE(z, -11.f - 5.f);
        EXPECT_LE(z, 11.f + 5.f);
        // A camera that ignored the drags would also stay within those bounds, so it must have
        // moved.
        EXPECT_NE(touch->Position(), home);
    }
    // Two quick taps where no room and no control is.
    const engine::Camera* camera = engine::Camera::Main(host->scene);
    // Searched after the drags, because what lies under a screen point depends on where the camera
    // has ended up. The grid goes in steps of 100 pixels and stops at the first point that hits
    // neither an interface element nor an active tap target.
    std::optional<glm::vec2> empty;
    for (float y = 300.f; y < 1700.f && !empty; y += 100.f)
        for (float x = 100.f; x < 1000.f && !empty; x += 100.f) {
            const engine::Ray ray = camera->ScreenPointToRay({x, y});
            bool hit = host->ui.RaycastAt({x, y}) != nullptr;
            for (const auto* target : host->scene.FindComponents<engine::TapTarget>())
                hit = hit || (target->IsActiveAndEnabled() && target->Hit(ray));
            if (!hit) empty = glm::vec2(x, y);
        }
    ASSERT_TRUE(empty);
    const glm::vec2 at = *empty;
    // TapAt is not used here because its half-second wait would part the taps. This way the second
    // press follows the first by 8 frames, about 0.13 s.
    auto tap = [&] {
        host->input.QueueFingerDown(0, at);
        Frames(1);
        host->input.QueueFingerUp(0);
        Frames(1);
    };
    tap();
    Frames(6);
    tap();
    Seconds(0.5);
    EXPECT_NEAR(glm::distance(touch->Position(), home), 0.f, 1e-3f);
}

// The podium leads the casting room's list by what it is, not by its sort key or its id.
TEST_F(StudioScene, TheCastingRoomOpensOnItsPodiumWhateverItsSortKey) {
    prefs.SetInt("TutorComplete", 1);
    // Load is not used: it would play 1.5 s, and the row has to be changed well before the list is
    // sorted.
    LoadScene(StudioJson());
    Seconds(0.5);  // the equipment has found its rows; the sort comes at 2 s
    auto* podiumRow = const_cast<game::RoomEquipmentConfig*>(Piece("Casting/Equipment/Podium").SelfRoomEquipmentConfig);
    const auto* lightRow = Piece("Casting/Equipment/Spotlight").SelfRoomEquipmentConfig;
    ASSERT_TRUE(podiumRow && lightRow);
    // Puts the podium's key 10 above the light's, say 13 against 3, so that a list ordered by key
    // alone, lowest first, would not open on the podium.
    podiumRow->ScalesForSort = lightRow->ScalesForSort + 10;
    Seconds(2.0);  // the list is sorted
    // Set directly, without paying, so that the next call opens the equipment window and not the
    // buying one.
    RoomAt("Casting").Purchased = true;
    RoomAt("Casting").InitRoomWindow();
    Seconds(0.5);
    // Nothing was tapped, so this is the entry the window chose by itself on opening.
    const auto* selected = game::WindowRoom::Instance->ActivedEquipmentContainers;
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->SelfEquipment, &Piece("Casting/Equipment/Podium"));
}

} // namespace
