#pragma once
// The bar at the top of the screen: the money and audience balances in their short form.
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/localization/LanguageSubscription.h"

namespace game {

class TopPanelController : public engine::Component {
public:
    // Designer values.
    engine::Text* MoneyLabel = nullptr;
    engine::Text* AudienceLabel = nullptr;

    void UpdateMoneyUI();
    void UpdateAudienceUI();

    void Start() override;
    void OnDestroy() override;

    static void DescribeFields(engine::Fields<TopPanelController>& f);

private:
    engine::Event::Token moneyToken_ = 0;
    engine::Event::Token audienceToken_ = 0;
    LanguageSubscription language_;
};

} // namespace game
