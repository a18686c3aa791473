// Rooms: purchase, levels over their table, revenue, and their saved keys.
#include "game/ads/InterstitialRequests.h"
#include "game/config/RoomsController.h"
#include "game/rooms/Room.h"
#include "game/rooms/RoomController.h"
#include "support/GameFixture.h"

namespace {

using game::Room;
using game::RoomConfig;
using game::TypeRoom;

// The extra text follows the last property of Gym's Room component, so it must begin with a comma.
std::string StudioScene(const std::string& gymExtra = "") {
    return R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "RoomsController"},
        {"type": "RoomController", "Gym": "@Studio/Gym", "Casting": "@Studio/Casting"}],
      "children": [
        {"id": 2, "name": "Gym", "components": [{"type": "Room", "NameRoom": "Gym", "TypeThisRoom": "gym",
            "RoomCloseObject": "@Studio/Gym/Cover")" + gymExtra + R"(}], "children": [{"id": 3, "name": "Cover"}]},
        {"id": 4, "name": "Casting", "components": [{"type": "Room", "TypeThisRoom": "casting"}]}]}]})";
}

class Rooms : public test::GameFixture {
protected:
    // Asks the controller on each call, so after a restart it gives the new scene's room and not a
    // stale pointer.
    Room* Gym() const { return game::RoomController::Instance->Gym; }
    engine::GameObject* Cover() const { return host->scene.Find("Studio/Gym/Cover"); }
};

TEST_F(Rooms, FirstRunIsLockedAtLevelZeroAndFirstPauseWritesTheFourKeys) {
    LoadScene(StudioScene());
    Frames(1);
    EXPECT_FALSE(Gym()->Purchased);
    EXPECT_EQ(Gym()->CurrentLevel, 0);
    EXPECT_TRUE(Cover()->ActiveSelf());
    EXPECT_EQ(Gym()->SelfConfig->size(), game::RoomsController::Instance->Gym.size());
    EXPECT_EQ((*Gym()->SelfConfig)[0], &game::RoomsController::Instance->Gym[0]);  // shared, not copied
    // The pause is what makes the room write its state. The defaults "absent" and -1 differ from
    // the expected zeros, so a key that was not written cannot pass for a saved 0.
    host->Pause(true);
    EXPECT_EQ(prefs.GetString("CurrentMoneyRevenueFromEquipment_gym", "absent"), "0");
    // The key is checked letter by letter, with its missing t: under another spelling, values
    // already saved would no longer be found.
    EXPECT_EQ(prefs.GetString("CurrenAudienceRevenueFromEquipment_gym", "absent"), "0");
    EXPECT_EQ(prefs.GetInt("Level_gym", -1), 0);
    EXPECT_EQ(prefs.GetInt("Purchased_gym", -1), 0);
}

TEST_F(Rooms, PurchaseLevelAndRevenueSurviveARestart) {
    LoadScene(StudioScene());
    Frames(1);
    Gym()->BuyMe();
    Gym()->UpgradeRoom();
    Gym()->UpgradeRoom();
    Gym()->AddMoneyRevenueEquipment(120.25);
    // The amounts test the text form of the save. A whole number would lose the .25 of the first,
    // and a float cannot hold 3e16 exactly, while a double holds both, so the exact comparison
    // after the restart is justified.
    Gym()->AddAudienceRevenueEquipment(3e16);
    Restart(StudioScene());
    Frames(1);
    EXPECT_TRUE(Gym()->Purchased);
    EXPECT_FALSE(Cover()->ActiveSelf());
    EXPECT_EQ(Gym()->CurrentLevel, 2);
    EXPECT_EQ(Gym()->CurrentMoneyRevenueFromEquipment, 120.25);
    EXPECT_EQ(Gym()->CurrenAudienceRevenueFromEquipment, 3e16);
    // Nothing refreshes the room's own income at start: revenue is the equipment's alone.
    EXPECT_EQ(Gym()->CurrentMoney, 0);
    EXPECT_EQ(Gym()->GetCurrentMoneyRevenueRoom(), 120.25);
}

TEST_F(Rooms, PresetPurchasedRoomStaysPurchasedWhateverIsSaved) {
    // Stored before the load, so the room meets a saved 0 that contradicts the scene's preset; the
    // preset must win and the cover must go as well.
    prefs.SetInt("Purchased_gym", 0);
    LoadScene(StudioScene(R"(, "Purchased": true)"));
    Frames(1);
    EXPECT_TRUE(Gym()->Purchased);
    EXPECT_FALSE(Cover()->ActiveSelf());
}

