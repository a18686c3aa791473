#pragma once
// Put beside the house adverts' panel: gives the panel its texts in the player's language, and again
// after every change of it (the panel is the host's and knows no dictionary).
#include "engine/core/Component.h"
#include "engine/scene/FieldCheck.h"
#include "engine/scene/Fields.h"
#include "game/localization/LanguageSubscription.h"

namespace game {

class HouseAdTexts : public engine::Component {
public:
    void Start() override;

    static void DescribeFields(engine::Fields<HouseAdTexts>&) {}
    static void CheckFields(const HouseAdTexts& self, engine::FieldCheck& check);

private:
    void Apply();

    LanguageSubscription language_;
};

} // namespace game
