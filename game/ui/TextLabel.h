#pragma once
// A text label of either kind a window may use: a legacy label or a text-mesh label. Designers point
// at the label's object; an object with neither kind is an error at load.
#include <string>

#include "engine/scene/Fields.h"

namespace engine {
class Text;
class TextMeshLabel;
} // namespace engine

namespace game {

class TextLabel {
public:
    // The label on the object (the text-mesh one when it has both); null gives an empty label.
    // Throws when the object has no label at all.
    static TextLabel On(engine::GameObject* _object);

    // An empty label takes no text and reads as empty.
    void Set(const std::string& _text);
    std::string Get() const;
    engine::GameObject* Object() const;
    explicit operator bool() const { return legacy_ || mesh_; }

private:
    engine::Text* legacy_ = nullptr;
    engine::TextMeshLabel* mesh_ = nullptr;
};

// A label field of a component: "NameRoomLabel": "@Canvas/RoomWindow/Name".
template <class T>
void AddLabel(engine::Fields<T>& f, std::string _name, TextLabel T::*_member) {
    f.Custom(std::move(_name), [_member](T& self, const engine::SceneJson& v, engine::FieldContext& ctx) {
        ctx.DeferObject(engine::ReadReference(v), [&self, _member](engine::GameObject* o) { self.*_member = TextLabel::On(o); });
    });
}

// The current language's text of a key; the key itself when the studio has no dictionary.
std::string Translate(const std::string& _key);

} // namespace game
