#pragma once
// The hidden debug panel: five quick taps on a hidden button open it; its buttons add currency.
#include "engine/scene/Fields.h"

namespace game {

class CheatPanel : public engine::Component {
public:
    // Designer values.
    engine::GameObject* CheatPanelObject = nullptr;
    float MaxClickTime = 1.f;  // seconds from the first tap in which the five must come

    int CountButtonClick = 0;
    float CurClickTime = 0.f;

    // Bound to buttons in the scene.
    void AddButtonClick();
    void AddMoney();
    void AddAudience();
    void Close();

    void Start() override;
    void Update() override;

    static void DescribeFields(engine::Fields<CheatPanel>& f);
};

} // namespace game
