/*
 * Makes dated copies of the save beside it, and replaces the live save either with another file's
 * values or with the player's settings alone. Export, import and reset have the host pause and
 * resume, so that the components write what they hold, before the preference store makes the copy.
 * Import and reset give up when that copy fails, before a value is replaced, and on success they
 * ask the host for a reload so that the studio starts from the new values. The daily copy is made
 * in Start, which then deletes the oldest ones.
 */
#include "game/save/SaveKeeper.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/text/Format.h"
#include "engine/text/NumericText.h"
#include "game/ui/TextLabel.h"

namespace game {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDailySuffix = ".daily-";
constexpr const char* kExportPrefix = "talent-studio-export-";
// The player's own choices stay through a reset; only the progress goes.
constexpr const char* kSettingsKeys[] = {"CurrentLanguage", "SettingsSound", "SettingsMusic", "BuyAmount"};
constexpr int kLanguages = 9;
// Inclusive: a level of 1000000 passes and 1000001 is refused.
constexpr int kLargestCount = 1000000;

// Local time, so a new day starts at the player's midnight. The longest format used here gives 15
// characters, well inside the buffer.
std::string Stamp(const char* _format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, _format, &local);
    return text;
}

// substr stops at the end of a short text, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(std::string_view _text, std::string_view _prefix) { return _text.substr(0, _prefix.size()) == _prefix; }

// The rule of each family of keys the game writes: what kind of value, and its range.
enum class Kind { Amount, Flag, Count, Language, Unknown };

// The names must match the stored keys letter for letter, odd spelling included; a corrected
// spelling here would turn those keys into Unknown.
Kind KindOf(std::string_view _key) {
    if (_key == "CurrentCountMoney" || _key == "CurrentCountAudience" ||
        StartsWith(_key, "CurrentMoneyRevenueFromEquipment_") || StartsWith(_key, "CurrenAudienceRevenueFromEquipment_"))
        return Kind::Amount;
    if (_key == "TutorComplete" || _key == "SettingsSound" || _key == "SettingsMusic" || StartsWith(_key, "Purchased_"))
        return Kind::Flag;
    if (_key == "CountHumanPassedCasting" || StartsWith(_key, "Level_") || StartsWith(_key, "CurrentLevel_"))
        return Kind::Count;
    if (_key == "CurrentLanguage") return Kind::Language;
    return Kind::Unknown;
}

// Returns the reason for refusal, or nothing when the value passes. get_if gives null for a value
// of the other type, so a wrong type fails in the same test as a wrong range.
std::optional<std::string> CheckValue(const std::string& _key, const engine::PreferenceStore::Value& _value, Kind _kind) {
    const int* number = std::get_if<int>(&_value);
    const std::string* text = std::get_if<std::string>(&_value);
    switch (_kind) {
    case Kind::Amount: {
        // Amounts are stored as text and read in the invariant culture, so the player's language
        // does not change how a decimal sign is read. Infinity and NaN are refused along with
        // negatives.
        const auto amount = text ? engine::ParseGeneral(*text, engine::Culture::Invariant()) : std::nullopt;
        if (!amount || !std::isfinite(*amount) || *amount < 0) return "\"" + _key + "\" is no amount of zero or more";
        return std::nullopt;
    }
    case Kind::Flag:
        if (!number || (*number != 0 && *number != 1)) return "\"" + _key + "\" is neither 0 nor 1";
        return std::nullopt;
    case Kind::Count:
        if (!number || *number < 0 || *number > kLargestCount) return "\"" + _key + "\" is out of range";
        return std::nullopt;
    case Kind::Language:
        if (!number || *number < 0 || *number >= kLanguages) return "\"" + _key + "\" names no language";
        return std::nullopt;
    case Kind::Unknown: break;
    }
    return std::nullopt;
}

} // namespace

// Stops at the first fault. Only keys with a rule count as known, so an empty file, or one whose
// keys all passed merely by being in the current save, is still refused.
std::optional<std::string> SaveKeeper::CheckValues(const engine::PreferenceStore::Values& _values,
                                                   const engine::PreferenceStore::Values& _current) {
    int known = 0;
    for (const auto& [key, value] : _values) {
        const Kind kind = KindOf(key);
        if (kind == Kind::Unknown) {
            // A key of a part of the game with no rule here is taken when this save has it too, as the
            // same kind of value.
            const auto mine = _current.find(key);
            if (mine == _current.end() || mine->second.index() != value.index())
                return "the key \"" + key + "\" is not one this game writes";
            continue;
        }
        if (auto fault = CheckValue(key, value, kind)) return fault;
        ++known;
    }
    if (known == 0) return std::string("it holds nothing of this game");
    return std::nullopt;
}

