// Concert readiness: the percentage from bought equipment and audience, and its refresh once a second.
#include <memory>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/economy/GameController.h"
#include "game/rooms/Equipment.h"
#include "game/schedule/ConcertController.h"
#include "support/GameFixture.h"

namespace {

using game::ConcertController;

class Concert : public test::GameFixture {
protected:
    void SetUp() override {
        LoadScene(R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "EquipmentController"},
            {"type": "ConcertController"}, {"type": "GameController"}]}]})");
        concert = ConcertController::Instance;
    }
    // `_all` pieces registered, `_bought` of them counted as bought.
    void Studio(int _all, float _bought, double _audience) {
        auto& registered = game::EquipmentController::Instance->AllEquipments;
        registered.clear();
        pieces.clear();
        for (int i = 0; i < _all; ++i) registered.push_back(pieces.emplace_back(std::make_unique<game::Equipment>()).get());
        concert->CountWorkPlacePurchasing = _bought;
        game::GameController::Instance->CurrentCountAudience = _audience;
    }

    ConcertController* concert = nullptr;
    std::vector<std::unique_ptr<game::Equipment>> pieces;
};

TEST_F(Concert, HalfFromBoughtEquipmentHalfFromAudienceRoundedWithAFloorOfOnePercent) {
    struct Case {
        int all;
        float bought;
        double audience;
        const char* text;
    };
    for (const Case& c : {Case{20, 4, 30000, "25%"}, Case{20, 0, 0, "1%"}, Case{3, 1, 0, "17%"},
                          Case{20, 20, 200000, "150%"}, Case{20, 0, 1000, "1%"},  // 0.5 is below 1
                          Case{20, 0, 5000, "3%"},                                // 2.5: halves away from zero
                          Case{20, 0, 1e12, "500000000%"},                        // every digit, no separators
                          Case{0, 0, 0, "1%"},                                    // nothing registered yet
                          Case{0, 2, 60000, "30%"}}) {                            // the equipment half is 0 then
        Studio(c.all, c.bought, c.audience);
        concert->Refresh();
        EXPECT_EQ(concert->ProgressForReadyLabelText, c.text) << c.bought << "/" << c.all << " " << c.audience;
        EXPECT_EQ(concert->CountAllWorkPlace, static_cast<float>(c.all));
    }
}

TEST_F(Concert, TheLabelRefreshesEverySecondFromCreation) {
    Studio(4, 1, 0);
    Seconds(0.9);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "");  // the designer's text until the first refresh
    Seconds(0.2);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "13%");  // 12.5
    game::GameController::Instance->CurrentCountAudience = 50000;
    Seconds(1);
    EXPECT_EQ(concert->ProgressForReadyLabelText, "38%");  // 12.5 + 25
}

// The scene's label shows what the dump reads.
class ConcertLabel : public test::GameFixture {};

TEST_F(ConcertLabel, ShowsTheReadinessOnTheDesignersLabel) {
    LoadScene(R"({"objects": [{"id": 1, "name": "Studio", "components": [{"type": "EquipmentController"},
        {"type": "ConcertController", "ProgressForReadyLabel": "@Canvas/Concert"}, {"type": "GameController"}]},
      {"id": 2, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": 3, "name": "Concert", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "..."}]}]}]})");
    game::GameController::Instance->CurrentCountAudience = 50000;
    Seconds(1.1);
    EXPECT_EQ(host->scene.Find("Canvas/Concert")->GetComponent<engine::Text>()->text, "25%");
    EXPECT_EQ(ConcertController::Instance->ProgressForReadyLabelText, "25%");
}

} // namespace
