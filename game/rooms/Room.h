#pragma once
// A room of the studio: locked or bought, with a level and the revenue of its equipment.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/config/RoomConfig.h"
#include "game/config/TypeRoom.h"

namespace game {

class Room : public engine::Component {
public:
    // Designer values.
    std::string NameRoom;
    std::string DescriptionRoom;
    TypeRoom TypeThisRoom = TypeRoom::casting;

    int CurrentLevel = 0;
    double CurrentMoney = 0;
    double CurrenAudience = 0;
    double CurrentMoneyRevenueFromEquipment = 0;
    double CurrenAudienceRevenueFromEquipment = 0;
    double StartMoneyRevenueFromEquipment = 0;
    double StartAudienceRevenueFromEquipment = 0;
    bool Purchased = false;  // a designer may preset it; then it stays bought whatever is saved
    // The room's copy of its level rows (the table's own records); none for an unknown room kind.
    std::optional<std::vector<const RoomConfig*>> SelfConfig;

    engine::GameObject* RoomCloseObject = nullptr;
    engine::GameObject* EffectVFX = nullptr;

    // Its part of the state dump: "rooms".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Room>& f);
    static void CheckFields(const Room& self, engine::FieldCheck& check);

    void GetConfig();
    void LoadPrefs();
    void SavePrefs();
    void UpdateValue();
    double GetUpgradeCost();
    void UpgradeRoom();
    void AddMoneyRevenueEquipment(double _value);
    void AddAudienceRevenueEquipment(double _value);
    void SubMoneyRevenueEquipment(double _value);
    void SubAudienceRevenueEquipment(double _value);
    double GetCurrentMoneyRevenueRoom() const;
    double GetCurrenAudienceRevenueRoom() const;
    void InitRoomWindow();
    void BuyMe();
    std::string GetKeyName() const;
    std::string GetKeyDesc() const;

    // The row at the current level, clamped to the last; null without rows.
    const RoomConfig* LevelRow() const;
    // The highest level the room's table describes.
    int LastLevel() const;
    // At the last row the room is at its best ("Max"): there is no upgrade to buy.
    bool AtMax() const;
    // The upgrades left before the last row; a room without rows has no end (INT_MAX).
    int UpgradesLeft() const;
    // The price of the upgrade from `_level`, past the last row the last row's.
    double UpgradeCostAt(int _level) const;

    void Start() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

private:
    std::string Key(const char* prefix) const;
};

} // namespace game
