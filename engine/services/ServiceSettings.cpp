/*
 * Builds the service settings in three stages: read two JSON files, let environment variables
 * replace values, then check the shape of the keys and unit ids. The shape checks come last so
 * that they judge the value in force, whichever source gave it; a misshapen file value that a
 * variable replaces raises no error. A missing file only adds a note, while a malformed one throws
 * SettingsError at once. Shape errors name the place and the expected form, not the value, which
 * may be secret.
 */
#include "engine/services/ServiceSettings.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/json/JsonDocument.h"
#include "engine/storage/WholeFile.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kUnitIdLength = 16;
constexpr std::size_t kAttributionKeyLength = 32;

// The length must match exactly. `ok` is a plain function pointer, so a lambda passed here cannot
// capture anything.
bool AllOf(const std::string& s, std::size_t length, bool (*ok)(char)) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!ok(c)) return false;
    return true;
}

// A missing file gives nullopt; one that is not a JSON object is an error.
std::optional<Json> ReadObject(const std::filesystem::path& path, const std::string& shown) {
    const auto text = ReadWholeFile(path.string());
    if (!text) return std::nullopt;
    Json j;
    try {
        j = ParseJsonDocument(*text);
    } catch (const JsonParseError& e) {
        // Byte 0 is taken as having no position to report, so the exception's own message is used.
        if (e.byte == 0) throw SettingsError(shown + ": " + e.what());
        // The parser's byte offset, without the text around it: the file holds secrets.
        throw SettingsError(shown + ": not valid JSON (at byte " + std::to_string(e.byte) + ")");
    }
    if (!j.is_object()) throw SettingsError(shown + ": expected a JSON object");
    return j;
}

// Reads members of one JSON object and notes every key asked for, present or not, so that NoOthers
// can find strays. An absent key leaves the output as it was, which is how defaults survive. The
// object is held by reference and must outlive the reader.
class Reader {
public:
    Reader(const Json& j, std::string shown) : j_(j), shown_(std::move(shown)) {}

    void String(const char* key, std::string& out) {
        seen_.push_back(key);
        if (!j_.contains(key)) return;
        if (!j_[key].is_string()) throw SettingsError(shown_ + ": " + key + ": expected a string");
        out = j_[key].get<std::string>();
    }
    void Number(const char* key, double& out, double lo, double hi) {
        seen_.push_back(key);
        if (!j_.contains(key)) return;
        const Json& v = j_[key];
        // Both bounds are allowed, and integers pass as well as fractions. The type is tested
        // first, since get on a non-number would throw a different exception. A FillRate of 1.5
        // gives "expected a number from 0 to 1".
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
            throw SettingsError(shown_ + ": " + key + ": expected a number from " + Text(lo) + " to " + Text(hi));
        out = v.get<double>();
    }
    void Whole(const char* key, std::uint64_t& out) {
        seen_.push_back(key);
        if (!j_.contains(key)) return;
        // The parser stores -1 as signed and 1.0 as floating point, so both are refused.
        if (!j_[key].is_number_unsigned()) throw SettingsError(shown_ + ": " + key + ": expected a whole number");
        out = j_[key].get<std::uint64_t>();
    }
    // Null means the key is absent. The pointer leads into the parsed document and is valid only
    // as long as that is.
    const Json* Object(const char* key) {
        seen_.push_back(key);
        if (!j_.contains(key)) return nullptr;
        if (!j_[key].is_object()) throw SettingsError(shown_ + ": " + key + ": expected an object");
        return &j_[key];
    }
    // A misspelt key would otherwise be ignored without a word.
    void NoOthers() const {
        // Call this after all the reads: a key not yet asked for would count as unknown.
        for (const auto& [k, v] : j_.items()) {
            bool known = false;
            for (const auto& s : seen_) known = known || s == k;
            if (!known) throw SettingsError(shown_ + ": unknown key \"" + k + "\"");
        }
    }

private:
    static std::string Text(double v) {
        std::ostringstream s;
        // The stream drops trailing zeros, so a limit of 3600.0 reads "3600" in the message.
        s << v;
        return s.str();
    }
    const Json& j_;
    std::string shown_;
    std::vector<std::string> seen_;
};

void Check(bool ok, const std::string& where, const char* shape) {
    if (!ok) throw SettingsError(where + ": expected " + shape);
}

constexpr const char* kSdkKeyShape = "86 letters, digits, '_' or '-'";
constexpr const char* kUnitIdShape = "16 lower-case hexadecimal digits";
constexpr const char* kAttributionShape = "32 upper-case letters or digits";

} // namespace

