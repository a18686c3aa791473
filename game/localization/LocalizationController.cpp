/*
 * Stores the chosen language, serves its texts and fonts, and feeds queued texts to labels. The
 * preference is the single source: each question about the language goes through CurrentLanguage,
 * while the dictionary holds just one column of the table and must be rebuilt after a change.
 * ChangeLanguage does that by raising the event to which Awake subscribed LoadDictionary. The
 * queue runs apart from this, as a routine that takes finished texts from AddToPool and does not
 * translate them again when the language changes.
 */
#include "game/localization/LocalizationController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"

namespace game {

namespace {

constexpr const char* kTable = "Localizations/Localization";
// DumpState spells this key out again, so the two must change together.
constexpr const char* kLanguageKey = "CurrentLanguage";

constexpr const char* kLatinFont = "NotoSans-Regular.ttf";
constexpr const char* kLatinTextMeshFont = "DejaVuSans.ttf";
// Ends in "#" because CjkPreset appends the face number.
constexpr const char* kCjkCollection = "NotoSansCJK-Regular.ttc#";

constexpr float kEnglishLineSpacing = -77.2f;
constexpr float kOtherLineSpacing = 0.f;

using LocalLanguage = LocalizationController::LocalLanguage;

bool IsOneOf(std::string_view _value, std::initializer_list<std::string_view> _options) {
    return std::find(_options.begin(), _options.end(), _value) != _options.end();
}

} // namespace

void LocalizationController::LocalDictionaryWord::DescribeFields(engine::RecordFields<LocalDictionaryWord>& f) {
    f.Add("Key", &LocalDictionaryWord::Key)
        .Add("English", &LocalDictionaryWord::English)
        .Add("Russian", &LocalDictionaryWord::Russian)
        .Add("German", &LocalDictionaryWord::German)
        .Add("French", &LocalDictionaryWord::French)
        .Add("Spanish", &LocalDictionaryWord::Spanish)
        .Add("Chinese", &LocalDictionaryWord::Chinese)
        .Add("Korean", &LocalDictionaryWord::Korean)
        .Add("Japanese", &LocalDictionaryWord::Japanese)
        .Add("Portuguese", &LocalDictionaryWord::Portuguese);
}

std::pair<std::string, std::string> LocalizationController::LocalDictionary::GetValue(int id, LocalLanguage language) const {
    // at() throws on an id outside the table; a negative id becomes a huge index and throws too.
    const LocalDictionaryWord& word = Words.at(static_cast<std::size_t>(id));
    switch (language) {
    case LocalLanguage::RU: return {word.Key, word.Russian};
    case LocalLanguage::ES: return {word.Key, word.Spanish};
    case LocalLanguage::PT: return {word.Key, word.Portuguese};
    case LocalLanguage::CH: return {word.Key, word.Chinese};
    case LocalLanguage::JP: return {word.Key, word.Japanese};
    case LocalLanguage::KO: return {word.Key, word.Korean};
    case LocalLanguage::DE: return {word.Key, word.German};
    case LocalLanguage::FR: return {word.Key, word.French};
    default: return {word.Key, word.English};  // EN and anything unknown
    }
}

LocalizationController::FontPreset LocalizationController::LatinPreset() { return {kLatinFont, kLatinTextMeshFont}; }

// Face 2 gives "NotoSansCJK-Regular.ttc#2", used for both kinds of label, unlike the Latin preset
// with its two separate files.
LocalizationController::FontPreset LocalizationController::CjkPreset(int _face) {
    const std::string font = kCjkCollection + std::to_string(_face);
    return {font, font};
}

// The codes cannot be derived from the enumeration's names: CH is "zh" and JP is "ja".
std::string_view LocalizationController::CodeOf(LocalLanguage _language) {
    switch (_language) {
    case LocalLanguage::RU: return "ru";
    case LocalLanguage::ES: return "es";
    case LocalLanguage::PT: return "pt";
    case LocalLanguage::CH: return "zh";
    case LocalLanguage::JP: return "ja";
    case LocalLanguage::KO: return "ko";
    case LocalLanguage::DE: return "de";
    case LocalLanguage::FR: return "fr";
    default: return "en";
    }
}

// Searches through CodeOf, so the two directions cannot disagree. The match is exact: "EN" or
// "en-US" gives nullopt. A new language needs its entry in kAllLanguages as well as its case in
// CodeOf to be found here.
std::optional<LocalLanguage> LocalizationController::FromCode(std::string_view _code) {
    for (const LocalLanguage language : kAllLanguages)
        if (CodeOf(language) == _code) return language;
    return std::nullopt;
}

LocalLanguage LocalizationController::LanguageForSystem(std::string_view _locale) {
    const auto cut = _locale.find_first_of("-_");
    // Without a separator cut is npos, and substr then takes the whole locale.
    const std::string_view language = _locale.substr(0, cut);
    // Chinese is only told apart by its script or its region ("zh-Hans-CN", "zh-TW"); plain "zh" says neither.
    const bool hasRegion = cut != std::string_view::npos && cut + 1 < _locale.size();
    // "uk-UA" is cut to "uk" and gets Russian. "zh-TW" gets Chinese, while "zh", and also "zh-"
    // with nothing after the separator, falls through to English.
    if (IsOneOf(language, {"ru", "uk", "be"})) return LocalLanguage::RU;
    if (language == "es") return LocalLanguage::ES;
    if (language == "pt") return LocalLanguage::PT;
    if (language == "zh" && hasRegion) return LocalLanguage::CH;
    if (language == "ja") return LocalLanguage::JP;
    if (language == "ko") return LocalLanguage::KO;
    if (language == "de") return LocalLanguage::DE;
    // Our French texts are complete, so a French device gets them.
    if (language == "fr") return LocalLanguage::FR;
    return LocalLanguage::EN;
}

LocalLanguage LocalizationController::CurrentLanguage() {
    // Decided once per installation: a later change of the device's language does not move it.
    if (!prefs().HasKey(kLanguageKey)) SetCurrentLanguage(LanguageForSystem(host().systemLanguage));
    // The stored number is cast unchecked: a value such as 42 passes through, and the switches in
    // this class treat it as English by their default branches.
    return static_cast<LocalLanguage>(prefs().GetInt(kLanguageKey, static_cast<int>(LocalLanguage::EN)));
}

void LocalizationController::SetCurrentLanguage(LocalLanguage _value) {
    prefs().SetInt(kLanguageKey, static_cast<int>(_value));
}

void LocalizationController::ChangeLanguage(LocalLanguage _value) {
    // Must come before the event, because LoadDictionary reads the stored language again to pick
    // its column.
    SetCurrentLanguage(_value);
    OnLanguageChanged.Raise();
}

std::string LocalizationController::GetTranslate(const std::string& _key) {
    // Covers a caller that asks before Awake has run. After a failed load the dictionary is empty
    // but present, so the load is not tried again for each text.
    if (!_currentDictionary) LoadDictionary();
    const auto found = _currentDictionary->find(_key);
    if (found != _currentDictionary->end()) return found->second;
    // insert reports true only for a key not yet in the set. The set is not cleared on a language
    // change, so a key is logged once in the controller's life, not once per language.
    if (reportedMissing_.insert(_key).second)
        Log(std::string(kTable) + ": no text for the key \"" + _key + "\"; the key is shown instead");
    return _key;
}

const LocalizationController::FontPreset& LocalizationController::GetFont() {
    // The result refers to a member of the controller, so a caller that may outlive it has to copy
    // the names.
    switch (CurrentLanguage()) {
    case LocalLanguage::RU: return _russian;
    case LocalLanguage::ES: return _spanish;
    case LocalLanguage::PT: return _portuguese;
    case LocalLanguage::CH: return _chinese;
    case LocalLanguage::JP: return _japanese;
    case LocalLanguage::KO: return _korean;
    case LocalLanguage::DE: return _german;
    case LocalLanguage::FR: return _french;
    default: return _english;  // EN and anything unknown
    }
}

float LocalizationController::GetLineSpacing() {
    switch (CurrentLanguage()) {
    case LocalLanguage::RU:
    case LocalLanguage::ES:
    case LocalLanguage::PT:
    case LocalLanguage::CH:
    case LocalLanguage::JP:
    case LocalLanguage::KO:
    case LocalLanguage::DE: return kOtherLineSpacing;
    default: return kEnglishLineSpacing;  // EN, FR and anything unknown
    }
}

bool LocalizationController::WritesDecimalComma() {
    switch (CurrentLanguage()) {
    case LocalLanguage::RU:
    case LocalLanguage::ES:
    case LocalLanguage::PT:
    case LocalLanguage::DE:
    case LocalLanguage::FR: return true;
    default: return false;
    }
}

void LocalizationController::AddToPool(LabelText _pair) {
    // Both the object and the text must match. A second, different text for the same label is
    // queued behind the first, and the later one is what stays on the label.
    if (std::find(_translatorPool.begin(), _translatorPool.end(), _pair) != _translatorPool.end()) return;
    _translatorPool.push_back(std::move(_pair));
}

void LocalizationController::Awake() {
    Instance.Claim(this, scene());
    _translatorPool.clear();
    // The token is not kept: the event is a member of this same object, so both go together.
    OnLanguageChanged.Subscribe([this] { LoadDictionary(); });
    LoadDictionary();
    StartRoutine(TranslatorPool());
}

// The first row of a key wins. A broken or missing table stops the start like the other tables; the
// dictionary is then left empty, and every label shows its key.
void LocalizationController::LoadDictionary() {
    // Replaces the old dictionary before anything can fail, so a failed reload does not leave the
    // former language's texts in use.
    _currentDictionary.emplace();
    const auto text = resources().LoadText(kTable);
    if (!text) {
        host().ReportFatal(std::string(kTable) + ": table not found (" + resources().Describe(kTable) + ")");
        return;
    }
    LocalDictionary dictionary;
    try {
        dictionary.Words = engine::ReadRecords<LocalDictionaryWord>(kTable, *text);
    } catch (const engine::DataError& e) {
        host().ReportFatal(e.what());
        return;
    }
    const LocalLanguage language = CurrentLanguage();
    for (std::size_t id = 0; id < dictionary.Words.size(); ++id) {
        auto [key, value] = dictionary.GetValue(static_cast<int>(id), language);
        // try_emplace leaves an existing entry alone, which is what makes the first row win.
        _currentDictionary->try_emplace(std::move(key), std::move(value));
    }
}

// Runs for as long as the routine is kept alive and takes at most one entry per pass, oldest
// first, so a long queue spreads its label writes over several frames.
engine::Routine LocalizationController::TranslatorPool() {
    co_await engine::WaitForEndOfFrame();
    for (;;) {
        if (!_translatorPool.empty()) {
            // Copied, not referenced, because the next line erases the entry from the vector.
            const LabelText pair = _translatorPool.front();
            _translatorPool.erase(_translatorPool.begin());
            ApplyToLabel(pair);
            Log(std::to_string(_translatorPool.size()) + " counterx");
        }
        // Stands outside the condition so that an empty queue also yields; otherwise the loop
        // would spin without ever giving control back.
        co_await engine::WaitForSeconds(0);
    }
}

void LocalizationController::ApplyToLabel(const LabelText& _pair) {
    engine::GameObject* object = _pair.first;
    // A text-mesh label takes precedence when an object has both kinds. A null object makes both
    // lookups null and ends in the log branch.
    if (auto* textMesh = object ? object->GetComponent<engine::TextMeshLabel>() : nullptr) {
        textMesh->text = _pair.second;
    } else if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) {
        label->text = _pair.second;
    } else {
        Log((object ? object->Path() : std::string("(no object)")) + ": no text label for the queued text \"" +
            _pair.second + "\"; it is dropped");
    }
}

