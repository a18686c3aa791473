#pragma once
// The interface language and its texts: chosen from the device on the first start and kept in the
// save, changed by the player in the settings window; texts by key from the "Localizations/Localization"
// table; the fonts of each language; and a queue that writes label texts one per frame.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SceneSlot.h"
#include "engine/json/RecordFields.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"

namespace game {

class LocalizationController : public engine::Component {
public:
    enum class LocalLanguage : std::int32_t { EN = 0, RU = 1, ES = 2, PT = 3, CH = 4, JP = 5, KO = 6, DE = 7, FR = 8 };

    // One row of the table: a key and its text in every language.
    struct LocalDictionaryWord {
        std::string Key;
        std::string English;
        std::string Russian;
        std::string German;
        std::string French;
        std::string Spanish;
        std::string Chinese;
        std::string Korean;
        std::string Japanese;
        std::string Portuguese;

        static void DescribeFields(engine::RecordFields<LocalDictionaryWord>& f);
    };

    struct LocalDictionary {
        std::vector<LocalDictionaryWord> Words;
        // Row `id`'s key and its text in the column of `language`.
        std::pair<std::string, std::string> GetValue(int id, LocalLanguage language) const;
    };

    // Font names the renderer loads: a font file, or a face of a collection ("NotoSansCJK-Regular.ttc#2").
    struct FontPreset {
        std::string Normal;    // for legacy labels
        std::string TextMesh;  // for text-mesh labels
    };

    using LabelText = std::pair<engine::GameObject*, std::string>;

    static inline engine::SceneSlot<LocalizationController> Instance;

    // Designer values.
    FontPreset _english = LatinPreset();
    FontPreset _russian = LatinPreset();
    FontPreset _spanish = LatinPreset();
    FontPreset _chinese = CjkPreset(2);
    FontPreset _german = LatinPreset();
    FontPreset _french = LatinPreset();
    FontPreset _korean = CjkPreset(1);
    FontPreset _portuguese = LatinPreset();
    FontPreset _japanese = CjkPreset(0);

    // Raised by ChangeLanguage: the texts reload first (subscribed at creation), then every label and
    // window that shows a text writes it again, in the order they subscribed.
    engine::Event OnLanguageChanged;

    // The stored language; on the first start it is chosen from the device's and stored.
    LocalLanguage CurrentLanguage();
    void SetCurrentLanguage(LocalLanguage _value);
    // The player's choice: stored, then every text on screen follows at once.
    void ChangeLanguage(LocalLanguage _value);

    // The nine languages in the order of the enumeration, with the short codes of the settings window.
    static constexpr LocalLanguage kAllLanguages[] = {LocalLanguage::EN, LocalLanguage::RU, LocalLanguage::ES,
                                                      LocalLanguage::PT, LocalLanguage::CH, LocalLanguage::JP,
                                                      LocalLanguage::KO, LocalLanguage::DE, LocalLanguage::FR};
    // "en", "ru", ... "fr"; "en" for a value outside the enumeration.
    static std::string_view CodeOf(LocalLanguage _language);
    static std::optional<LocalLanguage> FromCode(std::string_view _code);

    // The current language's text of `_key`. A key the table lacks gives the key itself (logged once),
    // so a missing text shows on screen instead of a blank.
    std::string GetTranslate(const std::string& _key);
    const FontPreset& GetFont();
    float GetLineSpacing();
    // Whether the language writes "1,50K" rather than "1.50K".
    bool WritesDecimalComma();
    // Queues a label text; the queue writes one per frame. An equal pair already queued is not added.
    void AddToPool(LabelText _pair);
    std::size_t PoolSize() const { return _translatorPool.size(); }

    // The language a first start picks for the device's locale ("uk-UA", "zh-Hant-TW", "zh_Hans_CN", "fr").
    static LocalLanguage LanguageForSystem(std::string_view _locale);

    void Awake() override;

    // Its part of the state dump: "language".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<LocalizationController>& f);

private:
    static FontPreset LatinPreset();
    static FontPreset CjkPreset(int _face);

    void LoadDictionary();
    engine::Routine TranslatorPool();
    void ApplyToLabel(const LabelText& _pair);

    std::optional<std::map<std::string, std::string, std::less<>>> _currentDictionary;
    std::vector<LabelText> _translatorPool;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace game
