#pragma once
// The account settings of the platform services, read at start from the data folder's Settings/:
// Ads.json (the SDK key, the advert unit ids, the house adverts) and Attribution.json (the API key).
// Environment variables override the secrets: TS_AD_SDK_KEY, TS_AD_INTERSTITIAL_UNIT_ID,
// TS_AD_REWARDED_UNIT_ID, TS_ATTRIBUTION_KEY. The values are never logged.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/HouseAdSettings.h"

namespace engine {

struct ServiceSettings {
    std::string adSdkKey;            // 86 letters, digits, "_" and "-"
    std::string interstitialUnitId;  // 16 lower-case hexadecimal digits
    std::string rewardedUnitId;      // 16 lower-case hexadecimal digits
    std::string attributionKey;      // 32 upper-case letters and digits
    HouseAdSettings houseAds;
};

// A settings file or override that cannot be used; the message names the file (or variable) and the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using EnvironmentReader = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> ReadProcessEnvironment(const std::string& name);

// `notes` hears about files that are missing (their defaults apply: empty keys, adverts that never load).
// Throws SettingsError.
ServiceSettings LoadServiceSettings(const std::string& settingsDir, const EnvironmentReader& environment,
                                    std::vector<std::string>* notes = nullptr);

bool IsAdSdkKeyShape(const std::string& key);
bool IsAdUnitIdShape(const std::string& id);
bool IsAttributionKeyShape(const std::string& key);

} // namespace engine
