#pragma once
// The house adverts' full-screen panel: the stand-in SDK's own display, drawn with the game's widgets.
// It sits on an object that stays active and switches `Panel` on while an advert is shown.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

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

    void Start() override;
    void Update() override;
    // The close button and a tap on the advert itself.
    void Close();
    void Click();

    static void DescribeFields(Fields<HouseAdPanel>& f);

private:
    void Refresh();
};

} // namespace engine
