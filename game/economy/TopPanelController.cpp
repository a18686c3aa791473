#include "game/economy/TopPanelController.h"

#include "game/economy/FormattingNum.h"
#include "game/economy/GameController.h"

namespace game {

void TopPanelController::UpdateMoneyUI() {
    if (MoneyLabel && GameController::Instance) MoneyLabel->text = FormattingNum::Shown(GameController::Instance->CurrentCountMoney);
}

void TopPanelController::UpdateAudienceUI() {
    if (AudienceLabel && GameController::Instance)
        AudienceLabel->text = FormattingNum::Shown(GameController::Instance->CurrentCountAudience);
}

void TopPanelController::Start() {
    moneyToken_ = GameController::OnRefreshMoneyReceived.Subscribe([this] { UpdateMoneyUI(); });
    audienceToken_ = GameController::OnRefreshAudienceReceived.Subscribe([this] { UpdateAudienceUI(); });
    language_.Follow([this] {
        UpdateMoneyUI();
        UpdateAudienceUI();
    });
    // The wallet's own load-time notification came before this first frame.
    UpdateMoneyUI();
    UpdateAudienceUI();
}

// The panel lives as long as the scene; this only keeps the wallet's events from calling a freed panel.
void TopPanelController::OnDestroy() {
    if (moneyToken_) GameController::OnRefreshMoneyReceived.Unsubscribe(moneyToken_);
    if (audienceToken_) GameController::OnRefreshAudienceReceived.Unsubscribe(audienceToken_);
}

void TopPanelController::DescribeFields(engine::Fields<TopPanelController>& f) {
    f.Add("MoneyLabel", &TopPanelController::MoneyLabel).Add("AudienceLabel", &TopPanelController::AudienceLabel);
}

} // namespace game
