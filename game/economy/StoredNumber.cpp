/*
 * Guards the save against unusable numbers in both directions: a write skips a value that is not
 * finite, and a read replaces one that is broken or negative.
 */
#include "game/economy/StoredNumber.h"

#include <cmath>
#include <string>

#include "engine/core/Host.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/NumericText.h"

namespace game {

void WriteStoredNumber(engine::Host& host, std::string_view key, double value) {
    // "Infinity" in the save would end every purchase for good at the next start.
    if (!std::isfinite(value)) {
        host.log.Write("Not saving " + std::string(key) + ": it is not a finite number; the save keeps its last value");
        return;
    }
    host.prefs.SetString(key, engine::FormatGeneral(value, engine::Culture::Invariant()));
}

double ReadStoredNumber(engine::Host& host, std::string_view key, std::string_view defaultText) {
    // The default is parsed in the invariant form whatever the device's culture; if it does not
    // parse, the fallback is 0.
    const double fallback = engine::ParseGeneral(defaultText, engine::Culture::Invariant()).value_or(0.0);
    // A missing key is the normal first start, so it gives the fallback without a log line or a
    // refusal.
    if (!host.prefs.HasKey(key)) return fallback;
    const std::string text = host.prefs.ReadText(key, defaultText);
    auto value = engine::ParseGeneral(text, host.culture);
    if (!value || !std::isfinite(*value)) {
        host.prefs.Refuse(key, "holds \"" + text.substr(0, 40) + "\", which is no finite number");
        return fallback;
    }
    if (*value < 0) {
        host.prefs.Note("Save: " + std::string(key) + " was " + text + ", below 0; read as 0");
        return 0.0;
    }
    return *value;
}

} // namespace game
