/*
 * Ties the scene field names of a Text to its members, with alignment given by name through the
 * shared table.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::DescribeFields(Fields<Text>& f) {
    f.Add("text", &Text::text)
        .Add("font", &Text::font)
        .Add("fontSize", &Text::fontSize)
        .Add("lineSpacing", &Text::lineSpacing)
        .Enum("alignment", &Text::alignment, TextAlignmentNames())
        .Color("color", &Text::color)
        .Add("raycastTarget", &Text::raycastTarget);
}

} // namespace engine
