#pragma once
// The window of a bought room: its name, level, revenue and upgrade, and the list of its equipment
// with a panel to buy or upgrade the selected one.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSlot.h"
#include "game/economy/BulkBuy.h"
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

class Equipment;
class EquipmentContainerUI;
class Room;

class WindowRoom : public Window {
public:
    static inline engine::SceneSlot<WindowRoom> Instance;

    // Designer values: the room part.
    TextLabel NameRoomLabel;
    TextLabel DescriptionLabel;
    TextLabel MoneyLabel;
    TextLabel AudienceLabel;
    TextLabel LevelLabel;
    TextLabel UpgradePriceOnButtonLabel;
    // The list.
    engine::GameObject* PanelEquipment = nullptr;
    std::string TemplateEquipmentContainerUI;  // a template of the scene file carrying an EquipmentContainerUI
    // The equipment panel.
    TextLabel NameEquipmentLabel;
    TextLabel EquipmentDescriptionLabel;
    TextLabel EquipmentLevelLabel;
    TextLabel EquipmentPriceLabel;
    TextLabel EquipmentButtonLabel;
    engine::Image* EquipmentIcon = nullptr;
    engine::GameObject* CloseZone = nullptr;
    // The two buttons that buy, so that "Max" cannot be pressed (either may be left out).
    engine::Button* UpgradeButton = nullptr;
    engine::Button* EquipmentButton = nullptr;
    // The toggle of how many levels an upgrade buys, and the "+N" beside each price (any may be left out).
    TextLabel BuyAmountLabel;
    TextLabel UpgradeLevelsLabel;
    TextLabel EquipmentLevelsLabel;

    // Saved as a setting: how many levels one upgrade press buys.
    BuyAmount Amount = BuyAmount::One;
    // One at a time until the tutorial is done, whatever the choice.
    BuyAmount AmountInUse() const;
    void ToggleBuyAmount();
    // What one press of the room's upgrade, or of the selected piece's, buys now.
    BulkPlan RoomPlan() const;
    BulkPlan EquipmentPlan() const;

    Room* SelfRoomController = nullptr;  // the room shown, set by the room before showing
    std::vector<EquipmentContainerUI*> AllEquipmentContainers;                    // of every room
    std::vector<EquipmentContainerUI*> TempAllEquipmentContainersInSelectedRoom;  // shown, in display order
    EquipmentContainerUI* ActivedEquipmentContainers = nullptr;                   // the selected entry

    // It rises from the bottom and stays up a little longer after its close.
    WindowRoom() : Window(Slide{.shownY = 1195.82f, .hiddenY = -60.f, .closeDelaySeconds = 0.3, .openSound = true}) {}

    void ShowWindow() override;
    void CloseWindow() override;

    void RefreshUI();
    void RefreshTopPanelUI();
    void RefreshEquipmentContainers();
    void RefreshUIEquipmentPanel();
    void CreateEquipmentContainer(Equipment& _Equipment);
    void SelectEquipmentContainer(EquipmentContainerUI* _EquipmentContainerUI);
    void SortingAllEquipmentContainers();
    void EquipmentClick();
    void Upgrade();

    void Start() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    void Retranslate() override;
    void Update() override;

    static void DescribeFields(engine::Fields<WindowRoom>& f);
    static void CheckFields(const WindowRoom& self, engine::FieldCheck& check);

protected:
    // Its entry of the dump's "windows" adds the selected equipment's id.
    void DumpOwnState(engine::StateDump& entry) const override;

private:
    void ClearEquipmentPanel();
    void ShowBuyAmount();
    void BuyEquipmentLevels(Equipment& _equipment, int _levels);
    // A level bought adds its revenue to the room's.
    void AddRevenueOf(const Equipment& _equipment);
    engine::Event::Token moneyToken_ = 0;
};

} // namespace game
