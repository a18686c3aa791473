#pragma once
// The guided first play: remembers whether it was completed, hides what it does not use, locks the
// view, and walks the player through its nineteen steps (TutorLogicUpdateVer2). Other parts read its
// step and completion through TutorRequests.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/localization/LanguageSubscription.h"
#include "game/tutorial/TutorRequests.h"
#include "game/ui/TextLabel.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class TouchCamera;
} // namespace engine

namespace game {

class Equipment;
class Human;
class Producer;
class Room;
class RoomTriger;

class TutorController : public engine::Component {
public:
    static inline engine::SceneSlot<TutorController> Instance;

    bool TutorComplete = false;

    // Designer values.
    engine::GameObject* LockCameraRay = nullptr;
    TextLabel TutorMainLabel;
    engine::GameObject* MainTutorPanel = nullptr;
    engine::GameObject* ManTutorObject = nullptr;
    engine::RectTransform* DialogBubble = nullptr;
    std::vector<engine::GameObject*> WhatNeedHide;
    engine::GameObject* CloseButtonBuyRoom = nullptr;
    engine::Image* LockBacground = nullptr;
    engine::RectTransform* Hand = nullptr;
    engine::RectTransform* BuyCastingButton = nullptr;
    Room* BuyCastingRoom = nullptr;
    engine::GameObject* Producer = nullptr;
    engine::RectTransform* CastingRevenueLabel = nullptr;
    engine::RectTransform* CastingAudienceLabel = nullptr;
    RoomTriger* CastingRoomTriger = nullptr;
    Equipment* LightEquipment = nullptr;
    engine::RectTransform* EquipmentUpgradeButtonInRoom = nullptr;
    glm::vec2 StartDialogBubble{0.f};
    glm::vec2 UpDialogBubble{0.f};
    game::Producer* ProducerEquipment = nullptr;
    std::vector<Human*> TutorHuman;
    std::vector<Equipment*> GymEquipment;

    int CurTutorStep = 0;
    bool CanMovedNextStep = false;

    engine::GameObject* TutorHandOnCasting = nullptr;
    engine::GameObject* ForHandTutorUpPanel = nullptr;
    engine::Image* TutorPanelBackground = nullptr;

    void InitTutor();
    // The continue control.
    void NextTutorStep();
    void SavePrefs();
    void LoadPrefs();
    engine::Routine TutorLogicUpdateVer2();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

    // Its part of the state dump: "tutorial".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<TutorController>& f);

private:
    // What the rest of the game reads; the fields above carry the same names, so a small go-between.
    struct Requests : TutorRequests {
        const TutorController* self = nullptr;
        bool TutorComplete() const override { return self->TutorComplete; }
        int CurTutorStep() const override { return self->CurTutorStep; }
        int TutorMembers() const override { return self->TutorMembers(); }
    };

    // The steps, one routine each (the table in the source says which is which). A step routine ends
    // once its step has moved on; the script then runs the routine of the new step.
    using StepRoutine = engine::Routine (TutorController::*)();
    static StepRoutine StepAt(int _step);
    engine::Routine Welcome();
    engine::Routine LookAround();
    engine::Routine PointAtCasting();
    engine::Routine BuyCasting();
    engine::Routine CastingBought();
    engine::Routine OpenCasting();
    engine::Routine RoomAudience();
    engine::Routine TopPanel();
    engine::Routine TopPanelMoney();
    engine::Routine TopPanelAudience();
    engine::Routine SelectLight();
    engine::Routine BuyLight();
    engine::Routine MeetTheTeam();
    engine::Routine ProducerAndGym();
    engine::Routine TeamAtWork();
    engine::Routine Farewell();
    engine::Routine CloseTutorial();
    engine::Routine HandOver();

    // Continue is taken once the step's set-up has run; the wait ends when the player continues.
    engine::detail::WaitAwaitable ContinueFrom(int _step);
    // The script moves on by itself; continue stays off until the next step is set up.
    void MoveOn(int _step);
    // While the tutorial runs only its own controls and what it points at take taps.
    void HoldTapsTo(std::vector<const engine::GameObject*> _also);
    // What a finished tutorial leaves, whichever way the player went through it.
    void CleanUp();

    void ShowDialog(int _number);
    int shownDialog_ = 0;  // 0 before the first
    LanguageSubscription language_;
    void LogStep(int _step);
    void PointHandAt(engine::RectTransform* _target, float _seconds);
    void PointHandAt(engine::GameObject* _target, float _seconds);
    void TakeHandOut();
    void SetHandParent(engine::GameObject* _parent);
    void ShowHand(bool _shown);
    void SetLockBacground(bool _on);
    void TweenPanelBackground(float _alpha, bool _black, float _seconds);
    void TweenBubble(const glm::vec2& _to);
    void LockAllEntries(bool _locked);
    void ShowWhatNeedHide(bool _shown);
    // The view over a target's x and z, at the camera's own height, in the given time.
    void FrameView(const glm::vec3& _target, float _seconds);
    engine::TouchCamera* Camera() const;
    void SetProducerIdle(bool _idle);
    int TutorMembers() const;

    // Conditions of the waits; a condition whose scene object is missing counts as met, so the
    // tutorial can still be finished (the start says which one is missing).
    bool CastingRoomBought() const;
    bool CastingWindowOpened() const;
    bool LightEquipmentSelected() const;
    bool SelectedEquipmentBought() const;
    void ReportMissingTargets() const;
    const engine::GameObject* CastingTapTarget() const;

    glm::vec3 StartCamPos{0.f};
    std::optional<float> designerZoomMax_;  // the camera's own limit, which the look-around lesson narrows
    Requests requests_;
};

} // namespace game
