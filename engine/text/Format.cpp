/*
 * Fills numbered placeholders in one pass from left to right. Arguments go straight to the output
 * and are not scanned again, so braces inside them stay literal.
 */
#include "engine/text/Format.h"

namespace engine {

std::string FormatWith(std::string_view pattern, std::span<const std::string> arguments) {
    std::string text;
    text.reserve(pattern.size());
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // Pairs are taken before placeholders, so "{{0}}" comes out as "{0}" whatever the
        // arguments.
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            text += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const auto close = pattern.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view index = pattern.substr(i + 1, close - i - 1);
                std::size_t n = 0;
                const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), n);
                // The number must fill the braces: "0:N2" stops at the colon and fails. Then only
                // the brace is copied and scanning resumes after it, so "{x{0}" still fills its
                // inner placeholder.
                if (!index.empty() && error == std::errc{} && end == index.data() + index.size() && n < arguments.size()) {
                    text += arguments[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        text += c;
        ++i;
    }
    return text;
}

} // namespace engine
