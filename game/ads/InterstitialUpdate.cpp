#include "game/ads/InterstitialUpdate.h"

#include "game/ads/Ads.h"
#include "game/tutorial/TutorRequests.h"

namespace game {

namespace {
constexpr double kTickSeconds = 1.0;
}

void InterstitialUpdate::Start() {
    Instance.Claim(this, scene());
    InterstitialRequests::Current.Claim(this, scene());
    StartRoutine(InterstitialUpdateLogic());
}

engine::Routine InterstitialUpdate::InterstitialUpdateLogic() {
    for (;;) {
        co_await engine::WaitForSeconds(kTickSeconds);
        ++currentTimeWithoutAdsShow;
        if (currentTimeWithoutAdsShow >= maxTimeWithoutAdsShow) {
            // A video on screen would refuse it: the attempt waits for the screen, second by second.
            if (Zanthel::Ads::Ads::Showing()) {
                currentTimeWithoutAdsShow = maxTimeWithoutAdsShow;
                continue;
            }
            ShowInterstitial();
            // An attempt that showed nothing is lost all the same.
            currentTimeWithoutAdsShow = 0;
        }
    }
}

void InterstitialUpdate::ShowInterstitial() {
    if (!TutorRequests::IsComplete()) return;
    using Zanthel::Ads::Ads;
    Ads::Show(Ads::AdType::Interstitial, [this] { OnAdSuccesed(); }, [this] { OnAdCancel(); });
}

void InterstitialUpdate::OnAdCancel() { Log("Interstitial Ad: Closed"); }

} // namespace game
