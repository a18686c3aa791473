/*
 * Hands four translated texts to the house advert panel on the same object, once at start and
 * again whenever language_ reports a change. Without a panel, Start logs the fact and follows
 * nothing.
 */
#include "game/ads/HouseAdTexts.h"

#include "engine/core/GameObject.h"
#include "engine/services/HouseAdPanel.h"
#include "game/config/CheckedTables.h"
#include "game/ui/TextLabel.h"

namespace game {

// These are the keys Apply translates, so the two lists must change together. They sit in code,
// hence the empty field name.
void HouseAdTexts::CheckFields(const HouseAdTexts&, engine::FieldCheck& check) {
    if (const auto* tables = check.Data<CheckedTables>())
        for (const char* key : {"AdSponsored", "AdRewardedTitle", "AdWatching", "AdRewarded"})
            tables->NeedsTranslation(check, "", key);
}

void HouseAdTexts::Start() {
    if (!gameObject()->GetComponent<engine::HouseAdPanel>()) {
        Log(gameObject()->Path() + ": HouseAdTexts finds no HouseAdPanel on its object; the adverts stay in English");
        return;
    }
    language_.Follow([this] { Apply(); });
    Apply();
}

void HouseAdTexts::Apply() {
    auto* panel = gameObject()->GetComponent<engine::HouseAdPanel>();
    if (!panel) return;
    panel->SetTexts({Translate("AdSponsored"), Translate("AdRewardedTitle"), Translate("AdWatching"),
                     Translate("AdRewarded")});
}

} // namespace game
