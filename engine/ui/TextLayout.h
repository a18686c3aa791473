#pragma once
// What both kinds of label share: alignment in the rectangle, and the lines the renderer draws.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Scene names: "UpperLeft" ... "LowerRight".
std::span<const EnumName> TextAlignmentNames();

// The lines of a label: "<br>" and newlines (also "\r\n") break them; an empty text is one empty line.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace engine
