#pragma once
// The house adverts' full-screen panel: the stand-in SDK's own display, drawn with the game's widgets.
// It sits on an object that stays active and switches `Panel` on while an advert is shown. Its texts
// are English until the game gives them in the player's language.
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/services/HouseAdSdk.h"

namespace engine {

class Button;
class Text;

class HouseAdPanel : public Component {
public:
    // Designer values.
    GameObject* Panel = nullptr;       // the backdrop and everything on it
    Text* TitleLabel = nullptr;
    Text* CountdownLabel = nullptr;    // seconds until the close button works, or of the video left
    Text* ProgressLabel = nullptr;     // the rewarded video's progress and reward
    Button* CloseButton = nullptr;

    struct Texts {
        std::string interstitialTitle = "Sponsored";
        std::string rewardedTitle = "Rewarded video";
        std::string watching = "Watch to the end for your reward ({0}%)";  // {0}: the percent watched
        std::string rewarded = "Reward granted";
    };
    // Shown from the next frame on.
    void SetTexts(Texts _texts) { texts_ = std::move(_texts); }
    const Texts& GetTexts() const { return texts_; }

    void Start() override;
    void Update() override;
    // The close button and a tap on the advert itself.
    void Close();
    void Click();

    static void DescribeFields(Fields<HouseAdPanel>& f);

private:
    void Refresh();

    Texts texts_;
    ShownHouseAd ad_;  // kept between frames for its text's room
};

} // namespace engine
