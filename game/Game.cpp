#include "game/Game.h"

#include <glm/gtx/euler_angles.hpp>

#include "engine/core/Host.h"
#include "engine/scene/HostComponents.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Labels.h"
#include "game/config/RoomsController.h"
#include "game/economy/GameController.h"
#include "game/economy/CheatPanel.h"
#include "game/economy/TopPanelController.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/LanguageOption.h"
#include "game/localization/TranslateMe.h"
#include "game/rooms/Room.h"
#include "game/schedule/ConcertController.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/rooms/RoomController.h"
#include "game/people/Human.h"
#include "game/people/HumanEmoji.h"
#include "game/people/HumanSkin.h"
#include "game/people/InterviewEntity.h"
#include "game/people/LocationController.h"
#include "game/people/LogicObjectInHand.h"
#include "game/people/NewbiesController.h"
#include "game/people/Producer.h"
#include "game/people/WaitingLineRequests.h"
#include "game/people/DoorController.h"
#include "game/people/HumanController.h"
#include "game/people/HumanSpawner.h"
#include "game/people/PodiumEntity.h"
#include "game/people/WaitingLine.h"
#include "game/people/WaitingLinePlace.h"
#include "game/rooms/Equipment.h"
#include "game/ads/InterstitialRequests.h"
#include "engine/services/HouseAdPanel.h"
#include "game/ads/AdButtonHandler.h"
#include "game/ads/Ads.h"
#include "game/ads/AdsController.h"
#include "game/ads/AttributionHandler.h"
#include "game/ads/Booster.h"
#include "game/ads/BoosterController.h"
#include "game/ads/InterstitialUpdate.h"
#include "game/ads/SocialSdkController.h"
#include "game/ads/WindowBoosterAds.h"
#include "game/ads/ZanthelManager.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/CircleIndicator.h"
#include "game/ui/IndicatorsController.h"
#include "game/ui/ScaleAnim.h"
#include "game/ui/SettingsWindow.h"
#include "game/ui/SoundController.h"
#include "game/camera/CameraController.h"
#include "engine/camera/Camera.h"
#include "game/ui/RoomWindowRequests.h"
#include "game/ads/AppEventRequests.h"
#include "game/tutorial/TutorController.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/RoomTriger.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"
#include "engine/ui/RectTransform.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& registry) {
    // The game's scenes hold host components too (agents, floors, animators): one registry for both.
    engine::RegisterHostComponents(registry);
    registry.Register<GameController>("GameController");
    registry.Register<TopPanelController>("TopPanelController");
    registry.Register<CheatPanel>("CheatPanel");
    registry.Register<LocalizationController>("LocalizationController");
    registry.Register<TranslateMe>("TranslateMe");
    registry.Register<LanguageOption>("LanguageOption");
    registry.Register<SettingsWindow>("SettingsWindow");
    registry.Register<RoomsController>("RoomsController");
    registry.Register<Room>("Room");
    registry.Register<RoomController>("RoomController");
    registry.Register<Equipment>("Equipment");
    registry.Register<EquipmentController>("EquipmentController");
    registry.Register<WindowsController>("WindowsController");
    registry.Register<WindowRoom>("WindowRoom");
    registry.Register<WindowBuyRoom>("WindowBuyRoom");
    registry.Register<EquipmentContainerUI>("EquipmentContainerUI");
    registry.Register<RoomTriger>("RoomTriger");
    registry.Register<ConcertController>("ConcertController");
    registry.Register<ScheduleDayController>("ScheduleDayController");
    registry.Register<NewbiesController>("NewbiesController");
    registry.Register<LocationController>("LocationController");
    registry.Register<Human>("Human");
    registry.Register<HumanEmoji>("HumanEmoji");
    registry.Register<HumanSkin>("HumanSkin");
    registry.Register<LogicObjectInHand>("LogicObjectInHand");
    registry.Register<InterviewEntity>("InterviewEntity");
    registry.Register<Producer>("Producer");
    registry.Register<HumanSpawner>("HumanSpawner");
    registry.Register<HumanController>("HumanController");
    registry.Register<WaitingLine>("WaitingLine");
    registry.Register<WaitingLinePlace>("WaitingLinePlace");
    registry.Register<DoorController>("DoorController");
    registry.Register<PodiumEntity>("PodiumEntity");
    registry.Register<SoundController>("SoundController");
    registry.Register<IndicatorsController>("IndicatorsController");
    registry.Register<CircleIndicator>("CircleIndicator");
    registry.Register<ScaleAnim>("ScaleAnim");
    registry.Register<CameraController>("CameraController");
    registry.Register<Zanthel::Ads::Controller::AdsController>("AdsController");
    registry.Register<AdButtonHandler>("AdButtonHandler");
    registry.Register<InterstitialUpdate>("InterstitialUpdate");
    registry.Register<Booster>("Booster");
    registry.Register<BoosterController>("BoosterController");
    registry.Register<WindowBoosterAds>("WindowBoosterAds");
    registry.Register<AttributionHandler>("AttributionHandler");
    registry.Register<SocialSdkController>("SocialSdkController");
    registry.Register<engine::HouseAdPanel>("HouseAdPanel");
    registry.Register<TutorController>("TutorController");
}

