#pragma once
// One language in the settings window: a tap on it switches the game to that language at once. The
// entry of the language in use is marked.
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/localization/LanguageSubscription.h"

namespace engine {
class Image;
}

namespace game {

class LanguageOption : public engine::Component {
public:
    // Designer values.
    std::string Language;  // "en", "ru", "es", "pt", "zh", "ja", "ko", "de" or "fr"
    glm::vec4 ChosenColor{0.95f, 0.71f, 0.2f, 1.f};
    glm::vec4 OtherColor{1.f, 1.f, 1.f, 1.f};

    void Choose();
    bool IsChosen() const;

    void Start() override;

    static void DescribeFields(engine::Fields<LanguageOption>& f);

private:
    void Mark();

    engine::Image* image_ = nullptr;
    LanguageSubscription language_;
};

} // namespace game
