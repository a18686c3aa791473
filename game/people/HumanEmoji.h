#pragma once
// The emoji bubble over a person: pops up with a picture for a second, turned towards the camera.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class HumanEmoji : public engine::Component {
public:
    // Designer values.
    std::vector<std::string> AllEmoji;             // sprite names, addressed by index (0..4 are used)
    engine::GameObject* EmojiContainer = nullptr;  // carries the SpriteRenderer of the bubble

    engine::GameObject* MainCamera = nullptr;  // the object tagged "MainCamera", taken at the first frame
    bool Showing = false;

    static void DescribeFields(engine::Fields<HumanEmoji>& f);

    // An id outside AllEmoji shows nothing.
    void ShowEmoji(int _id);

    void Start() override;
    void Update() override;

private:
    engine::Routine PlayShowAnimation();
};

} // namespace game
