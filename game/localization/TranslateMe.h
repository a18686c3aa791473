#pragma once
// Put next to a label of the interface: the label shows the current language's text of a key, placed
// into a format, and takes the language's font.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeshLabel.h"

namespace game {

class LocalizationController;

class TranslateMe : public engine::Component {
public:
    // Designer values.
    std::string _key;
    std::string _format = "{0}";  // "{0}" stands for the text; "\n" and "/n" break the line
    bool _useTextMesh = false;    // the label is a text-mesh label, not a legacy one
    bool _changeFont = true;

    // The label on this object, found on the first frame.
    engine::Text* _myLabel = nullptr;
    engine::TextMeshLabel* _tmLabel = nullptr;

    void Start() override;
    void OnDestroy() override;

    static void DescribeFields(engine::Fields<TranslateMe>& f);
    static void CheckFields(const TranslateMe& self, engine::FieldCheck& check);

private:
    void Translate();
    void ApplyFont();

    LocalizationController* subscribedTo_ = nullptr;
    engine::Event::Token token_ = 0;
};

} // namespace game
