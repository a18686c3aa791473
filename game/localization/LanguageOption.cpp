/*
 * Keeps one settings entry in step with the current language. Choose does not recolour anything
 * itself: it asks the controller to change the language, and the resulting event runs Mark on
 * every entry that follows it, so the old choice loses its colour as the new one gains it.
 */
#include "game/localization/LanguageOption.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/localization/LocalizationController.h"
#include "game/ui/FeedbackRequests.h"

namespace game {

void LanguageOption::DescribeFields(engine::Fields<LanguageOption>& f) {
    f.Add("Language", &LanguageOption::Language)
        .Color("ChosenColor", &LanguageOption::ChosenColor)
        .Color("OtherColor", &LanguageOption::OtherColor)
        .Method("Choose", &LanguageOption::Choose);
}

void LanguageOption::Start() {
    image_ = gameObject()->GetComponent<engine::Image>();
    // An unknown code is only logged: the entry then keeps OtherColor, and Choose returns before
    // the click sound.
    if (!LocalizationController::FromCode(Language))
        Log(gameObject()->Path() + ": LanguageOption names no language the game knows (\"" + Language + "\")");
    language_.Follow([this] { Mark(); });
    // Follow only subscribes, so the first marking is done here.
    Mark();
}

bool LanguageOption::IsChosen() const {
    auto* localization = LocalizationController::Instance.get();
    const auto language = LocalizationController::FromCode(Language);
    return localization && language && localization->CurrentLanguage() == *language;
}

void LanguageOption::Choose() {
    auto* localization = LocalizationController::Instance.get();
    const auto language = LocalizationController::FromCode(Language);
    if (!localization || !language) return;
    SoundRequests::Request(SoundType::UiClick);
    if (localization->CurrentLanguage() != *language) localization->ChangeLanguage(*language);
}

void LanguageOption::Mark() {
    if (image_) image_->color = IsChosen() ? ChosenColor : OtherColor;
}

} // namespace game
