#pragma once
// A text-mesh label: a font asset by name and a size in canvas units.
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class TextMeshLabel : public Graphic {
public:
    // Designer values.
    std::string text;
    std::string font;  // a font asset name; empty: the renderer's default
    float fontSize = 36.f;
    TextAlignment alignment = TextAlignment::UpperLeft;

    std::vector<std::string> Lines() const { return SplitLines(text); }

    static void DescribeFields(Fields<TextMeshLabel>& f);
};

} // namespace engine
