/*
 * Runs the first-time tutorial as a chain of numbered lessons, each a coroutine. InitTutor starts
 * a single runner, TutorLogicUpdateVer2, which looks up the lesson for CurTutorStep, starts it and
 * waits for its end before looking again. A lesson therefore has to leave CurTutorStep changed
 * when it ends, either by the player's continue (ContinueFrom, then NextTutorStep) or by itself
 * (MoveOn), or it would run again. The lessons hand the tap focus, the pointing hand and the
 * background lock on to one another, so their order matters. CloseTutorial and HandOver give the
 * camera, the screen and the members back to the game.
 */
#include "game/tutorial/TutorController.h"

#include <algorithm>

#include "engine/camera/TouchCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AppEventRequests.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanSpawner.h"
#include "game/people/Producer.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/ui/EquipmentContainerUI.h"
#include "game/ui/RoomTriger.h"
#include "game/ui/WindowRoom.h"

namespace game {

namespace {

constexpr const char* kCompleteKey = "TutorComplete";
constexpr const char* kStepEvent = "TutorStep";
constexpr const char* kDialogKeyPrefix = "#tutor_step_V2_";
constexpr double kPollSeconds = 0.1;
constexpr int kTutorMembers = 3;
constexpr double kWelcomeMoney = 1000.0;
constexpr glm::vec3 kWelcomeView{-8.f, 33.f, 7.f};
constexpr glm::vec3 kLookAroundView{-4.f, 33.f, 0.f};
constexpr float kLookAroundZoom = 12.f;
constexpr float kDimAlpha = 200.f / 255.f;
// The resting step after the last lesson, for which StepAt has no routine. A lesson added in the
// middle raises this and shifts the step numbers written into the later lessons' ContinueFrom,
// MoveOn and LogStep calls.
constexpr int kLastStep = 19;

void Show(engine::GameObject* _object, bool _shown) {
    if (_object) _object->SetActive(_shown);
}

// The screen point of a rectangle's pivot, which a new parent must keep where it was.
glm::vec2 PivotOnScreen(const engine::RectTransform& _rt) {
    const engine::UiRect r = _rt.ScreenRect();
    // The pivot is a fraction of the rectangle's size: with min (100, 40), size (60, 80) and pivot
    // (0.5, 1) the point is (130, 120).
    return r.min + _rt.pivot * r.Size();
}

} // namespace

void TutorController::DescribeFields(engine::Fields<TutorController>& f) {
    f.Add("TutorComplete", &TutorController::TutorComplete)
        .Add("LockCameraRay", &TutorController::LockCameraRay);
    AddLabel(f, "TutorMainLabel", &TutorController::TutorMainLabel);
    f.Add("MainTutorPanel", &TutorController::MainTutorPanel)
        .Add("ManTutorObject", &TutorController::ManTutorObject)
        .Add("DialogBubble", &TutorController::DialogBubble)
        .Add("WhatNeedHide", &TutorController::WhatNeedHide)
        .Add("CloseButtonBuyRoom", &TutorController::CloseButtonBuyRoom)
        .Add("LockBacground", &TutorController::LockBacground)
        .Add("Hand", &TutorController::Hand)
        .Add("BuyCastingButton", &TutorController::BuyCastingButton)
        .Add("BuyCastingRoom", &TutorController::BuyCastingRoom)
        .Add("Producer", &TutorController::Producer)
        .Add("CastingRevenueLabel", &TutorController::CastingRevenueLabel)
        .Add("CastingAudienceLabel", &TutorController::CastingAudienceLabel)
        .Add("CastingRoomTriger", &TutorController::CastingRoomTriger)
        .Add("LightEquipment", &TutorController::LightEquipment)
        .Add("EquipmentUpgradeButtonInRoom", &TutorController::EquipmentUpgradeButtonInRoom)
        .Add("StartDialogBubble", &TutorController::StartDialogBubble)
        .Add("UpDialogBubble", &TutorController::UpDialogBubble)
        .Add("ProducerEquipment", &TutorController::ProducerEquipment)
        .Add("TutorHuman", &TutorController::TutorHuman)
        .Add("GymEquipment", &TutorController::GymEquipment)
        .Add("TutorHandOnCasting", &TutorController::TutorHandOnCasting)
        .Add("ForHandTutorUpPanel", &TutorController::ForHandTutorUpPanel)
        .Add("TutorPanelBackground", &TutorController::TutorPanelBackground)
        .Method("NextTutorStep", &TutorController::NextTutorStep);
}

void TutorController::Awake() {
    // Registered before anyone's first frame: the spawner asks, on its own, how many of the saved team
    // the tutorial's figures stand for.
    requests_.self = this;
    TutorRequests::Current.Claim(&requests_, scene());
    // Read this early because TutorMembers answers from TutorComplete: 0 for a finished tutorial,
    // the number of figures otherwise.
    LoadPrefs();
}

void TutorController::Start() {
    Instance.Claim(this, scene());
    requests_.self = this;
    TutorRequests::Current.Claim(&requests_, scene());
    // A change of language writes the current dialog again; before the first dialog there is
    // nothing to redo.
    language_.Follow([this] {
        if (shownDialog_ > 0) ShowDialog(shownDialog_);
    });
    LoadPrefs();
    // A finished tutorial only puts the scene into its playing state. No runner is started, so no
    // lesson can touch the camera or the taps.
    if (TutorComplete) {
        Show(MainTutorPanel, false);
        SetLockBacground(false);
        Show(LockCameraRay, false);
        ShowHand(false);
        ShowWhatNeedHide(true);
        return;
    }
    ReportMissingTargets();
    InitTutor();
}

void TutorController::OnApplicationPause(bool _paused) {
    if (_paused) SavePrefs();
}

void TutorController::OnApplicationQuit() { SavePrefs(); }

// Only completion is stored, not the step, so a tutorial left halfway starts again from its first
// lesson at the next launch.
void TutorController::SavePrefs() {
    prefs().SetInt(kCompleteKey, TutorComplete ? 1 : 0);
    prefs().Flush();
}

void TutorController::LoadPrefs() { TutorComplete = prefs().ReadBool(kCompleteKey, false); }

void TutorController::InitTutor() {
    ShowWhatNeedHide(false);
    if (engine::TouchCamera* camera = Camera()) {
        // Position and zoom limit are taken before any lesson changes them; CloseTutorial puts
        // both back.
        StartCamPos = camera->Position();
        designerZoomMax_ = camera->zoomMax;
        camera->SetLocked(true);
    }
    ShowHand(false);
    HoldTapsTo({});
    // NextTutorStep refuses to advance while this is false, so it has to be raised before the call
    // below that enters the first lesson.
    CanMovedNextStep = true;
    StartRoutine(TutorLogicUpdateVer2());
    NextTutorStep();
}

void TutorController::NextTutorStep() {
    // One continue a step: the next one is taken once the new step has been set up.
    if (CanMovedNextStep && CurTutorStep < kLastStep) {
        CurTutorStep += 1;
        CanMovedNextStep = false;
    }
    // Sent even when the step didn't change: a continue that comes too early reports the current
    // step once more.
    LogStep(CurTutorStep);
}

TutorController::StepRoutine TutorController::StepAt(int _step) {
    static constexpr StepRoutine kSteps[] = {
        &TutorController::Welcome,          // 1, continue
        &TutorController::LookAround,       // 2, continue
        &TutorController::PointAtCasting,   // 3
        &TutorController::BuyCasting,       // 4, the casting room bought
        &TutorController::CastingBought,    // 5, 3 seconds
        &TutorController::OpenCasting,      // 6, the window opened, then continue
        &TutorController::RoomAudience,     // 7, continue
        &TutorController::TopPanel,         // 8, continue
        &TutorController::TopPanelMoney,    // 9, continue
        &TutorController::TopPanelAudience, // 10, continue
        &TutorController::SelectLight,      // 11, the light selected
        &TutorController::BuyLight,         // 12, the light bought
        &TutorController::MeetTheTeam,      // 13, continue
        &TutorController::ProducerAndGym,   // 14, about 15 seconds
        &TutorController::TeamAtWork,       // 15, continue
        &TutorController::Farewell,         // 16, continue
        &TutorController::CloseTutorial,    // 17, 1 second
        &TutorController::HandOver,         // 18
    };
    static_assert(std::size(kSteps) == kLastStep - 1);
    // Step 1 is kSteps[0] and step 18 is kSteps[17]. Step 0 and kLastStep give nullptr, on which
    // the runner just keeps polling.
    return _step >= 1 && _step < kLastStep ? kSteps[_step - 1] : nullptr;
}

engine::Routine TutorController::TutorLogicUpdateVer2() {
    for (;;) {
        co_await engine::WaitForSeconds(kPollSeconds);
        const StepRoutine step = StepAt(CurTutorStep);
        if (!step) continue;
        // The lesson runs as a routine of its own, and the runner waits until it is over, so two
        // lessons never overlap. The wait is skipped for a lesson that has already ended, as one
        // without waits may have.
        const engine::RoutineId running = StartRoutine((this->*step)());
        if (IsRoutineRunning(running)) co_await engine::WaitUntil([this, running] { return !IsRoutineRunning(running); });
    }
}

// Opens the step to the player's continue and returns the wait for it. The flag goes up at the
// call, not at the co_await, so call it once the lesson is set up. NextTutorStep lowers the flag
// again, so a double tap moves on by one step only.
engine::detail::WaitAwaitable TutorController::ContinueFrom(int _step) {
    CanMovedNextStep = true;
    return engine::WaitUntil([this, _step] { return CurTutorStep != _step; });
}

// For lessons that end by themselves. Lowering the flag keeps a continue from skipping the next
// lesson before it calls ContinueFrom. No event is sent here; a lesson that wants its step
// reported calls LogStep itself.
void TutorController::MoveOn(int _step) {
    CurTutorStep = _step;
    CanMovedNextStep = false;
}

void TutorController::HoldTapsTo(std::vector<const engine::GameObject*> _also) {
    // The tutorial's own controls (continue) always take taps.
    _also.push_back(MainTutorPanel);
    host().ui.SetTapFocus(std::move(_also));
}

engine::Routine TutorController::Welcome() {
    // The three members count as the team; a team, or money, saved by an earlier unfinished run is kept
    // (the spawner recreated only the members beyond these three), and the welcome money only tops up
    // what the lessons' purchases need.
    if (HumanSpawner::Instance)
        HumanSpawner::Instance->CountHumanPassedCasting =
            std::max(HumanSpawner::Instance->CountHumanPassedCasting, kTutorMembers);
    // Straight into the field: the top panel learns of it with the next change.
    if (GameController::Instance)
        GameController::Instance->CurrentCountMoney = std::max(GameController::Instance->CurrentCountMoney, kWelcomeMoney);
    // Stays hidden until the end of BuyLight, since the lessons on selecting and buying the light
    // need the room window.
    Show(CloseButtonBuyRoom, false);
    ShowDialog(1);
    if (auto* camera = Camera()) camera->GlideTo(kWelcomeView);
    co_await ContinueFrom(1);
}

engine::Routine TutorController::LookAround() {
    ShowDialog(2);
    if (auto* camera = Camera()) {
        camera->GlideTo(kLookAroundView);
        camera->SetMaxZoom(kLookAroundZoom);
        camera->ZoomTo(kLookAroundZoom);
    }
    co_await ContinueFrom(2);
}

// Only prepares the screen for the purchase: the dialog figure and the background lock go away,
// the casting hand appears. It has no wait and passes straight to step 4.
engine::Routine TutorController::PointAtCasting() {
    Show(TutorHandOnCasting, true);
    Show(ManTutorObject, false);
    SetLockBacground(false);
    MoveOn(4);
    co_return;
}

engine::Routine TutorController::BuyCasting() {
    ShowHand(true);
    PointHandAt(BuyCastingButton, 0.f);
    // The casting room and its buy button, nothing else: another room bought now would leave too
    // little for the casting room.
    HoldTapsTo({CastingTapTarget(), BuyCastingButton ? BuyCastingButton->gameObject() : nullptr});
    // A room already bought in an earlier run passes at once.
    if (!CastingRoomBought()) co_await engine::WaitUntil([this] { return CastingRoomBought(); });
    HoldTapsTo({});
    SetLockBacground(true);
    Show(TutorHandOnCasting, false);
    MoveOn(5);
}

// Taps continue nothing here, since the flag is down after MoveOn(5); the dialog simply stays for
// three seconds before the casting room is pointed at again.
engine::Routine TutorController::CastingBought() {
    ShowDialog(3);
    co_await engine::WaitForSeconds(3.0);
    Show(TutorHandOnCasting, true);
    Show(ManTutorObject, false);
    SetLockBacground(false);
    MoveOn(6);
}

engine::Routine TutorController::OpenCasting() {
    // The lesson is about the open window: continuing before it opens would leave it to later lessons.
    HoldTapsTo({CastingTapTarget()});
    if (!CastingWindowOpened()) co_await engine::WaitUntil([this] { return CastingWindowOpened(); });
    HoldTapsTo({});
    Show(TutorHandOnCasting, false);
    SetLockBacground(true);
    // The label sits in the window just opened, so the hand is placed on it at once rather than
    // gliding there.
    PointHandAt(CastingRevenueLabel, 0.f);
    LogStep(6);
    ShowDialog(4);
    co_await ContinueFrom(6);
}

engine::Routine TutorController::RoomAudience() {
    PointHandAt(CastingAudienceLabel, 0.5f);
    ShowDialog(5);
    // Still held open at this step; asked all the same, as the closing rule is the window's.
    if (WindowRoom::Instance) WindowRoom::Instance->CloseWindow();
    co_await ContinueFrom(7);
}

engine::Routine TutorController::TopPanel() {
    Log("TutorController: the top panel shows what the studio has earned");
    ShowDialog(6);
    ShowHand(true);
    PointHandAt(ForHandTutorUpPanel, 0.5f);
    TweenPanelBackground(kDimAlpha, false, 1.f);
    // Continue is taken while the screen darkens; the next lesson waits for the darkening all the same.
    auto continued = ContinueFrom(8);
    // With a tap after 0.3 seconds CurTutorStep is 9 already, yet the lesson ends only at 1.0.
    // With a tap after 4 seconds the second wait holds until then.
    co_await engine::WaitForSeconds(1.0);
    co_await std::move(continued);
}

engine::Routine TutorController::TopPanelMoney() {
    ShowDialog(7);
    co_await ContinueFrom(9);
}

engine::Routine TutorController::TopPanelAudience() {
    ShowDialog(8);
    TweenPanelBackground(0.f, true, 1.f);
    ShowHand(false);
    co_await ContinueFrom(10);
}

engine::Routine TutorController::SelectLight() {
    ShowHand(true);
    // Locks the whole list first; only the light's entry is unlocked below, so the order of the
    // two matters.
    LockAllEntries(true);
    SetLockBacground(false);
    TweenBubble(UpDialogBubble);
    EquipmentContainerUI* entry = LightEquipment ? LightEquipment->SelfEquipmentContainerUI : nullptr;
    HoldTapsTo({entry ? entry->gameObject() : nullptr});
    if (entry) {
        entry->LockSelectedTutor = false;
        if (Hand) {
            SetHandParent(entry->gameObject());
            const engine::RectTransform* background =
                entry->Bacground ? entry->Bacground->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
            // The background's position counts only when it is a separate object within the entry.
            // If it is the entry's own rectangle, its position is relative to the entry's parent
            // and would be wrong for a hand parented to the entry, so zero is used.
            const glm::vec2 to =
                background && background->gameObject() != entry->gameObject() ? background->anchoredPosition : glm::vec2(0.f);
            // An earlier glide still running on the same value would pull the hand against the new
            // one.
            host().tweens.Kill(&Hand->anchoredPosition);
            // Out of the entry once it points there, over the window rather than inside the list,
            // whose row layout would take the hand in as one more entry.
            host().tweens.AnchorPos(&Hand->anchoredPosition, to, 0.5f)
                .SetLink(Hand->gameObject())
                .OnComplete([this] { TakeHandOut(); });
        }
    } else if (LightEquipment) {
        Log("TutorController: " + LightEquipment->gameObject()->Path() +
            " has no entry in the room window; the selection lesson passes by itself");
    }
    // Without the light or its entry this holds at once, so the tutorial can't get stuck here.
    if (!LightEquipmentSelected()) co_await engine::WaitUntil([this] { return LightEquipmentSelected(); });
    MoveOn(12);
}

engine::Routine TutorController::BuyLight() {
    // The player buys it now; a piece bought in an earlier run stays bought, since unbuying it would take
    // its saved purchase and let it be paid for and earn a second time.
    PointHandAt(EquipmentUpgradeButtonInRoom, 0.1f);
    HoldTapsTo({EquipmentUpgradeButtonInRoom ? EquipmentUpgradeButtonInRoom->gameObject() : nullptr});
    // Longer than the 0.1 second glide, so the hand has arrived before TakeHandOut changes its
    // parent. A glide still running would go on towards zero in the new parent's coordinates.
    co_await engine::WaitForSeconds(0.15);
    TakeHandOut();
    if (!SelectedEquipmentBought()) co_await engine::WaitUntil([this] { return SelectedEquipmentBought(); });
    HoldTapsTo({});
    ShowHand(false);
    PointHandAt(CastingAudienceLabel, 0.1f);
    co_await engine::WaitForSeconds(0.15);
    TakeHandOut();
    Show(CloseButtonBuyRoom, true);
    SetLockBacground(true);
    LogStep(12);
    TweenBubble(StartDialogBubble);
    MoveOn(13);
    if (WindowRoom::Instance) WindowRoom::Instance->CloseWindow();
}

engine::Routine TutorController::MeetTheTeam() {
    ShowDialog(9);
    co_await ContinueFrom(13);
}

// Runs on time alone, continue being refused throughout. The waits are 10 seconds, 4 for each
// member present and 1 at the end: 23 seconds with three members.
engine::Routine TutorController::ProducerAndGym() {
    ShowDialog(10);
    // The producer's spot is where the camera stands; the gym piece below is framed instead.
    if (auto* camera = Camera(); camera && Producer) camera->MoveTo(Producer->Position());
    SetProducerIdle(false);
    for (Human* human : TutorHuman)
        if (human) human->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(10.0);
    for (std::size_t i = 0; i < TutorHuman.size(); ++i) {
        Human* human = TutorHuman[i];
        if (!human) continue;
        // Members and gym pieces are paired by position. A null member uses up its index, so the
        // others keep their pieces; a member beyond the end of GymEquipment keeps the place it
        // has.
        if (i < GymEquipment.size()) human->SelectedEquipmentPlace = GymEquipment[i];
        human->PassedCasting = true;
        human->CurrentState = HumanMovementState::Loaf;
        // Started on the member, not on the tutorial, so it is no part of the lesson the runner
        // waits for. The place, the casting flag and the state are set first, for Loaf to find
        // them.
        human->StartRoutine(human->Loaf());
        ShowDialog(11);
        co_await engine::WaitForSeconds(4.0);
    }
    // Framed from the camera's height: standing on the piece itself would put the camera in the floor.
    if (GymEquipment.size() > 1 && GymEquipment[1]) FrameView(GymEquipment[1]->gameObject()->Position(), 3.f);
    co_await engine::WaitForSeconds(1.0);
    SetProducerIdle(true);
    MoveOn(15);
    LogStep(15);
}

engine::Routine TutorController::TeamAtWork() {
    ShowDialog(12);
    co_await ContinueFrom(15);
}

engine::Routine TutorController::Farewell() {
    ShowDialog(13);
    co_await ContinueFrom(16);
}

engine::Routine TutorController::CloseTutorial() {
    if (auto* camera = Camera()) camera->MoveTo(StartCamPos, 0.1f);
    Show(MainTutorPanel, false);
    SetLockBacground(true);
    Show(LockCameraRay, false);
    if (auto* camera = Camera()) {
        camera->SetLocked(false);
        // The look-around lesson's zoom limit was the tutorial's, not the game's.
        if (designerZoomMax_) camera->SetMaxZoom(*designerZoomMax_);
    }
    LockAllEntries(false);
    CleanUp();
    // Set in memory only; SavePrefs writes it at the next pause or quit. From here on TutorMembers
    // returns 0.
    TutorComplete = true;
    co_await engine::WaitForSeconds(1.0);
    MoveOn(18);
    LogStep(18);
    if (auto* camera = Camera()) camera->SetPosition(StartCamPos);
}

engine::Routine TutorController::HandOver() {
    SetLockBacground(false);
    if (auto* camera = Camera()) camera->SetPosition(StartCamPos);
    // No lesson belongs to kLastStep, so the runner starts nothing more, and NextTutorStep no
    // longer advances.
    MoveOn(kLastStep);
    LogStep(kLastStep);
    ShowWhatNeedHide(true);
    if (ScheduleDayController::Instance) {
        ScheduleDayController::Instance->Init();
        auto& available = ScheduleDayController::Instance->AllAvailableHuman;
        for (Human* human : TutorHuman) {
            if (!human) continue;
            // Nobody works for the schedule unseen.
            human->gameObject()->SetActive(true);
            // A member can be in the schedule's list already; a second entry would make it count
            // twice.
            if (std::find(available.begin(), available.end(), human) == available.end()) available.push_back(human);
        }
    }
    co_return;
}

void TutorController::CleanUp() {
    // Lifts the restriction altogether. HoldTapsTo({}) would still keep taps to the tutorial
    // panel, which is hidden by now.
    host().ui.ClearTapFocus();
    ShowHand(false);
    Show(TutorHandOnCasting, false);
    Show(CloseButtonBuyRoom, true);
    TweenBubble(StartDialogBubble);
    TweenPanelBackground(0.f, true, 0.1f);
    if (WindowRoom::Instance && WindowRoom::Instance->IsShown()) WindowRoom::Instance->CloseWindow();
}

// Dialogs have their own numbering, apart from the steps: step 6 shows dialog 4, with the key
// "#tutor_step_V2_4". The number is remembered so that a change of language can redo the text.
void TutorController::ShowDialog(int _number) {
    shownDialog_ = _number;
    TutorMainLabel.Set(Translate(kDialogKeyPrefix + std::to_string(_number)));
}

void TutorController::LogStep(int _step) { AppEventRequests::Send(kStepEvent, static_cast<float>(_step)); }

// The screen position is read before the parent changes and set again afterwards, so the hand
// doesn't jump and a following glide starts from where the player last saw it.
void TutorController::SetHandParent(engine::GameObject* _parent) {
    if (!Hand || !_parent) return;
    const glm::vec2 at = PivotOnScreen(*Hand);
    Hand->gameObject()->SetParent(_parent, false);
    Hand->SetScreenPosition(at);
}

void TutorController::PointHandAt(engine::RectTransform* _target, float _seconds) {
    PointHandAt(_target ? _target->gameObject() : nullptr, _seconds);
}

// The hand becomes a child of the target and goes to anchored position zero, at once or over
// `_seconds`. A missing hand or target leaves things as they are.
void TutorController::PointHandAt(engine::GameObject* _target, float _seconds) {
    if (!Hand || !_target) return;
    SetHandParent(_target);
    host().tweens.Kill(&Hand->anchoredPosition);
    if (_seconds > 0.f)
        host().tweens.AnchorPos(&Hand->anchoredPosition, glm::vec2(0.f), _seconds).SetLink(Hand->gameObject());
    else
        Hand->anchoredPosition = glm::vec2(0.f);
}

// Moves the hand up beside the room window, without moving it on screen. Needed before the entry
// or button it was parented to changes or hides.
void TutorController::TakeHandOut() {
    if (WindowRoom::Instance) SetHandParent(WindowRoom::Instance->gameObject()->Parent());
}

void TutorController::ShowHand(bool _shown) {
    if (Hand) Hand->gameObject()->SetActive(_shown);
}

void TutorController::SetLockBacground(bool _on) {
    if (LockBacground) LockBacground->enabled = _on;
}

void TutorController::TweenPanelBackground(float _alpha, bool _black, float _seconds) {
    if (!TutorPanelBackground) return;
    // `_black` replaces the colour as well as the alpha, so fading to 0 ends at transparent black.
    // Otherwise the colour of the moment is kept and only the alpha changes, as when TopPanel
    // darkens to 200/255, about 0.78.
    glm::vec4 to = _black ? glm::vec4(0.f) : TutorPanelBackground->color;
    to.a = _alpha;
    host().tweens.Kill(&TutorPanelBackground->color);
    host().tweens.Color(&TutorPanelBackground->color, to, _seconds).SetLink(TutorPanelBackground->gameObject());
}

void TutorController::TweenBubble(const glm::vec2& _to) {
    if (!DialogBubble) return;
    host().tweens.Kill(&DialogBubble->anchoredPosition);
    host().tweens.AnchorPos(&DialogBubble->anchoredPosition, _to, 1.f).SetLink(DialogBubble->gameObject());
}

// Empty places in TutorHuman don't count, so the answer can be below kTutorMembers.
int TutorController::TutorMembers() const {
    if (TutorComplete) return 0;
    return static_cast<int>(std::count_if(TutorHuman.begin(), TutorHuman.end(), [](const Human* h) { return h != nullptr; }));
}

void TutorController::LockAllEntries(bool _locked) {
    if (!WindowRoom::Instance) return;
    for (EquipmentContainerUI* entry : WindowRoom::Instance->AllEquipmentContainers) entry->LockSelectedTutor = _locked;
}

void TutorController::ShowWhatNeedHide(bool _shown) {
    for (engine::GameObject* object : WhatNeedHide) Show(object, _shown);
}

void TutorController::FrameView(const glm::vec3& _target, float _seconds) {
    engine::TouchCamera* camera = Camera();
    if (!camera) return;
    const glm::vec3 here = camera->Position();
    const glm::vec3 offset = camera->framingOffset;
    // Only x and z follow the target. With the camera at height 33, a target at (2, 0, 5) and an
    // offset of -3 in x and -4 in z, it goes to (-1, 33, 1).
    camera->MoveTo(glm::vec3(_target.x + offset.x, here.y, _target.z + offset.z), _seconds);
}

// Looked up on each call and null in a scene without a touch camera, so callers check it.
engine::TouchCamera* TutorController::Camera() const { return scene().FindComponent<engine::TouchCamera>(); }

void TutorController::SetProducerIdle(bool _idle) {
    if (ProducerEquipment && ProducerEquipment->ProducerAnimator) ProducerEquipment->ProducerAnimator->SetBool("Idle", _idle);
}

// A missing room counts as bought. The other lesson conditions follow the same rule: what the
// scene doesn't give can't be waited for.
bool TutorController::CastingRoomBought() const { return !BuyCastingRoom || BuyCastingRoom->Purchased; }

bool TutorController::CastingWindowOpened() const {
    if (!CastingRoomTriger) return true;
    // Opened through the room, and still the window on screen.
    const WindowRoom* window = WindowRoom::Instance;
    // The trigger's flag alone isn't enough, as the window may since have closed or moved to
    // another room. Without a WindowRoom the flag decides by itself.
    return CastingRoomTriger->TutorOpenWindow &&
           (!window || (window->IsShown() && window->SelfRoomController == CastingRoomTriger->SelfRoom));
}

const engine::GameObject* TutorController::CastingTapTarget() const {
    return CastingRoomTriger ? CastingRoomTriger->gameObject() : nullptr;
}

bool TutorController::LightEquipmentSelected() const {
    const EquipmentContainerUI* entry = LightEquipment ? LightEquipment->SelfEquipmentContainerUI : nullptr;
    return !entry || entry->Selected;
}

// Asks about the entry active in the window, not about LightEquipment. No window, no active entry
// or an entry without equipment counts as bought.
bool TutorController::SelectedEquipmentBought() const {
    const EquipmentContainerUI* entry = WindowRoom::Instance ? WindowRoom::Instance->ActivedEquipmentContainers : nullptr;
    return !entry || !entry->SelfEquipment || entry->SelfEquipment->Purchased;
}

// Names the targets whose absence makes a lesson pass without the player, which would otherwise
// look like a skipped step.
void TutorController::ReportMissingTargets() const {
    const std::string at = "TutorController: " + gameObject()->Path() + ": no ";
    if (!BuyCastingRoom) Log(at + "BuyCastingRoom; the purchase lesson passes by itself");
    if (!CastingRoomTriger) Log(at + "CastingRoomTriger; the opening lesson passes by itself");
    if (!LightEquipment) Log(at + "LightEquipment; the selection lesson passes by itself");
}

void TutorController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    // Stays null in a scene without a tutorial, so the "tutorial" key is there either way.
    engine::StateDump tutorial = nullptr;
    if (const auto* tutor = scene.FindComponent<TutorController>())
        tutorial = {{"step", tutor->CurTutorStep}, {"complete", tutor->TutorComplete}, {"can_move", tutor->CanMovedNextStep}};
    dump["tutorial"] = tutorial;
}

} // namespace game
