#pragma once
// For a component that writes translated texts by code: it calls back after every language change,
// once the texts have reloaded, and lets go of the controller when the component goes.
#include <functional>

#include "engine/core/Event.h"

namespace game {

class LocalizationController;

class LanguageSubscription {
public:
    LanguageSubscription() = default;
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;
    ~LanguageSubscription() { Reset(); }

    // Nothing happens in a scene without a LocalizationController. A second call replaces the first.
    void Follow(std::function<void()> _onChange);
    void Reset();

private:
    LocalizationController* to_ = nullptr;
    engine::Event::Token token_ = 0;
};

} // namespace game