namespace {

nlohmann::ordered_json DumpBoosters(const engine::Scene& scene) {
    auto boosters = nlohmann::ordered_json::array();
    for (const Booster* b : scene.FindComponents<Booster>())
        boosters.push_back({{"path", b->gameObject()->Path()},
                            {"state", BoosterStateName(b->CurrentState)},
                            {"count", b->CountAdShow},
                            {"time", b->CurrentTimeShow},
                            {"multiplier", b->MultiplierReward}});
    return boosters;
}

// What the advertising library holds: no key or unit id, only whether things are there.
nlohmann::ordered_json DumpAds(const engine::Scene& scene) {
    using Zanthel::Ads::Ads;
    auto& services = scene.GetHost().services;
    auto* mediation = dynamic_cast<Zanthel::Ads::Mediations::MediationAdapter*>(Ads::Mediation());
    auto ready = nlohmann::ordered_json::array();
    if (mediation)
        for (auto type : {Ads::AdType::Interstitial, Ads::AdType::RewardedVideo})
            if (Ads::Loaded(type)) ready.push_back(Zanthel::Ads::AdTypeName(type));
    nlohmann::ordered_json shown = nullptr;
    if (const auto ad = services.HouseAds().CurrentAd())
        shown = ad->format == engine::HouseAdFormat::Rewarded ? "RewardedVideo" : "Interstitial";
    nlohmann::ordered_json pacing = nullptr;
    if (const auto* pace = scene.FindComponent<InterstitialUpdate>()) pacing = pace->CurrentTimeWithoutAdsShow();
    return {{"registered", mediation != nullptr},
            {"network", services.network.IsReachable()},
            {"wired", mediation && mediation->IsWired()},
            {"ready", ready},
            {"showing", shown},
            {"stored_callbacks",
             {{"completed", mediation && mediation->HasStoredCompleted()},
              {"closed", mediation && mediation->HasStoredClosed()}}},
            {"pacing_seconds", pacing}};
}

} // namespace

