/*
 * Keeps one room's progress: whether it is bought, its level and the revenue its equipment brings.
 * Start binds the level rows and then reads the saved values; pausing or quitting writes the
 * values back. Level lookups clamp to the rows that exist and fall back to fixed values when there
 * are none. Revenue is not stored as a total but summed on request from the level's income and two
 * equipment shares, so the income fields must be refreshed through UpdateValue when the level
 * changes.
 */
#include "game/rooms/Room.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ads/InterstitialRequests.h"
#include "game/config/CheckedTables.h"
#include "game/config/RoomsController.h"
#include "game/economy/StoredNumber.h"
#include "game/ui/RoomWindowRequests.h"

namespace game {

namespace {
constexpr double kUpgradeCostWithoutRows = 10000;
constexpr int kLevelCeiling = 100000;
}

void Room::DescribeFields(engine::Fields<Room>& f) {
    f.Add("NameRoom", &Room::NameRoom)
        .Add("DescriptionRoom", &Room::DescriptionRoom)
        .Enum("TypeThisRoom", &Room::TypeThisRoom, kTypeRoomNames)
        .Add("Purchased", &Room::Purchased)
        .Add("RoomCloseObject", &Room::RoomCloseObject)
        .Add("EffectVFX", &Room::EffectVFX);
}

// The key is built from the room's kind alone, so two rooms of one kind would share the same saved
// values.
std::string Room::Key(const char* prefix) const { return prefix + TypeRoomName(TypeThisRoom); }

// Leaves SelfConfig unset when the controller or the kind's table is absent, which the level
// methods treat as having no rows. The entries point into the controller's table, so that table
// must outlive the room and keep its rows in place.
void Room::GetConfig() {
    if (!RoomsController::Instance) return;
    const auto* table = RoomsController::Instance->TableFor(TypeThisRoom);
    if (!table) return;
    std::vector<const RoomConfig*> rows;
    rows.reserve(table->size());
    for (const auto& row : *table) rows.push_back(&row);
    SelfConfig = std::move(rows);
}

void Room::LoadPrefs() {
    CurrentMoneyRevenueFromEquipment = ReadStoredNumber(host(), Key("CurrentMoneyRevenueFromEquipment_"), "0");
    CurrenAudienceRevenueFromEquipment = ReadStoredNumber(host(), Key("CurrenAudienceRevenueFromEquipment_"), "0");
    CurrentLevel = prefs().ReadInt(Key("Level_"), 0, 0, LastLevel());
    if (!Purchased) Purchased = prefs().ReadBool(Key("Purchased_"), false);
}

void Room::SavePrefs() {
    WriteStoredNumber(host(), Key("CurrentMoneyRevenueFromEquipment_"), CurrentMoneyRevenueFromEquipment);
    WriteStoredNumber(host(), Key("CurrenAudienceRevenueFromEquipment_"), CurrenAudienceRevenueFromEquipment);
    prefs().SetInt(Key("Level_"), CurrentLevel);
    prefs().SetInt(Key("Purchased_"), Purchased ? 1 : 0);
    prefs().Flush();
}

// A negative level reads the first row and a level past the end reads the last: with 5 rows, level
// -1 gives row 0 and level 7 gives row 4.
const RoomConfig* Room::LevelRow() const {
    if (!SelfConfig || SelfConfig->empty()) return nullptr;
    const auto& rows = *SelfConfig;
    const std::size_t at = CurrentLevel < 0 ? 0 : static_cast<std::size_t>(CurrentLevel);
    return at < rows.size() ? rows[at] : rows.back();
}

int Room::LastLevel() const {
    // Without its table a room still never climbs so far that the next upgrade overflows.
    if (!SelfConfig || SelfConfig->empty()) return kLevelCeiling;
    return static_cast<int>(SelfConfig->size()) - 1;
}

// False without rows, in step with UpgradesLeft, which then reports INT_MAX.
bool Room::AtMax() const {
    return SelfConfig && !SelfConfig->empty() && CurrentLevel >= static_cast<int>(SelfConfig->size()) - 1;
}

int Room::UpgradesLeft() const {
    if (!SelfConfig || SelfConfig->empty()) return INT_MAX;
    // With 5 rows and level 3 one upgrade is left; at level 6 the difference is -2 and max turns
    // it into 0.
    return std::max(0, static_cast<int>(SelfConfig->size()) - 1 - CurrentLevel);
}

double Room::UpgradeCostAt(int _level) const {
    if (!SelfConfig || SelfConfig->empty()) return kUpgradeCostWithoutRows;
    const auto& rows = *SelfConfig;
    const std::size_t at = _level < 0 ? 0 : static_cast<std::size_t>(_level);
    return (at < rows.size() ? rows[at] : rows.back())->Price;
}

void Room::UpdateValue() {
    // Without a row both incomes keep their previous values.
    if (const RoomConfig* row = LevelRow()) {
        CurrentMoney = row->IncomeMoney;
        CurrenAudience = row->IncomeAudience;
    }
}

// Asking for the price also refreshes CurrentMoney and CurrenAudience; UpgradeCostAt with the
// current level gives the same figure and changes nothing.
double Room::GetUpgradeCost() {
    UpdateValue();
    const RoomConfig* row = LevelRow();
    return row ? row->Price : kUpgradeCostWithoutRows;
}

// Takes no payment and does not test for the last row, so both belong to the caller. The incomes
// are refreshed at once so that the next revenue sum uses the new level.
void Room::UpgradeRoom() {
    CurrentLevel += 1;
    UpdateValue();
}

void Room::AddMoneyRevenueEquipment(double _value) { CurrentMoneyRevenueFromEquipment += _value; }
void Room::AddAudienceRevenueEquipment(double _value) { CurrenAudienceRevenueFromEquipment += _value; }
void Room::SubMoneyRevenueEquipment(double _value) { CurrentMoneyRevenueFromEquipment -= _value; }
void Room::SubAudienceRevenueEquipment(double _value) { CurrenAudienceRevenueFromEquipment -= _value; }

// With a level income of 100, a starting share of 20 and an added share of 30 the room earns 150.
// Only the added share is saved.
double Room::GetCurrentMoneyRevenueRoom() const {
    return CurrentMoney + StartMoneyRevenueFromEquipment + CurrentMoneyRevenueFromEquipment;
}

double Room::GetCurrenAudienceRevenueRoom() const {
    return CurrenAudience + StartAudienceRevenueFromEquipment + CurrenAudienceRevenueFromEquipment;
}

void Room::InitRoomWindow() {
    auto* windows = RoomWindowRequests::Current.get();
    if (!windows) return;
    if (Purchased)
        windows->OpenRoomWindow(*this);
    else
        windows->OpenBuyRoomWindow(*this);
}

// Charges nothing and writes nothing to storage itself; the flag is stored by the next SavePrefs.
void Room::BuyMe() {
    Purchased = true;
    if (RoomCloseObject) RoomCloseObject->SetActive(false);
    InterstitialRequests::Request();
}

// These are translation keys, so their spelling, bedroon_name included, has to match the
// translation data; CheckFields looks up the key of each room it is given. A kind without a case
// yields the text "null".
std::string Room::GetKeyName() const {
    switch (TypeThisRoom) {
    case TypeRoom::casting: return "casting_name";
    case TypeRoom::interview: return "interview_name";
    case TypeRoom::bedroom: return "bedroon_name";
    case TypeRoom::gym: return "gym_name";
    case TypeRoom::kithcen: return "cafeteria_name";
    case TypeRoom::danceRoom: return "dancehall_name";
    }
    return "null";
}

std::string Room::GetKeyDesc() const {
    switch (TypeThisRoom) {
    case TypeRoom::casting: return "casting_desc";
    case TypeRoom::interview: return "interview_desc";
    case TypeRoom::bedroom: return "bedroon_desc";
    case TypeRoom::gym: return "gym_desc";
    case TypeRoom::kithcen: return "cafeteria_desc";
    case TypeRoom::danceRoom: return "dancehall_desc";
    }
    return "null";
}

void Room::Start() {
    // The rows must be bound before LoadPrefs, which takes its upper level bound from LastLevel;
    // without them that bound is kLevelCeiling.
    GetConfig();
    LoadPrefs();
    // A save from before the tables ended in "Max" may hold a level past the last row: it is the last row.
    if (SelfConfig && !SelfConfig->empty() && CurrentLevel > static_cast<int>(SelfConfig->size()) - 1) {
        // Logged before the clamp, while CurrentLevel still holds the value that was out of range.
        Log(gameObject()->Path() + ": saved level " + std::to_string(CurrentLevel) + " is past the table's last, " +
            std::to_string(SelfConfig->size() - 1));
        CurrentLevel = static_cast<int>(SelfConfig->size()) - 1;
    }
    if (CurrentLevel < 0) CurrentLevel = 0;
    if (Purchased && RoomCloseObject) RoomCloseObject->SetActive(false);
}

void Room::OnApplicationPause(bool _paused) {
    // Saves on entering the pause only; resuming changes nothing in storage.
    if (_paused) SavePrefs();
}

void Room::OnApplicationQuit() { SavePrefs(); }

void Room::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto rooms = engine::StateDump::array();
    for (const Room* room : scene.FindComponents<Room>())
        rooms.push_back({{"type", TypeRoomName(room->TypeThisRoom)},
                         {"purchased", room->Purchased},
                         {"level", room->CurrentLevel},
                         {"revenue_money", room->GetCurrentMoneyRevenueRoom()},
                         {"revenue_audience", room->GetCurrenAudienceRevenueRoom()}});
    dump["rooms"] = rooms;
}

void Room::CheckFields(const Room& self, engine::FieldCheck& check) {
    if (const auto* tables = check.Data<CheckedTables>()) {
        tables->NeedsTranslation(check, "TypeThisRoom", self.GetKeyName());
        tables->NeedsTranslation(check, "TypeThisRoom", self.GetKeyDesc());
    }
}

} // namespace game