std::optional<std::string> ReadProcessEnvironment(const std::string& name) {
    // A variable set to nothing gives an empty string, not nullopt, so it still counts as set.
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

bool IsAdSdkKeyShape(const std::string& key) {
    return AllOf(key, kSdkKeyLength, [](char c) {
        // Plain range comparisons do not depend on the locale, as isalnum would.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool IsAdUnitIdShape(const std::string& id) {
    // Upper-case A to F is refused, even though it is valid hexadecimal.
    return AllOf(id, kUnitIdLength, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsAttributionKeyShape(const std::string& key) {
    return AllOf(key, kAttributionKeyLength, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

ServiceSettings LoadServiceSettings(const std::string& settingsDir, const EnvironmentReader& environment,
                                    std::vector<std::string>* notes) {
    namespace fs = std::filesystem;
    ServiceSettings s;
    const std::string adsShown = "Settings/Ads.json";
    const std::string attributionShown = "Settings/Attribution.json";

    if (auto ads = ReadObject(fs::path(settingsDir) / "Ads.json", adsShown)) {
        Reader r(*ads, adsShown);
        r.String("SdkKey", s.adSdkKey);
        r.String("InterstitialUnitId", s.interstitialUnitId);
        r.String("RewardedUnitId", s.rewardedUnitId);
        if (const Json* house = r.Object("HouseAds")) {
            // The longer label makes nested errors read "Settings/Ads.json: HouseAds: FillRate:
            // ...".
            Reader h(*house, adsShown + ": HouseAds");
            HouseAdSettings& a = s.houseAds;
            h.Number("LoadSeconds", a.loadSeconds, 0.0, 3600.0);
            h.Number("FillRate", a.fillRate, 0.0, 1.0);
            h.Number("DisplayFailRate", a.displayFailRate, 0.0, 1.0);
            h.Number("InterstitialCloseAfter", a.interstitialCloseAfter, 0.0, 3600.0);
            h.Number("RewardedSeconds", a.rewardedSeconds, 0.0, 3600.0);
            h.Whole("Seed", a.seed);
            // The outer reader knows only the key HouseAds, so the keys inside need a check of
            // their own.
            h.NoOthers();
        }
        r.NoOthers();
    } else if (notes) {
        notes->push_back(adsShown + " not found: adverts will not load");
    }
    if (auto attribution = ReadObject(fs::path(settingsDir) / "Attribution.json", attributionShown)) {
        Reader r(*attribution, attributionShown);
        r.String("ApiKey", s.attributionKey);
        r.NoOthers();
    } else if (notes) {
        notes->push_back(attributionShown + " not found: the attribution key is empty");
    }

    // The file's place, or the variable that replaced it, is what a broken value is reported by.
    std::string sdkKeyFrom = adsShown + ": SdkKey", interstitialFrom = adsShown + ": InterstitialUnitId",
                rewardedFrom = adsShown + ": RewardedUnitId", attributionFrom = attributionShown + ": ApiKey";
    // Value and origin change together, so a later error names the source really used. An unset
    // variable changes neither; one set to nothing clears the file's value, which then counts as
    // not supplied. Without an environment reader the files alone decide.
    auto over = [&](const char* name, std::string& value, std::string& from) {
        if (!environment) return;
        if (auto v = environment(name)) {
            value = *v;
            from = std::string("environment variable ") + name;
        }
    };
    over("TS_AD_SDK_KEY", s.adSdkKey, sdkKeyFrom);
    over("TS_AD_INTERSTITIAL_UNIT_ID", s.interstitialUnitId, interstitialFrom);
    over("TS_AD_REWARDED_UNIT_ID", s.rewardedUnitId, rewardedFrom);
    over("TS_ATTRIBUTION_KEY", s.attributionKey, attributionFrom);

    // Empty means "not supplied"; anything else must have the account's shape.
    if (!s.adSdkKey.empty()) Check(IsAdSdkKeyShape(s.adSdkKey), sdkKeyFrom, kSdkKeyShape);
    if (!s.interstitialUnitId.empty()) Check(IsAdUnitIdShape(s.interstitialUnitId), interstitialFrom, kUnitIdShape);
    if (!s.rewardedUnitId.empty()) Check(IsAdUnitIdShape(s.rewardedUnitId), rewardedFrom, kUnitIdShape);
    if (!s.attributionKey.empty()) Check(IsAttributionKeyShape(s.attributionKey), attributionFrom, kAttributionShape);
    // Each of the four values is now empty or well shaped. The first bad one throws, so a second
    // is reported only once the first is put right.
    return s;
}

} // namespace engine
