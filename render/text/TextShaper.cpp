/*
 * Turns a string into glyph rectangles on the screen. LayOutText splits the text into lines,
 * decodes each one, picks a face and an advance for each character, and passes lines that are too
 * wide to Wrap. It then places the lines from the top down, fetching each glyph from the atlas,
 * which may rasterise it on the way. Measuring and drawing share one whole pixel size, so the
 * widths used for wrapping match the pen's steps. A full atlas ends the layout early with
 * atlasFull set.
 */
#include "render/text/TextShaper.h"

#include <algorithm>
#include <cmath>

#include "render/text/FontLibrary.h"
#include "render/text/GlyphAtlas.h"

namespace render {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Chinese and Japanese lines may break between any two characters; Korean, like Latin, between words.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation and small kana, which must not start a line.
bool ClosesLine(char32_t c) {
    // The ASCII marks are listed too, because they can follow a CJK character directly, where a
    // break would otherwise be allowed.
    static constexpr std::u32string_view kClosing =
        U"。，、．！？：；）」』】〉》ー…％,.!?:;)%・〜ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return kClosing.find(c) != std::u32string_view::npos;
}

// U+3000 is the full-width space of CJK text. The no-break space U+00A0 is not listed, so words
// joined by it stay together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

struct Measured {
    char32_t codepoint;
    const FontFace* face;
    float advance;
};

// The advance in pixels at that scale; no kerning between pairs is added.
float Advance(const FontFace& face, char32_t c, float scale) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(c), &advance, &bearing);
    return static_cast<float>(advance) * scale;
}

float Width(const std::vector<Measured>& line, std::size_t from, std::size_t to) {
    float w = 0.f;
    for (std::size_t i = from; i < to; ++i) w += line[i].advance;
    return w;
}

// Splits one line into pieces no wider than `width` where it can; a word longer than the width
// stays whole on its own line.
std::vector<std::vector<Measured>> Wrap(const std::vector<Measured>& line, float width) {
    std::vector<std::vector<Measured>> out;
    std::size_t start = 0;
    while (start < line.size()) {
        float w = 0.f;
        // lastBreak equal to start means that no break has been found yet.
        std::size_t end = start, lastBreak = start;
        for (; end < line.size(); ++end) {
            const char32_t c = line[end].codepoint;
            if (end > start && (IsSpace(c) || ((IsCjk(c) || IsCjk(line[end - 1].codepoint)) && !ClosesLine(c))))
                lastBreak = end;
            // A space may run past the width, since it is trimmed at the cut. With advances of 10
            // and a width of 35, "ab cd" stops at "c" (30 + 10 > 35), cuts at the space and gives
            // "ab" and "cd". Requiring end > start puts at least one character on a line, so the
            // outer loop moves on even when a single character is too wide.
            if (w + line[end].advance > width && end > start && !IsSpace(c)) break;
            w += line[end].advance;
        }
        if (end == line.size()) {
            out.emplace_back(line.begin() + static_cast<long>(start), line.end());
            break;
        }
        std::size_t cut = lastBreak > start ? lastBreak : end;
        if (lastBreak == start) {
            // One long word: keep it whole up to the next break.
            cut = end;
            while (cut < line.size() && !IsSpace(line[cut].codepoint)) ++cut;
        }
        // Spaces around the cut belong to neither line: those before it are dropped here, those
        // after it when start moves on. Otherwise they would shift centred and right-aligned
        // lines.
        std::size_t trimmed = cut;
        while (trimmed > start && IsSpace(line[trimmed - 1].codepoint)) --trimmed;
        out.emplace_back(line.begin() + static_cast<long>(start), line.begin() + static_cast<long>(trimmed));
        start = cut;
        while (start < line.size() && IsSpace(line[start].codepoint)) ++start;
    }
    if (out.empty()) out.emplace_back();
    return out;
}

} // namespace

