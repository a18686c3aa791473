/*
 * Redraws the advert panel from the ad SDK's state every frame. Start, Update and Close end in
 * Refresh, which copies the current advert into ad_, switches the panel object to match and fills
 * the labels. Close and Click hand the player's action to the SDK, which decides whether it
 * counts.
 */
#include "engine/services/HouseAdPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
void SetText(Text* label, const std::string& text) {
    if (label) label->text = text;
}
} // namespace

void HouseAdPanel::DescribeFields(Fields<HouseAdPanel>& f) {
    f.Add("Panel", &HouseAdPanel::Panel)
        .Add("TitleLabel", &HouseAdPanel::TitleLabel)
        .Add("CountdownLabel", &HouseAdPanel::CountdownLabel)
        .Add("ProgressLabel", &HouseAdPanel::ProgressLabel)
        .Add("CloseButton", &HouseAdPanel::CloseButton)
        .Method("Close", &HouseAdPanel::Close)
        .Method("Click", &HouseAdPanel::Click);
}

void HouseAdPanel::Start() {
    if (!Panel) Log(gameObject()->Path() + ": the advert panel has no Panel object; adverts show nothing");
    Refresh();
}

// NOTE: the panel follows the SDK every frame rather than listening, so it also shows what a show made
// before its first frame put on screen.
void HouseAdPanel::Update() { Refresh(); }

void HouseAdPanel::Close() {
    host().services.HouseAds().CloseAd();
    // An accepted close hides the panel in this same frame; a refused one leaves the advert up.
    Refresh();
}

void HouseAdPanel::Click() { host().services.HouseAds().ClickAd(); }

void HouseAdPanel::Refresh() {
    // Showing needs no lock, so a frame without an advert stops there. CurrentAd tests again under
    // the lock, as the advert may have gone in between.
    const bool shown = host().services.HouseAds().Showing() && host().services.HouseAds().CurrentAd(ad_);
    if (Panel && Panel->ActiveSelf() != shown) Panel->SetActive(shown);
    if (!shown) return;
    const ShownHouseAd* ad = &ad_;
    const bool rewarded = ad->format == HouseAdFormat::Rewarded;
    SetText(TitleLabel, rewarded ? texts_.rewardedTitle : texts_.interstitialTitle);
    // Rounded up, so 4.2 seconds left reads 5 and the number disappears only at zero.
    const int left = static_cast<int>(std::ceil(ad->Remaining()));
    SetText(CountdownLabel, left > 0 ? std::to_string(left) : "");
    if (rewarded) {
        // 7.5 of 15 seconds gives 50. A zero length counts as 100 and avoids the division.
        const int percent = ad->length > 0 ? static_cast<int>(std::min(1.0, ad->elapsed / ad->length) * 100) : 100;
        SetText(ProgressLabel, ad->rewarded ? texts_.rewarded : Format(texts_.watching, std::to_string(percent)));
    } else {
        SetText(ProgressLabel, "");
    }
    if (CloseButton) CloseButton->interactable = ad->CanClose();
}

} // namespace engine
