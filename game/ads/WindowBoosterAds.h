#pragma once
// The booster window: shows a booster's offer and starts the rewarded video that pays it.
#include "engine/scene/Fields.h"
#include "game/ui/TextLabel.h"
#include "game/ui/Window.h"

namespace game {

class Booster;

class WindowBoosterAds : public Window {
public:
    // Designer values.
    TextLabel ValueLabel;
    TextLabel NameLabel;
    TextLabel DescLabel;

    // The booster whose offer is open; null while the window is closed.
    Booster* CurrentBooster = nullptr;

    void InitBooster(Booster& _booster);
    WindowBoosterAds() : Window(Slide{.shownY = 465.f, .hiddenY = -1500.f}) {}

    void CloseWindow() override;
    void ShowVideoReward();
    void Retranslate() override;

    double GetCurrentReward() const { return CurrentReward; }

    static void DescribeFields(engine::Fields<WindowBoosterAds>& f);

private:
    void OnAdSuccesed();
    void OnAdCancel();

    double CurrentReward = 0.0;
};

} // namespace game