namespace {

// A key left out keeps the preset's default font.
LocalizationController::FontPreset ReadFontPreset(const engine::SceneJson& _value, LocalizationController::FontPreset preset) {
    if (!_value.is_object()) engine::FieldTypeError("an object with \"Normal\" and \"TextMesh\"", _value);
    // An unknown key throws, so a misspelt one does not pass unnoticed with the default font still
    // in place.
    for (const auto& [key, font] : _value.items()) {
        if (key == "Normal") preset.Normal = engine::ReadString(font);
        else if (key == "TextMesh") preset.TextMesh = engine::ReadString(font);
        else throw std::runtime_error("unknown font preset key \"" + key + "\" (expected \"Normal\" or \"TextMesh\")");
    }
    return preset;
}

// The member's present value goes in as the starting preset, so a scene that gives only "Normal"
// for _korean keeps the face 1 font for its text-mesh labels.
template <class T>
void AddPreset(engine::Fields<T>& _f, const char* _name, LocalizationController::FontPreset T::*_member) {
    _f.Custom(_name, [_member](T& _self, const engine::SceneJson& _value, engine::FieldContext&) {
        _self.*_member = ReadFontPreset(_value, _self.*_member);
    });
}

} // namespace

void LocalizationController::DescribeFields(engine::Fields<LocalizationController>& f) {
    AddPreset(f, "_english", &LocalizationController::_english);
    AddPreset(f, "_russian", &LocalizationController::_russian);
    AddPreset(f, "_spanish", &LocalizationController::_spanish);
    AddPreset(f, "_chinese", &LocalizationController::_chinese);
    AddPreset(f, "_german", &LocalizationController::_german);
    AddPreset(f, "_french", &LocalizationController::_french);
    AddPreset(f, "_korean", &LocalizationController::_korean);
    AddPreset(f, "_portuguese", &LocalizationController::_portuguese);
    AddPreset(f, "_japanese", &LocalizationController::_japanese);
}

// The stored value as it is, so a dump shows a language the game does not know as well.
void LocalizationController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    // Reads the preference directly because CurrentLanguage would choose and store a language when
    // none is set; a dump must not alter the save. Before that first choice the entry is null.
    const engine::PreferenceStore& prefs = scene.GetHost().prefs;
    dump["language"] = prefs.HasKey("CurrentLanguage") ? engine::StateDump(prefs.GetInt("CurrentLanguage"))
                                                       : engine::StateDump(nullptr);
}

} // namespace game
