/*
 * Supplies the alignment names for scene files and cuts label text into lines in one pass from
 * left to right.
 */
#include "engine/ui/TextLayout.h"

#include <array>

namespace engine {

std::span<const EnumName> TextAlignmentNames() {
    static constexpr std::array<EnumName, 9> kNames{{
        {"UpperLeft", static_cast<int>(TextAlignment::UpperLeft)},
        {"UpperCenter", static_cast<int>(TextAlignment::UpperCenter)},
        {"UpperRight", static_cast<int>(TextAlignment::UpperRight)},
        {"MiddleLeft", static_cast<int>(TextAlignment::MiddleLeft)},
        {"MiddleCenter", static_cast<int>(TextAlignment::MiddleCenter)},
        {"MiddleRight", static_cast<int>(TextAlignment::MiddleRight)},
        {"LowerLeft", static_cast<int>(TextAlignment::LowerLeft)},
        {"LowerCenter", static_cast<int>(TextAlignment::LowerCenter)},
        {"LowerRight", static_cast<int>(TextAlignment::LowerRight)},
    }};
    return kNames;
}

std::vector<std::string> SplitLines(std::string_view text) {
    constexpr std::string_view kBreak = "<br>";
    // Starts with one line, so the result is never empty and back() is valid; "a<br>" gives "a"
    // and an empty line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        // Near the end compare looks at fewer characters, so a cut-off "<br" does not match and
        // stays as text.
        if (text.compare(i, kBreak.size(), kBreak) == 0) {
            lines.emplace_back();
            i += kBreak.size();
        } else if (text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lines.emplace_back();
            i += text[i] == '\r' ? 2 : 1;
        } else {
            // A '\r' without a '\n' after it also lands here and is kept.
            lines.back() += text[i++];
        }
    }
    return lines;
}

} // namespace engine