std::vector<std::string> SaveKeeper::DailyBackups(const std::string& _save) {
    std::vector<std::string> found;
    // A store without a file has no copies, and an empty name would make the prefix match any file
    // starting with the bare suffix.
    if (_save.empty()) return found;
    const fs::path save(_save);
    const std::string prefix = save.filename().string() + kDailySuffix;
    std::error_code ec;
    const fs::path folder = save.has_parent_path() ? save.parent_path() : fs::path(".");
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (StartsWith(entry.path().filename().string(), prefix)) found.push_back(entry.path().string());
    // The date in the name sorts them by age.
    std::sort(found.begin(), found.end());
    return found;
}

void SaveKeeper::Start() {
    const std::string& save = prefs().Path();
    if (save.empty()) return;
    const std::string today = save + kDailySuffix + Stamp("%Y%m%d");
    std::error_code ec;
    // The first copy of the day stands; later starts on that day neither overwrite it nor prune.
    if (fs::exists(today, ec)) return;
    std::string error;
    if (!prefs().BackupTo(today, error)) {
        Log("Could not copy the save aside for today (" + today + "): " + error);
        return;
    }
    auto daily = DailyBackups(save);
    // With five copies, 0 + 3 and 1 + 3 are below 5, so the two oldest go. The sum is used because
    // size() - 3 would wrap round when there are fewer than three.
    for (std::size_t i = 0; i + kDailyKept < daily.size(); ++i) fs::remove(daily[i], ec);
}

void SaveKeeper::Say(const std::string& _key, const std::string& _detail) {
    LastMessage = engine::Format(Translate(_key), _detail);
    Log(LastMessage);
}

// The owners write what they hold, as when the game goes to the background, so the copy is of now.
bool SaveKeeper::SetAside(const std::string& _suffix, std::string& _file) {
    host().Pause(true);
    host().Pause(false);
    std::string error;
    // _file is filled in before the copy is tried, so it holds the name even on failure.
    if (!prefs().BackupTo(_file = prefs().Path() + _suffix, error)) {
        Say("SaveCopyFailed", error);
        return false;
    }
    return true;
}

std::string SaveKeeper::ExportSave() {
    if (prefs().Path().empty()) {
        Say("SaveCopyFailed", "no save file");
        return {};
    }
    host().Pause(true);
    host().Pause(false);
    const fs::path file = fs::path(prefs().Path()).parent_path() / (kExportPrefix + Stamp("%Y%m%d-%H%M%S") + ".db");
    std::string error;
    if (!prefs().BackupTo(file.string(), error)) {
        Say("SaveCopyFailed", error);
        return {};
    }
    Say("SaveExported", file.filename().string());
    return file.string();
}

std::string SaveKeeper::NewestExport() const {
    if (prefs().Path().empty()) return {};
    std::vector<std::string> found;
    std::error_code ec;
    const fs::path folder = fs::path(prefs().Path()).parent_path();
    for (const auto& entry : fs::directory_iterator(folder.empty() ? fs::path(".") : folder, ec))
        if (StartsWith(entry.path().filename().string(), kExportPrefix)) found.push_back(entry.path().string());
    // The paths share folder and prefix, so the stamp, written from year down to second, decides
    // the order and the last is the newest.
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.back();
}

bool SaveKeeper::ImportSave(const std::string& _path) {
    std::string why;
    auto values = engine::PreferenceStore::ReadSaveFile(_path, why);
    if (values) {
        if (auto fault = CheckValues(*values, prefs().All())) why = *fault, values.reset();
    }
    if (!values) {
        Say("SaveImportRefused", fs::path(_path).filename().string() + ": " + why);
        return false;
    }
    std::string kept;
    // Comes after the checks, so a refused file leaves no backup behind, and before ReplaceAll,
    // which drops the values being kept.
    if (!SetAside(".before-import-" + Stamp("%Y%m%d-%H%M%S"), kept)) return false;
    prefs().ReplaceAll(*values);
    if (!prefs().Flush()) {
        Say("SaveCopyFailed", "the save could not be written");
        return false;
    }
    Say("SaveImported", fs::path(kept).filename().string());
    host().RequestReload();
    return true;
}

bool SaveKeeper::ResetProgress() {
    std::string kept;
    if (!prefs().Path().empty() && !SetAside(".reset-" + Stamp("%Y%m%d-%H%M%S"), kept)) return false;
    // Copied out before ReplaceAll clears them. A setting that was never stored is skipped and
    // stays absent.
    engine::PreferenceStore::Values settings;
    for (const char* key : kSettingsKeys)
        if (auto it = prefs().All().find(key); it != prefs().All().end()) settings.insert(*it);
    prefs().ReplaceAll(settings);
    prefs().Flush();
    Say("SaveReset", fs::path(kept).filename().string());
    host().RequestReload();
    return true;
}

} // namespace game
