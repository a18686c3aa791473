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
constexpr int kLastStep = 19;

void Show(engine::GameObject* _object, bool _shown) {
    if (_object) _object->SetActive(_shown);
}

// The screen point of a rectangle's pivot, which a new parent must keep where it was.
glm::vec2 PivotOnScreen(const engine::RectTransform& _rt) {
    const engine::UiRect r = _rt.ScreenRect();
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

void TutorController::Start() {
    Instance.Claim(this, scene());
    requests_.self = this;
    TutorRequests::Current.Claim(&requests_, scene());
    language_.Follow([this] {
        if (shownDialog_ > 0) ShowDialog(shownDialog_);
    });
    LoadPrefs();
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

void TutorController::SavePrefs() {
    prefs().SetInt(kCompleteKey, TutorComplete ? 1 : 0);
    prefs().Flush();
}

void TutorController::LoadPrefs() { TutorComplete = prefs().ReadBool(kCompleteKey, false); }

void TutorController::InitTutor() {
    ShowWhatNeedHide(false);
    if (engine::TouchCamera* camera = Camera()) {
        StartCamPos = camera->Position();
        camera->SetLocked(true);
    }
    ShowHand(false);
    CanMovedNextStep = true;
    StartRoutine(TutorLogicUpdateVer2());
    NextTutorStep();
}

void TutorController::NextTutorStep() {
    if (CanMovedNextStep) CurTutorStep += 1;
    LogStep(CurTutorStep);
}

engine::Routine TutorController::TutorLogicUpdateVer2() {
    for (;;) {
        co_await engine::WaitForSeconds(kPollSeconds);
        switch (CurTutorStep) {
        case 1:
            // The three members count as the team; a team, or money, saved by an earlier unfinished run
            // is kept, and the welcome money only tops up what the lessons' purchases need.
            if (HumanSpawner::Instance)
                HumanSpawner::Instance->CountHumanPassedCasting =
                    std::max(HumanSpawner::Instance->CountHumanPassedCasting, kTutorMembers);
            // Straight into the field: the top panel learns of it with the next change.
            if (GameController::Instance)
                GameController::Instance->CurrentCountMoney =
                    std::max(GameController::Instance->CurrentCountMoney, kWelcomeMoney);
            Show(CloseButtonBuyRoom, false);
            ShowDialog(1);
            if (auto* camera = Camera()) camera->GlideTo(kWelcomeView);
            break;
        case 2:
            ShowDialog(2);
            if (auto* camera = Camera()) {
                camera->GlideTo(kLookAroundView);
                camera->SetMaxZoom(kLookAroundZoom);
                camera->ZoomTo(kLookAroundZoom);
            }
            break;
        case 3:
            Show(TutorHandOnCasting, true);
            Show(ManTutorObject, false);
            SetLockBacground(false);
            CurTutorStep = 4;
            break;
        case 4:
            ShowHand(true);
            CanMovedNextStep = false;
            PointHandAt(BuyCastingButton, 0.f);
            if (!CastingRoomBought()) co_await engine::WaitUntil([this] { return CastingRoomBought(); });
            CurTutorStep = 5;
            CanMovedNextStep = true;
            SetLockBacground(true);
            Show(TutorHandOnCasting, false);
            break;
        case 5:
            CanMovedNextStep = false;
            ShowDialog(3);
            co_await engine::WaitForSeconds(3.0);
            CurTutorStep = 6;
            CanMovedNextStep = true;
            Show(TutorHandOnCasting, true);
            Show(ManTutorObject, false);
            SetLockBacground(false);
            break;
        case 6:
            if (!CastingWindowOpened()) co_await engine::WaitUntil([this] { return CastingWindowOpened(); });
            Show(TutorHandOnCasting, false);
            SetLockBacground(true);
            PointHandAt(CastingRevenueLabel, 0.f);
            LogStep(6);
            ShowDialog(4);
            break;
        case 7:
            PointHandAt(CastingAudienceLabel, 0.5f);
            ShowDialog(5);
            // Still held open at this step; asked all the same, as the closing rule is the window's.
            if (WindowRoom::Instance) WindowRoom::Instance->CloseWindow();
            break;
        case 8:
            Log("TutorController: the top panel shows what the studio has earned");
            ShowDialog(6);
            ShowHand(true);
            PointHandAt(ForHandTutorUpPanel, 0.5f);
            TweenPanelBackground(kDimAlpha, false, 1.f);
            co_await engine::WaitForSeconds(1.0);
            break;
        case 9:
            ShowDialog(7);
            break;
        case 10:
            ShowDialog(8);
            TweenPanelBackground(0.f, true, 1.f);
            ShowHand(false);
            break;
        case 11: {
            ShowHand(true);
            LockAllEntries(true);
            SetLockBacground(false);
            if (DialogBubble)
                host().tweens.AnchorPos(&DialogBubble->anchoredPosition, UpDialogBubble, 1.f).SetLink(DialogBubble->gameObject());
            EquipmentContainerUI* entry = LightEquipment ? LightEquipment->SelfEquipmentContainerUI : nullptr;
            if (entry) {
                entry->LockSelectedTutor = false;
                if (Hand) {
                    SetHandParent(entry->gameObject());
                    const engine::RectTransform* background =
                        entry->Bacground ? entry->Bacground->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
                    const glm::vec2 to = background && background->gameObject() != entry->gameObject()
                                             ? background->anchoredPosition
                                             : glm::vec2(0.f);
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
            if (!LightEquipmentSelected()) co_await engine::WaitUntil([this] { return LightEquipmentSelected(); });
            // One more, not a fixed step: a continue tap during the wait skips the purchase lesson.
            CurTutorStep += 1;
            break;
        }
        case 12: {
            CanMovedNextStep = false;
            // The player buys it now; a piece bought in an earlier run stays bought, since unbuying it
            // would take its saved purchase and let it be paid for and earn a second time.
            PointHandAt(EquipmentUpgradeButtonInRoom, 0.1f);
            co_await engine::WaitForSeconds(0.15);
            TakeHandOut();
            if (!SelectedEquipmentBought()) co_await engine::WaitUntil([this] { return SelectedEquipmentBought(); });
            ShowHand(false);
            PointHandAt(CastingAudienceLabel, 0.1f);
            co_await engine::WaitForSeconds(0.15);
            TakeHandOut();
            Show(CloseButtonBuyRoom, true);
            SetLockBacground(true);
            LogStep(12);
            CanMovedNextStep = true;
            if (DialogBubble)
                host().tweens.AnchorPos(&DialogBubble->anchoredPosition, StartDialogBubble, 1.f)
                    .SetLink(DialogBubble->gameObject());
            CurTutorStep = 13;
            if (WindowRoom::Instance) WindowRoom::Instance->CloseWindow();
            break;
        }
        case 13:
            ShowDialog(9);
            break;
        case 14: {
            ShowDialog(10);
            CanMovedNextStep = false;
            // The producer's spot is where the camera stands; the gym piece below is framed instead.
            if (auto* camera = Camera(); camera && Producer) camera->MoveTo(Producer->Position());
            SetProducerIdle(false);
            for (Human* human : TutorHuman)
                if (human) human->gameObject()->SetActive(true);
            co_await engine::WaitForSeconds(10.0);
            for (std::size_t i = 0; i < TutorHuman.size(); ++i) {
                Human* human = TutorHuman[i];
                if (!human) continue;
                if (i < GymEquipment.size()) human->SelectedEquipmentPlace = GymEquipment[i];
                human->PassedCasting = true;
                human->CurrentState = HumanMovementState::Loaf;
                human->StartRoutine(human->Loaf());
                ShowDialog(11);
                co_await engine::WaitForSeconds(4.0);
            }
            // Framed from the camera's height: standing on the piece itself would put the camera in the floor.
            if (GymEquipment.size() > 1 && GymEquipment[1]) FrameView(GymEquipment[1]->gameObject()->Position(), 3.f);
            co_await engine::WaitForSeconds(1.0);
            SetProducerIdle(true);
            CurTutorStep = 15;
            CanMovedNextStep = true;
            LogStep(15);
            break;
        }
        case 15:
            ShowDialog(12);
            break;
        case 16:
            ShowDialog(13);
            break;
        case 17:
            if (auto* camera = Camera()) camera->MoveTo(StartCamPos, 0.1f);
            Show(MainTutorPanel, false);
            SetLockBacground(true);
            Show(LockCameraRay, false);
            if (auto* camera = Camera()) camera->SetLocked(false);
            LockAllEntries(false);
            TutorComplete = true;
            co_await engine::WaitForSeconds(1.0);
            CurTutorStep = 18;
            LogStep(18);
            if (auto* camera = Camera()) camera->SetPosition(StartCamPos);
            break;
        case 18:
            SetLockBacground(false);
            if (auto* camera = Camera()) camera->SetPosition(StartCamPos);
            CurTutorStep = kLastStep;
            LogStep(kLastStep);
            ShowWhatNeedHide(true);
            if (ScheduleDayController::Instance) {
                ScheduleDayController::Instance->Init();
                for (Human* human : TutorHuman)
                    if (human) ScheduleDayController::Instance->AllAvailableHuman.push_back(human);
            }
            break;
        default:
            break;
        }
    }
}

void TutorController::ShowDialog(int _number) {
    shownDialog_ = _number;
    TutorMainLabel.Set(Translate(kDialogKeyPrefix + std::to_string(_number)));
}

void TutorController::LogStep(int _step) { AppEventRequests::Send(kStepEvent, static_cast<float>(_step)); }

void TutorController::SetHandParent(engine::GameObject* _parent) {
    if (!Hand || !_parent) return;
    const glm::vec2 at = PivotOnScreen(*Hand);
    Hand->gameObject()->SetParent(_parent, false);
    Hand->SetScreenPosition(at);
}

void TutorController::PointHandAt(engine::RectTransform* _target, float _seconds) {
    PointHandAt(_target ? _target->gameObject() : nullptr, _seconds);
}

void TutorController::PointHandAt(engine::GameObject* _target, float _seconds) {
    if (!Hand || !_target) return;
    SetHandParent(_target);
    host().tweens.Kill(&Hand->anchoredPosition);
    if (_seconds > 0.f)
        host().tweens.AnchorPos(&Hand->anchoredPosition, glm::vec2(0.f), _seconds).SetLink(Hand->gameObject());
    else
        Hand->anchoredPosition = glm::vec2(0.f);
}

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
    glm::vec4 to = _black ? glm::vec4(0.f) : TutorPanelBackground->color;
    to.a = _alpha;
    host().tweens.Kill(&TutorPanelBackground->color);
    host().tweens.Color(&TutorPanelBackground->color, to, _seconds).SetLink(TutorPanelBackground->gameObject());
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
    camera->MoveTo(glm::vec3(_target.x + offset.x, here.y, _target.z + offset.z), _seconds);
}

engine::TouchCamera* TutorController::Camera() const { return scene().FindComponent<engine::TouchCamera>(); }

void TutorController::SetProducerIdle(bool _idle) {
    if (ProducerEquipment && ProducerEquipment->ProducerAnimator) ProducerEquipment->ProducerAnimator->SetBool("Idle", _idle);
}

bool TutorController::CastingRoomBought() const { return !BuyCastingRoom || BuyCastingRoom->Purchased; }

bool TutorController::CastingWindowOpened() const { return !CastingRoomTriger || CastingRoomTriger->TutorOpenWindow; }

bool TutorController::LightEquipmentSelected() const {
    const EquipmentContainerUI* entry = LightEquipment ? LightEquipment->SelfEquipmentContainerUI : nullptr;
    return !entry || entry->Selected;
}

bool TutorController::SelectedEquipmentBought() const {
    const EquipmentContainerUI* entry = WindowRoom::Instance ? WindowRoom::Instance->ActivedEquipmentContainers : nullptr;
    return !entry || !entry->SelfEquipment || entry->SelfEquipment->Purchased;
}

void TutorController::ReportMissingTargets() const {
    const std::string at = "TutorController: " + gameObject()->Path() + ": no ";
    if (!BuyCastingRoom) Log(at + "BuyCastingRoom; the purchase lesson passes by itself");
    if (!CastingRoomTriger) Log(at + "CastingRoomTriger; the opening lesson passes by itself");
    if (!LightEquipment) Log(at + "LightEquipment; the selection lesson passes by itself");
}

void TutorController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    engine::StateDump tutorial = nullptr;
    if (const auto* tutor = scene.FindComponent<TutorController>())
        tutorial = {{"step", tutor->CurTutorStep}, {"complete", tutor->TutorComplete}, {"can_move", tutor->CanMovedNextStep}};
    dump["tutorial"] = tutorial;
}

} // namespace game
