#pragma once
// A legacy label: a font by name with its size and line spacing.
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    // Designer values.
    std::string text;
    std::string font;  // a font name; empty: the renderer's default
    int fontSize = 14;
    float lineSpacing = 1.f;  // times the font's line height
    TextAlignment alignment = TextAlignment::UpperLeft;

    std::vector<std::string> Lines() const { return SplitLines(text); }

    static void DescribeFields(Fields<Text>& f);
};

} // namespace engine