nlohmann::ordered_json DumpState(const engine::Scene& scene) {
    nlohmann::ordered_json state;
    nlohmann::ordered_json wallet = nlohmann::ordered_json::object();
    if (auto* gc = scene.FindComponent<GameController>()) {
        wallet["money"] = gc->CurrentCountMoney;
        wallet["audience"] = gc->CurrentCountAudience;
    }
    state["wallet"] = wallet;
    // The stored value as it is, so a dump shows a language the game does not know as well.
    const engine::PreferenceStore& prefs = scene.GetHost().prefs;
    state["language"] = prefs.HasKey("CurrentLanguage") ? nlohmann::ordered_json(prefs.GetInt("CurrentLanguage"))
                                                        : nlohmann::ordered_json(nullptr);
    const auto* sound = scene.FindComponent<SoundController>();
    state["settings"] = {{"language", state["language"]},
                         {"sound", sound ? sound->SoundOn() : true},
                         {"music", sound ? sound->MusicOn() : true}};
    auto labels = nlohmann::ordered_json::array();
    for (const engine::LabelText& label : engine::ListLabels(scene))
        labels.push_back({{"path", label.path}, {"text", label.text}});
    state["labels"] = labels;
    auto rooms = nlohmann::ordered_json::array();
    for (const Room* room : scene.FindComponents<Room>()) {
        rooms.push_back({{"type", TypeRoomName(room->TypeThisRoom)},
                         {"purchased", room->Purchased},
                         {"level", room->CurrentLevel},
                         {"revenue_money", room->GetCurrentMoneyRevenueRoom()},
                         {"revenue_audience", room->GetCurrenAudienceRevenueRoom()}});
    }
    state["rooms"] = rooms;
    auto equipment = nlohmann::ordered_json::array();
    for (const Equipment* e : scene.FindComponents<Equipment>()) {
        nlohmann::ordered_json speaker = nullptr;
        if (e->CurrentSpeaker) speaker = e->CurrentSpeaker->gameObject()->InstanceId();
        equipment.push_back({{"id", e->Id},
                             {"instance_id", e->gameObject()->InstanceId()},
                             {"purchased", e->Purchased},
                             {"level", e->CurrentLevel},
                             {"busy", e->IsBusy},
                             {"speaker", speaker}});
    }
    state["equipment"] = equipment;
    auto windows = nlohmann::ordered_json::array();
    for (const Window* w : scene.FindComponents<Window>()) {
        nlohmann::ordered_json at = nullptr;
        if (w->_RT) at = {w->_RT->anchoredPosition.x, w->_RT->anchoredPosition.y};
        nlohmann::ordered_json entry = {{"path", w->gameObject()->Path()},
                                        {"anchored_position", at},
                                        {"active", w->gameObject()->ActiveInHierarchy()},
                                        {"shown", w->IsShown()}};
        if (const auto* room = dynamic_cast<const WindowRoom*>(w)) {
            const auto* selected = room->ActivedEquipmentContainers;
            entry["selected"] = selected && selected->SelfEquipment ? nlohmann::ordered_json(selected->SelfEquipment->Id)
                                                                    : nlohmann::ordered_json(nullptr);
        }
        windows.push_back(entry);
    }
    state["windows"] = windows;
    auto people = nlohmann::ordered_json::array();
    for (const Human* human : scene.FindComponents<Human>()) {
        const glm::vec3 at = human->gameObject()->Position();
        nlohmann::ordered_json equipment = nullptr;
        if (human->SelectedEquipmentPlace) equipment = human->SelectedEquipmentPlace->gameObject()->InstanceId();
        people.push_back({{"state", HumanMovementStateName(human->CurrentState)},
                          {"passed_casting", human->PassedCasting},
                          {"equipment", equipment},
                          {"position", {at.x, at.y, at.z}}});
    }
    state["people"] = people;
    const auto* spawner = scene.FindComponent<HumanSpawner>();
    state["team_size"] = spawner ? spawner->CountHumanPassedCasting : 0;
    const auto* registry = scene.FindComponent<HumanController>();
    state["candidates"] = registry ? registry->CountAllNewbies : 0;
    auto guests = nlohmann::ordered_json::array();
    int placesTaken = 0;
    if (const auto* line = scene.FindComponent<WaitingLine>()) {
        for (const Human* guest : line->GuestList) guests.push_back(guest->gameObject()->InstanceId());
        placesTaken = line->CountPlacesTaken();
    }
    state["waiting_line"] = {{"guests", guests}, {"places_taken", placesTaken}};
    nlohmann::ordered_json day = nlohmann::ordered_json::object();
    if (auto* schedule = scene.FindComponent<ScheduleDayController>()) {
        day["task"] = schedule->CurrentIdDayTask;
        day["time_in_period"] = schedule->GetCurrentTime();
        const std::string plan = schedule->PlanInUseName();
        day["plan"] = plan.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(plan);
        auto groups = nlohmann::ordered_json::array();
        const auto* tasks = schedule->PlanInUse();
        const int at = schedule->CurrentIdDayTask;
        if (tasks && at >= 1 && static_cast<std::size_t>(at) <= tasks->size())
            for (const GroupHuman& group : (*tasks)[static_cast<std::size_t>(at - 1)].AllGroupHuman) {
                auto members = nlohmann::ordered_json::array();
                for (const Human* member : group.AllHuman)
                    if (member) members.push_back(member->gameObject()->InstanceId());
                groups.push_back(members);
            }
        day["groups"] = groups;
    }
    if (auto* concert = scene.FindComponent<ConcertController>()) day["concert"] = concert->ProgressForReadyLabelText;
    state["day"] = day;
    nlohmann::ordered_json producer = nullptr;
    if (const auto* p = scene.FindComponent<Producer>()) {
        auto listeners = nlohmann::ordered_json::array();
        for (const Human* listener : p->AllListener) listeners.push_back(listener->gameObject()->InstanceId());
        producer = {{"listeners", listeners}, {"hearing", p->HearingRuns()}};
    }
    state["producer"] = producer;
    nlohmann::ordered_json camera = nullptr;
    if (const auto* main = engine::Camera::Main(scene)) {
        const glm::vec3 at = main->gameObject()->Position();
        // The scene file's order: yaw about up, then pitch, then roll.
        float yaw = 0, pitch = 0, roll = 0;
        glm::extractEulerAngleYXZ(glm::mat4_cast(main->gameObject()->Rotation()), yaw, pitch, roll);
        camera = {{"position", {at.x, at.y, at.z}},
                  {"rotation", {glm::degrees(pitch), glm::degrees(yaw), glm::degrees(roll)}},
                  {"zoom", main->orthographic ? main->orthographicSize : main->fieldOfView}};
    }
    state["camera"] = camera;
    state["boosters"] = DumpBoosters(scene);
    state["ads"] = DumpAds(scene);
    nlohmann::ordered_json tutorial = nullptr;
    if (const auto* tutor = scene.FindComponent<TutorController>())
        tutorial = {{"step", tutor->CurTutorStep}, {"complete", tutor->TutorComplete}, {"can_move", tutor->CanMovedNextStep}};
    state["tutorial"] = tutorial;
    return state;
}

