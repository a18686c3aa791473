#include "game/localization/LanguageSubscription.h"

#include "game/localization/LocalizationController.h"

namespace game {

void LanguageSubscription::Follow(std::function<void()> _onChange) {
    Reset();
    to_ = LocalizationController::Instance;
    if (to_) token_ = to_->OnLanguageChanged.Subscribe(std::move(_onChange));
}

void LanguageSubscription::Reset() {
    // The controller may have gone first, as the scene closes.
    if (to_ && to_ == LocalizationController::Instance) to_->OnLanguageChanged.Unsubscribe(token_);
    to_ = nullptr;
}

} // namespace game
