/*
 * Lets window code write and read a label without knowing which of two text components holds it.
 * On picks the component once, and Set, Get and Object then go to it. Translate looks up the words
 * that such labels show.
 */
#include "game/ui/TextLabel.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"
#include "game/localization/LocalizationController.h"

namespace game {

TextLabel TextLabel::On(engine::GameObject* _object) {
    TextLabel label;
    if (!_object) return label;
    label.mesh_ = _object->GetComponent<engine::TextMeshLabel>();
    // The legacy label is looked for only without a mesh label, so the two pointers are never both
    // set.
    if (!label.mesh_) label.legacy_ = _object->GetComponent<engine::Text>();
    if (!label) throw std::runtime_error("object \"" + _object->Path() + "\" has no text label (Text or TextMeshLabel)");
    return label;
}

void TextLabel::Set(const std::string& _text) {
    if (mesh_) mesh_->text = _text;
    else if (legacy_) legacy_->text = _text;
}

std::string TextLabel::Get() const {
    if (mesh_) return mesh_->text;
    if (legacy_) return legacy_->text;
    return {};
}

engine::GameObject* TextLabel::Object() const {
    if (mesh_) return mesh_->gameObject();
    if (legacy_) return legacy_->gameObject();
    return nullptr;
}

std::string Translate(const std::string& _key) {
    return LocalizationController::Instance ? LocalizationController::Instance->GetTranslate(_key) : _key;
}

} // namespace game