TEST_F(Rooms, BuyingHidesTheCoverAndAsksForAnInterstitial) {
    struct Ads : game::InterstitialRequests {
        int asked = 0;
        void ShowInterstitial() override { ++asked; }
    } ads;
    // Claimed before the scene loads, so the request made by BuyMe reaches this counter.
    game::InterstitialRequests::Current.Claim(&ads, host->scene);
    LoadScene(StudioScene());
    Frames(1);
    Gym()->BuyMe();
    // ads is a local, so it is released before it goes out of scope. Keep ASSERT macros out of the
    // lines between: an early return would leave Current with a dangling pointer.
    game::InterstitialRequests::Current.Release(&ads);
    EXPECT_TRUE(Gym()->Purchased);
    EXPECT_FALSE(Cover()->ActiveSelf());
    EXPECT_EQ(ads.asked, 1);
}

// Rows given directly, to see the level rules.
class RoomRows : public test::GameFixture {
protected:
    // The room receives pointers into the caller's vector, so rows must outlive the room's use of
    // them and must not grow or shrink after this call.
    Room* MakeRoom(std::vector<RoomConfig>& rows) {
        auto* room = Object("room")->AddComponent<Room>();
        room->TypeThisRoom = TypeRoom::gym;
        std::vector<const RoomConfig*> refs;
        for (auto& r : rows) refs.push_back(&r);
        room->SelfConfig = refs;
        return room;
    }
};

TEST_F(RoomRows, PastTheLastRowTheLastRowKeepsApplying) {
    // As the checks show, the last three numbers of a row are money, audience and upgrade cost.
    // Level 5 is past index 2, so the row {2, 0, 30, 3, 300} applies.
    std::vector<RoomConfig> rows{{0, 0, 10, 1, 100}, {1, 0, 20, 2, 200}, {2, 0, 30, 3, 300}};
    Room* room = MakeRoom(rows);
    room->CurrentLevel = 5;
    // This call comes first for a reason: besides returning the cost, it sets CurrentMoney and
    // CurrenAudience from the row, and the next two checks read them.
    EXPECT_EQ(room->GetUpgradeCost(), 300);
    EXPECT_EQ(room->CurrentMoney, 30);
    EXPECT_EQ(room->CurrenAudience, 3);
}

TEST_F(RoomRows, UpgradeRaisesTheLevelAndTakesTheNextRowsIncome) {
    std::vector<RoomConfig> rows{{0, 0, 10, 1, 100}, {1, 0, 20, 2, 200}};
    Room* room = MakeRoom(rows);
    room->UpgradeRoom();
    EXPECT_EQ(room->CurrentLevel, 1);
    EXPECT_EQ(room->CurrentMoney, 20);
    room->StartMoneyRevenueFromEquipment = 5;
    room->CurrentMoneyRevenueFromEquipment = 7;
    // The sum of three parts: the room's own 20, the 5 the equipment brought at start and the 7
    // added since.
    EXPECT_EQ(room->GetCurrentMoneyRevenueRoom(), 32);
}

TEST_F(RoomRows, AnUnknownRoomKindHasNoRowsAndNoKeys) {
    auto* room = Object("odd")->AddComponent<Room>();
    // 9 is none of the named kinds, so GetConfig finds no rows and leaves SelfConfig unset instead
    // of holding an empty list.
    room->TypeThisRoom = static_cast<TypeRoom>(9);
    room->GetConfig();
    EXPECT_FALSE(room->SelfConfig.has_value());
    room->CurrentMoney = 4;
    // Without rows the cost falls back to 10000, and the call leaves the income set just before
    // untouched.
    EXPECT_EQ(room->GetUpgradeCost(), 10000);
    EXPECT_EQ(room->CurrentMoney, 4);
    EXPECT_EQ(room->GetKeyName(), "null");
    EXPECT_EQ(room->GetKeyDesc(), "null");
}

TEST(RoomKeys, TranslationKeysKeepTheirSpelling) {
    // The keys cannot be derived from the enumerator names: kithcen gives cafeteria, danceRoom
    // gives dancehall, and bedroom gives bedroon. They are looked up as text, so a corrected
    // spelling here would need the same change in the translations.
    const std::vector<std::tuple<TypeRoom, std::string, std::string>> cases{
        {TypeRoom::casting, "casting_name", "casting_desc"},   {TypeRoom::interview, "interview_name", "interview_desc"},
        {TypeRoom::bedroom, "bedroon_name", "bedroon_desc"},   {TypeRoom::gym, "gym_name", "gym_desc"},
        {TypeRoom::kithcen, "cafeteria_name", "cafeteria_desc"}, {TypeRoom::danceRoom, "dancehall_name", "dancehall_desc"}};
    for (const auto& [type, name, desc] : cases) {
        Room room;
        room.TypeThisRoom = type;
        EXPECT_EQ(room.GetKeyName(), name);
        EXPECT_EQ(room.GetKeyDesc(), desc);
    }
}

} // namespace
