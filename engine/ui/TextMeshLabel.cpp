/*
 * Ties the scene field names of a TextMeshLabel to its members; unlike Text, it has no line
 * spacing field to read.
 */
#include "engine/ui/TextMeshLabel.h"

namespace engine {

void TextMeshLabel::DescribeFields(Fields<TextMeshLabel>& f) {
    f.Add("text", &TextMeshLabel::text)
        .Add("font", &TextMeshLabel::font)
        .Add("fontSize", &TextMeshLabel::fontSize)
        .Enum("alignment", &TextMeshLabel::alignment, TextAlignmentNames())
        .Color("color", &TextMeshLabel::color)
        .Add("raycastTarget", &TextMeshLabel::raycastTarget);
}

} // namespace engine