// A bad sequence gives one U+FFFD and skips a single byte, so decoding picks up again at the next
// valid lead byte. A cut-off E2 82 at the end gives two of them.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F:
        // 0x2, then 0x82, then 0x20AC.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (next & 0x3F);
        }
        // Surrogates and values above 0x10FFFF are not characters, even when their bytes are well
        // formed.
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextBlock LayOutText(std::string_view text, const std::vector<const FontFace*>& chain, const TextStyle& style,
                     glm::vec2 rectMin, glm::vec2 rectMax, GlyphAtlas& atlas) {
    TextBlock block;
    block.min = block.max = rectMin;
    // The negated comparison also turns away NaN, which would pass a plain "less than 1" test.
    if (chain.empty() || !(style.pixelSize >= 1.f) || !std::isfinite(style.pixelSize)) return block;

    // Glyphs are rasterised at whole pixel sizes, so measure at the same size they are drawn.
    const int pixelSize = static_cast<int>(std::lround(std::min(style.pixelSize, 512.f)));
    const FontFace& main = *chain.front();
    const float mainScale = main.ScaleForEm(static_cast<float>(pixelSize));
    const float ascent = static_cast<float>(main.ascent) * mainScale;
    const float descent = static_cast<float>(main.descent) * mainScale;  // negative
    const float lineHeight = (static_cast<float>(main.ascent - main.descent + main.lineGap)) * mainScale;
    const float spacing = std::isfinite(style.lineSpacing) ? style.lineSpacing : 1.f;

    const float rectW = rectMax.x - rectMin.x;
    std::vector<std::vector<Measured>> lines;
    for (const auto& source : engine::SplitLines(text)) {
        std::vector<Measured> measured;
        for (char32_t c : DecodeUtf8(source)) {
            // Both then measure, break and draw as a space instead of asking the fonts for a
            // control character.
            if (c == U'\r' || c == U'\t') c = U' ';
            // Not null, because the chain was found non-empty above.
            const FontFace* face = FontLibrary::FaceFor(chain, c);
            measured.push_back({c, face, Advance(*face, c, face->ScaleForEm(static_cast<float>(pixelSize)))});
        }
        if (style.wrap && rectW > 0.f && Width(measured, 0, measured.size()) > rectW) {
            for (auto& piece : Wrap(measured, rectW)) lines.push_back(std::move(piece));
        } else {
            lines.push_back(std::move(measured));
        }
    }

    const int n = static_cast<int>(lines.size());
    // Line spacing stretches only the distance between baselines. With ascent 12, descent -4, no
    // gap, spacing 1 and three lines, the height is 12 + 2 * 16 + 4 = 48.
    const float step = lineHeight * spacing;
    // From the first line's top to the last line's bottom.
    const float firstTopToLastBaseline = ascent + step * static_cast<float>(n - 1);
    const float blockHeight = firstTopToLastBaseline - descent;

    // Relies on the alignments being numbered row by row, three to a row: 5 gives column 2 and row
    // 1, the right of the middle row.
    const int column = static_cast<int>(style.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(style.alignment) / 3;     // upper, middle, lower
    float top = rectMax.y;
    if (row == 1) top = (rectMin.y + rectMax.y) * 0.5f + blockHeight * 0.5f;
    else if (row == 2) top = rectMin.y + blockHeight;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    float baseline = std::round(top - ascent);

    // Starts inside out, so that the lines below pull the bounds to their own extents.
    block.min = glm::vec2(rectMax.x, rectMax.y);
    block.max = glm::vec2(rectMin.x, rectMin.y);
    for (const auto& line : lines) {
        std::u32string codepoints;
        for (const auto& m : line) codepoints.push_back(m.codepoint);
        block.lines.push_back(codepoints);

        const float width = Width(line, 0, line.size());
        float pen = rectMin.x;
        if (column == 1) pen = (rectMin.x + rectMax.x - width) * 0.5f;
        else if (column == 2) pen = rectMax.x - width;
        pen = std::round(pen);
        block.min = glm::min(block.min, glm::vec2(pen, baseline + descent));
        block.max = glm::max(block.max, glm::vec2(pen + width, baseline + ascent));

        for (const auto& m : line) {
            const auto glyph = atlas.Get(*m.face, m.codepoint, pixelSize);
            // The block is incomplete here: the glyphs placed so far are in it, the rest of this
            // line and later lines are not.
            if (!glyph) {
                block.atlasFull = true;
                return block;
            }
            if (glyph->w > 0 && glyph->h > 0) {
                PlacedGlyph g;
                // The pen keeps its fraction and only the drawn position is rounded, so errors do
                // not add up: an advance of 7.4 puts glyphs at 0, 7, 15 and 22.
                const float left = std::round(pen) + glyph->offsetX;
                // The atlas offset counts down while the screen counts up. With baseline 100,
                // offsetY -10 and height 12, the glyph spans 98 to 110.
                g.min = glm::vec2(left, baseline - glyph->offsetY - static_cast<float>(glyph->h));
                g.max = glm::vec2(left + static_cast<float>(glyph->w), baseline - glyph->offsetY);
                g.atlasX = glyph->x;
                g.atlasY = glyph->y;
                g.atlasW = glyph->w;
                g.atlasH = glyph->h;
                block.glyphs.push_back(g);
            }
            pen += m.advance;
        }
        // A rounded step keeps each later baseline on a whole pixel, like the first.
        baseline -= std::round(step);
    }
    return block;
}

} // namespace render
