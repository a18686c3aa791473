/*
 * Fills the studio up to a limit set by the rooms bought. Start reads the saved team size,
 * recreates those members inside, then begins a routine that adds at most one candidate every 0.7
 * seconds while candidates and members together stay below the limit. Candidates are counted in
 * HumanController and members here. Both kinds of people are made by Create, which picks a random
 * point for a candidate and spreads members evenly over the inside points. Pausing or quitting
 * writes the team size back.
 */
#include "game/people/HumanSpawner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/people/Human.h"
#include "game/people/HumanController.h"
#include "game/rooms/RoomController.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/tutorial/TutorRequests.h"

namespace game {

namespace {
// Saves are found by this key; renaming it would bring an existing team back as 0 members.
constexpr const char* kTeamSizeKey = "CountHumanPassedCasting";
constexpr double kSpawnSeconds = 0.7;
constexpr int kLimitWithGym = 4;
constexpr int kLimitWithDanceRoom = 8;
constexpr int kLimitWithInterview = 12;
// Members coming back after a restart share out the inside points; the second and later on one point stand
// round it at this distance, a sixth of a turn apart.
constexpr float kSpreadRadius = 0.8f;
constexpr int kSpreadPlaces = 6;

// A room missing from the scene counts as not bought.
bool Bought(const Room* _room) { return _room && _room->Purchased; }
} // namespace

void HumanSpawner::DescribeFields(engine::Fields<HumanSpawner>& f) {
    f.Add("HumanTemplate", &HumanSpawner::HumanTemplate)
        .Add("DebugHumanTemplate", &HumanSpawner::DebugHumanTemplate)
        .Add("SpawnPonts", &HumanSpawner::SpawnPonts)
        .Add("SpawnPontsInside", &HumanSpawner::SpawnPontsInside);
}

void HumanSpawner::Awake() { Instance.Claim(this, scene()); }

void HumanSpawner::Start() {
    // Has to come first: both the loop below and the spawn routine's limit check use the loaded
    // count.
    LoadPrefs();
    // An unfinished tutorial brings its own three figures back, and they stand for three of the team.
    const int shownByTutorial = std::min(TutorRequests::MembersShownByTutorial(), CountHumanPassedCasting);
    // With 5 saved members of whom the tutorial shows 3, i takes the values 3 and 4, so two people
    // are made here while the count stays at 5.
    for (int i = shownByTutorial; i < CountHumanPassedCasting; ++i) SpawnNewbies();
    StartRoutine(SpawnLogicUpdate());
}

// The team never outgrows the largest studio: a bigger number in the save is no team this game made,
// and recreating it would take minutes.
void HumanSpawner::LoadPrefs() { CountHumanPassedCasting = prefs().ReadInt(kTeamSizeKey, 0, 0, kLimitWithInterview); }

void HumanSpawner::SavePrefs() {
    const int members = HumanController::Instance ? static_cast<int>(HumanController::Instance->AllNewbies.size()) : 0;
    // The registry's size is used only when the count is 0.
    prefs().SetInt(kTeamSizeKey, CountHumanPassedCasting > 0 ? CountHumanPassedCasting : members);
    prefs().Flush();
}

void HumanSpawner::OnApplicationPause(bool _paused) {
    // Saved on the way into a pause because a mobile system may end a paused application without a
    // quit call.
    if (_paused) SavePrefs();
}

void HumanSpawner::OnApplicationQuit() { SavePrefs(); }

// The rooms count as a ladder: gym, then dance room, then interview room. An interview room bought
// before the dance room still leaves the limit at 4, and without a gym it is 0, so no candidate
// arrives.
int HumanSpawner::CurrentLimit() {
    const RoomController* rooms = RoomController::Instance;
    if (!rooms || !Bought(rooms->Gym)) return 0;
    if (!Bought(rooms->Danceroom)) return kLimitWithGym;
    if (!Bought(rooms->Interview)) return kLimitWithDanceRoom;
    return kLimitWithInterview;
}

engine::Routine HumanSpawner::SpawnLogicUpdate() {
    for (;;) {
        co_await engine::WaitForSeconds(kSpawnSeconds);
        HumanController* people = HumanController::Instance;
        const int candidates = people ? people->CountAllNewbies : 0;
        const int limit = CurrentLimit();
        // The array starts at -1 in all three places, which no real count matches, so the first
        // pass always logs.
        if (const std::array<int, 3> now{candidates, CountHumanPassedCasting, limit}; now != lastLogged_) {
            lastLogged_ = now;
            Log("HumanSpawner: " + std::to_string(candidates) + " candidates and " + std::to_string(CountHumanPassedCasting) +
                " members; the studio has room for " + std::to_string(limit));
        }
        // With a limit of 8, 2 candidates and 5 members let one more in; 3 and 5 do not. Without a
        // HumanController there is nowhere to count candidates, so none are made.
        if (!people || candidates + CountHumanPassedCasting >= limit) continue;
        // Counted only once the person exists, so a broken template never fills the studio with nobody.
        if (SpawnHuman()) people->CountAllNewbies += 1;
    }
}

engine::GameObject* HumanSpawner::SpawnHuman() { return Create(SpawnPonts, "SpawnPonts"); }

void HumanSpawner::SpawnNewbies() {
    // The running number passed here (0, 1, 2 and so on) decides the member's point and its place
    // around it.
    engine::GameObject* body = Create(SpawnPontsInside, "SpawnPontsInside", restored_++);
    Human* member = body ? body->GetComponent<Human>() : nullptr;
    if (!member) return;
    // Before the person's first frame, so it loafs as a member and never queues.
    member->PassedCasting = true;
    // Loaf acts only in this state, so without it the member would stand where it was created.
    member->CurrentState = HumanMovementState::Loaf;
    if (HumanController::Instance) HumanController::Instance->AddNewbies(member);
    if (ScheduleDayController::Instance) ScheduleDayController::Instance->AllAvailableHuman.push_back(member);
}

engine::GameObject* HumanSpawner::Create(const std::vector<engine::GameObject*>& _points, const char* _listName,
                                         int _spread) {
    std::vector<engine::GameObject*> points;
    for (auto* p : _points)
        if (p) points.push_back(p);
    const bool known = scene().HasTemplate(HumanTemplate);
    if (points.empty() || !known) {
        const std::string problem = known ? std::string(_listName) + " has no spawn point"
                                          : "HumanTemplate \"" + HumanTemplate + "\" is no template of the scene";
        // The spawn routine comes back here every 0.7 seconds, so each distinct problem is logged
        // once and then stays silent.
        if (reported_.insert(problem).second)
            Log(gameObject()->Path() + ": HumanSpawner." + problem + "; nobody is created");
        return nullptr;
    }
    // The default of -1 means no spreading: any usable point, drawn anew for each person.
    if (_spread < 0) {
        auto* at = points[static_cast<std::size_t>(random().Range(0, static_cast<int>(points.size())))];
        return scene().Instantiate(HumanTemplate, at->Position());
    }
    // A restored team fills every point in a random order before any point takes a second member.
    if (insideOrder_.size() != points.size()) {
        insideOrder_.resize(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) insideOrder_[i] = i;
        // A shuffle from the back: each step swaps the last open place with one drawn from 0 to i
        // - 1, itself included, so every order is equally likely.
        for (std::size_t i = points.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(random().Range(0, static_cast<int>(i)));
            std::swap(insideOrder_[i - 1], insideOrder_[j]);
        }
    }
    const auto n = static_cast<int>(points.size());
    glm::vec3 at = points[insideOrder_[static_cast<std::size_t>(_spread % n)]]->Position();
    // With 4 points, number 1 stands on the second point of the order. Number 5 shares it in round
    // 1 at angle 0, 0.8 along z, and number 9 in round 2, a sixth of a turn further. Round 7 would
    // reuse the angle of round 1.
    if (const int round = _spread / n; round > 0) {
        const float angle = 6.2831853f * static_cast<float>((round - 1) % kSpreadPlaces) / kSpreadPlaces;
        at += glm::vec3(std::sin(angle), 0.f, std::cos(angle)) * kSpreadRadius;
    }
    return scene().Instantiate(HumanTemplate, at);
}

void HumanSpawner::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    const auto* spawner = scene.FindComponent<HumanSpawner>();
    dump["team_size"] = spawner ? spawner->CountHumanPassedCasting : 0;
}

namespace {
// Null entries do not count, just as Create drops them before it draws.
bool AnyPoint(const std::vector<engine::GameObject*>& _points) {
    for (const auto* p : _points)
        if (p) return true;
    return false;
}
} // namespace

// Reports the same gaps that make Create return null, so they show up when the fields are checked
// and not only in the log of a running game.
void HumanSpawner::CheckFields(const HumanSpawner& self, engine::FieldCheck& check) {
    if (!check.Whole()) return;
    if (!check.scene().HasTemplate(self.HumanTemplate))
        check.Fault("HumanTemplate", "\"" + self.HumanTemplate + "\" is no template of the scene");
    if (!AnyPoint(self.SpawnPonts)) check.Fault("SpawnPonts", "empty; no candidate can arrive");
    if (!AnyPoint(self.SpawnPontsInside)) check.Fault("SpawnPontsInside", "empty; the team cannot come back after a restart");
}

} // namespace game
