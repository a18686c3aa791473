#pragma once
// A purchasable, upgradable work place: binds to its table row, saves its purchase and level, and once
// bought runs its work cycle and pays the income of its level.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/StateDump.h"
#include "game/rooms/Room.h"
#include "game/rooms/WorkPlace.h"

namespace game {

struct RoomEquipmentConfig;
class EquipmentContainerUI;

class Equipment : public WorkPlace {
public:
    // Designer values.
    std::string Id;
    std::string Icon;                 // picture of the entry in the room window
    bool CanUsed = true;
    bool NoAddedToList = false;
    std::string AnimationName;
    bool DanceCarpet = false;
    engine::GameObject* PivotAnimation = nullptr;
    bool CanGrabbed = false;
    engine::GameObject* ThingMeshRenderer = nullptr;
    std::vector<engine::GameObject*> AllVisualUpgrade;
    Room* SelfRoomController = nullptr;
    engine::Animator* InterviewerAnimator = nullptr;

    bool IsBusy = false;
    bool Purchased = false;  // a designer may preset it; then it stays bought whatever is saved
    const RoomEquipmentConfig* SelfRoomEquipmentConfig = nullptr;
    EquipmentContainerUI* SelfEquipmentContainerUI = nullptr;

    // Its part of the state dump: "equipment".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Equipment>& f);
    static void CheckFields(const Equipment& self, engine::FieldCheck& check);
    // For the kinds built on equipment, which add fields of their own.
    template <class T>
    static void DescribeEquipmentFields(engine::Fields<T>& f);

    void MyStart() override;
    void HumanPlaceUpdate() override;
    virtual void SavePrefs();
    virtual void LoadPrefs();
    virtual void InitMe();
    virtual void UseIt(Human* _human);
    virtual engine::Routine UpdateLogic();
    // The worker now belongs to another piece of equipment.
    bool SentElsewhere(const Human* _worker) const;
    // The worker's assignment is this piece (the day's, the tutorial's or its own choice).
    bool AssignedHere(const Human* _worker) const;
    // Where a worker stands to work here.
    engine::GameObject* WorkSpot();

    void BuyMe();
    void ShowUpgrade();
    double GetMoneyRevenue() const;
    double GetAudienceRevenue() const;
    engine::Routine GetProperty();

    // Per-level values of the table row, with the fallbacks past the end of each array.
    float WorkDuration() const;
    double PayMoney() const;
    double PayAudience() const;
    double Price() const;
    // The last level of the price table, -1 without one; a bought piece there is at its best ("Max").
    int TopLevel() const;
    bool AtMax() const;
    // The upgrades left before the table's last level; without a price table there is no end (INT_MAX).
    int UpgradesLeft() const;
    // The price at `_level`, past the table the last one.
    double PriceAt(int _level) const;

    std::string PurchasedKey() const;
    std::string LevelKey() const;

    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;
};

class EquipmentController : public engine::Component {
public:
    static inline engine::SceneSlot<EquipmentController> Instance;
    std::vector<Equipment*> AllEquipments;

    void AddEquipment(Equipment* _equipment) { AllEquipments.push_back(_equipment); }

    void Awake() override { Instance.Claim(this, scene()); }
};

template <class T>
void Equipment::DescribeEquipmentFields(engine::Fields<T>& f) {
    f.Add("PivotEnter", &T::PivotEnter)
        .Add("Id", &T::Id)
        .Add("Icon", &T::Icon)
        .Add("CanUsed", &T::CanUsed)
        .Add("NoAddedToList", &T::NoAddedToList)
        .Add("AnimationName", &T::AnimationName)
        .Add("DanceCarpet", &T::DanceCarpet)
        .Add("PivotAnimation", &T::PivotAnimation)
        .Add("Purchased", &T::Purchased)
        .Add("CanGrabbed", &T::CanGrabbed)
        .Add("ThingMeshRenderer", &T::ThingMeshRenderer)
        .Add("AllVisualUpgrade", &T::AllVisualUpgrade)
        .Add("SelfRoomController", static_cast<Room* T::*>(&T::SelfRoomController))
        .Add("InterviewerAnimator", static_cast<engine::Animator* T::*>(&T::InterviewerAnimator));
}

inline void Equipment::DescribeFields(engine::Fields<Equipment>& f) { DescribeEquipmentFields(f); }

} // namespace game