void ResetStatics() {
    Zanthel::Ads::Ads::Reset();
    Zanthel::Ads::Controller::AdsController::ResetInstance();
    Zanthel::Manager::ZanthelManager::helper = nullptr;
    InterstitialUpdate::Instance = nullptr;
    BoosterController::Instance = nullptr;
    AttributionHandler::Reset();
    GameController::OnRefreshMoneyReceived.Clear();
    GameController::OnRefreshAudienceReceived.Clear();
    GameController::Instance = nullptr;
    LocalizationController::Instance = nullptr;
    RoomsController::Instance = nullptr;
    RoomController::Instance = nullptr;
    ConcertController::Instance = nullptr;
    ScheduleDayController::Instance = nullptr;
    EquipmentController::Instance = nullptr;
    InterstitialRequests::Current = nullptr;
    RoomWindowRequests::Current = nullptr;
    WindowsController::Instance = nullptr;
    WindowRoom::Instance = nullptr;
    AppEventRequests::Current = nullptr;
    TutorRequests::Current = nullptr;
    TutorController::Instance = nullptr;
    SoundRequests::Current = nullptr;
    IndicatorRequests::Current = nullptr;
    SoundController::Instance = nullptr;
    IndicatorsController::Instance = nullptr;
    NewbiesController::Instance = nullptr;
    LocationController::Instance = nullptr;
    WaitingLineRequests::Current = nullptr;
    HumanSpawner::Instance = nullptr;
    HumanController::Instance = nullptr;
    WaitingLine::Instance = nullptr;
}

} // namespace game
