#pragma once
// Lays a label's text out in its rectangle: lines from "<br>" and newlines, wrapped at the rectangle's
// width (between words, and between CJK characters), aligned, spaced by the line spacing, and each
// character drawn with the first face of the chain that has it.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/TextLayout.h"

namespace render {

struct FontFace;
class GlyphAtlas;

struct PlacedGlyph {
    glm::vec2 min{0.f}, max{0.f};  // on the screen, pixels, y up
    int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<std::u32string> lines;  // after wrapping
    glm::vec2 min{0.f}, max{0.f};       // the ink's bounds of the laid-out lines (pen extents)
    bool atlasFull = false;             // some glyphs did not fit: clear the atlas and lay out again
};

struct TextStyle {
    float pixelSize = 14.f;   // the em size on the screen
    float lineSpacing = 1.f;  // times the first face's line height
    engine::TextAlignment alignment = engine::TextAlignment::UpperLeft;
    bool wrap = true;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// `rectMin`/`rectMax`: the label's rectangle on the screen. An empty chain lays out nothing.
TextBlock LayOutText(std::string_view text, const std::vector<const FontFace*>& chain, const TextStyle& style,
                     glm::vec2 rectMin, glm::vec2 rectMax, GlyphAtlas& atlas);

} // namespace render
