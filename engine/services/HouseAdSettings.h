#pragma once
// How the house adverts behave: the settings tests turn to make loads and displays fail.
#include <cstdint>

namespace engine {

struct HouseAdSettings {
    double loadSeconds = 2.0;          // from a load request to loaded or failed
    double fillRate = 1.0;             // share of loads that get an advert
    double displayFailRate = 0.0;      // share of shows that fail to display
    double interstitialCloseAfter = 5.0;  // seconds before the interstitial may be closed
    double rewardedSeconds = 15.0;     // length of the rewarded video
    std::uint64_t seed = 1;            // of the fill and display draws
};

} // namespace engine
