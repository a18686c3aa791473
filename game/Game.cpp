/*
 * Connects the game's code with its scene data in two ways: it maps component names to C++ types,
 * and it turns a scene into one JSON document. RegisterComponents fills a registry that the caller
 * then hands to the scene loader, so it has to run before any scene is loaded. DumpState goes
 * through a fixed list of static functions and hands each the same scene and the same document to
 * add to. Neither function keeps anything between calls. A new component type needs a line in the
 * first, and a new section of the dump needs an entry in the list.
 */
#include "game/Game.h"

#include "engine/core/Host.h"
#include "engine/scene/HostComponents.h"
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
#include "game/ads/HouseAdTexts.h"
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

// Each call below ties a name used in scene data to the class that stands behind it. The string is
// written out separately from the type, so a class can be renamed in C++ without touching scenes,
// while a changed string leaves scenes that use the old one without a match. Callers make an empty
// registry, pass it here once and can then reuse it for many loads, as the registry holds types
// and no scene objects.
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
    // The spelling with one "g" is part of the scene data's vocabulary: changing this string means
    // changing the scenes that use it as well.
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
    // This class lives outside the game namespace, yet its scene name is the short one, so scenes
    // need not know about C++ namespaces.
    registry.Register<Zanthel::Ads::Controller::AdsController>("AdsController");
    // Declared in the global namespace; the unqualified name resolves from here only while game
    // has no class of the same name to hide it.
    registry.Register<AdButtonHandler>("AdButtonHandler");
    // The "ads" part of the dump looks this component up for its pacing time and writes null when
    // the scene has none.
    registry.Register<InterstitialUpdate>("InterstitialUpdate");
    registry.Register<Booster>("Booster");
    registry.Register<BoosterController>("BoosterController");
    registry.Register<WindowBoosterAds>("WindowBoosterAds");
    registry.Register<AttributionHandler>("AttributionHandler");
    registry.Register<SocialSdkController>("SocialSdkController");
    // An engine class, registered by its own line here in addition to the host components added at
    // the top.
    registry.Register<engine::HouseAdPanel>("HouseAdPanel");
    registry.Register<HouseAdTexts>("HouseAdTexts");
    registry.Register<TutorController>("TutorController");
}

namespace {

// The dump's parts, in the order of its keys.
constexpr engine::StateDumpPart kDumpParts[] = {
    &GameController::DumpState,          // "wallet"
    &LocalizationController::DumpState,  // "language"
    &SoundController::DumpState,         // "settings"
    &engine::DumpLabels,                 // "labels"
    &Room::DumpState,                    // "rooms"
    &Equipment::DumpState,               // "equipment"
    &Window::DumpState,                  // "windows"
    &Human::DumpState,                   // "people"
    &HumanSpawner::DumpState,            // "team_size"
    &HumanController::DumpState,         // "candidates"
    &WaitingLine::DumpState,             // "waiting_line"
    &ScheduleDayController::DumpState,   // "day"
    &ConcertController::DumpState,       // "day"/"concert", "concert"
    &Producer::DumpState,                // "producer"
    &engine::Camera::DumpState,          // "camera"
    &Booster::DumpState,                 // "boosters"
    &Zanthel::Ads::Controller::AdsController::DumpState,  // "ads"
    &TutorController::DumpState,         // "tutorial"
};

} // namespace

// Starts from a new document on each call and runs kDumpParts from front to back. An ordered_json
// keeps its keys in the order of first insertion, so the order of the array decides the order of
// the output: "wallet" leads because GameController comes first, and moving an entry changes the
// dumped text even when the values are equal.
nlohmann::ordered_json DumpState(const engine::Scene& scene) {
    engine::StateDump state;
    // A part receives the document as the earlier parts left it, which lets it extend their
    // sections: ConcertController has to follow ScheduleDayController because it adds "concert"
    // inside "day".
    for (const engine::StateDumpPart part : kDumpParts) part(scene, state);
    return state;
}

} // namespace game
