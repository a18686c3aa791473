#include "game/economy/StoredNumber.h"

#include <cmath>
#include <string>

#include "engine/core/Host.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/NumericText.h"

namespace game {

void WriteStoredNumber(engine::Host& host, std::string_view key, double value) {
    host.prefs.SetString(key, engine::FormatGeneral(value, engine::Culture::Invariant()));
}

double ReadStoredNumber(engine::Host& host, std::string_view key, std::string_view defaultText) {
    const std::string text = host.prefs.GetString(key, defaultText);
    // A balance of "Infinity" or "NaN" would end every purchase for good: it counts as damaged.
    if (auto value = engine::ParseGeneral(text, host.culture); value && std::isfinite(*value)) return *value;
    host.log.Write("Unreadable saved number for " + std::string(key) + ": \"" + text + "\", using " +
                   std::string(defaultText));
    return engine::ParseGeneral(defaultText, engine::Culture::Invariant()).value_or(0.0);
}

} // namespace game
