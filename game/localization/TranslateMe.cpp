#include "game/localization/TranslateMe.h"

#include "engine/core/GameObject.h"
#include "engine/text/Format.h"
#include "game/config/CheckedTables.h"
#include "game/localization/LocalizationController.h"

namespace game {

namespace {

constexpr const char* kLineBreak = "<br>";

void ReplaceAll(std::string& _text, std::string_view _what, std::string_view _with) {
    for (auto at = _text.find(_what); at != std::string::npos; at = _text.find(_what, at + _with.size()))
        _text.replace(at, _what.size(), _with);
}

} // namespace

void TranslateMe::Start() {
    if (_useTextMesh) _tmLabel = gameObject()->GetComponent<engine::TextMeshLabel>();
    else _myLabel = gameObject()->GetComponent<engine::Text>();
    if (!_tmLabel && !_myLabel) {
        Log(gameObject()->Path() + ": TranslateMe finds no " + (_useTextMesh ? "TextMeshLabel" : "Text") +
            " on its object; the key \"" + _key + "\" is not shown");
        return;
    }
    auto* localization = LocalizationController::Instance.get();
    if (!localization) {
        Log(gameObject()->Path() + ": TranslateMe has no LocalizationController in the scene; the label keeps its text");
        return;
    }

    // Designers type line breaks into the format as "\n" or "/n".
    ReplaceAll(_format, "\\n", kLineBreak);
    ReplaceAll(_format, "/n", kLineBreak);

    subscribedTo_ = localization;
    // A language chosen in the settings brings its own font with its texts (Latin to CJK and back).
    token_ = localization->OnLanguageChanged.Subscribe([this] {
        ApplyFont();
        Translate();
    });
    ApplyFont();
    Translate();
}

// NOTE: a legacy label keeps the line spacing its designer gave it. The language's spacing (0, or
// -77.2 for English) would be a multiple of our fonts' line height: 0 stacks every line of a
// two-line label on the first, and -77.2 throws the second line far off the label.
void TranslateMe::ApplyFont() {
    auto* localization = LocalizationController::Instance.get();
    if (!_changeFont || !localization) return;
    if (_tmLabel) _tmLabel->font = localization->GetFont().TextMesh;
    else if (_myLabel) _myLabel->font = localization->GetFont().Normal;
}

void TranslateMe::OnDestroy() {
    // The controller may have gone first, as the scene closes.
    if (subscribedTo_ && subscribedTo_ == LocalizationController::Instance)
        subscribedTo_->OnLanguageChanged.Unsubscribe(token_);
    subscribedTo_ = nullptr;
}

void TranslateMe::Translate() {
    if (!LocalizationController::Instance) return;
    // A placeholder the format cannot fill stays as written, so a broken format shows and never throws.
    const std::string text = engine::Format(_format, LocalizationController::Instance->GetTranslate(_key));
    if (_tmLabel) _tmLabel->text = text;
    else if (_myLabel) _myLabel->text = text;
}

void TranslateMe::DescribeFields(engine::Fields<TranslateMe>& f) {
    f.Add("_key", &TranslateMe::_key)
        .Add("_format", &TranslateMe::_format)
        .Add("_useTextMesh", &TranslateMe::_useTextMesh)
        .Add("_changeFont", &TranslateMe::_changeFont);
}

void TranslateMe::CheckFields(const TranslateMe& self, engine::FieldCheck& check) {
    if (const auto* tables = check.Data<CheckedTables>()) tables->NeedsTranslation(check, "_key", self._key);
}

} // namespace game
