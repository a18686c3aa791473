/*
 * Packs glyph bitmaps into one square picture and remembers where each one went. Get answers a
 * repeated request from its map; otherwise it measures the glyph, takes room from Reserve and
 * draws it there. Touch and the revision record the change for whoever uploads the picture. When
 * Get returns nothing, Grow or Clear can make room; after Clear, places handed out earlier no
 * longer hold their glyphs.
 */
#include "render/text/GlyphAtlas.h"

#include <algorithm>

#include "render/text/FontLibrary.h"

namespace render {

namespace {
constexpr int kPadding = 1;  // so neighbours do not bleed into each other under linear filtering
}

// Takes the first shelf that fits, or opens a new one after the last. A padded height of 16
// accepts shelves of 16 to 21, as 16 * 4 = 64 is still at least 21 * 3 = 63.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    if (pw > size_ || ph > size_) return false;
    // Shelves a little taller than the glyph are fine; much taller waste the row.
    for (auto& shelf : shelves_) {
        if (ph <= shelf.height && ph * 4 >= shelf.height * 3 && shelf.x + pw <= size_) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += pw;
            return true;
        }
    }
    if (nextShelfY_ + ph > size_) return false;
    shelves_.push_back({nextShelfY_, ph, pw});
    x = 0;
    y = nextShelfY_;
    nextShelfY_ += ph;
    return true;
}

std::optional<AtlasGlyph> GlyphAtlas::Get(const FontFace& face, char32_t codepoint, int pixelSize) {
    const Key key{&face, codepoint, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const float scale = face.ScaleForEm(static_cast<float>(pixelSize));
    const int glyph = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyph, scale, scale, &x0, &y0, &x1, &y1);

    AtlasGlyph g;
    g.advance = static_cast<float>(advance) * scale;
    g.offsetX = static_cast<float>(x0);
    g.offsetY = static_cast<float>(y0);
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    if (w > 0 && h > 0) {
        // Nothing is cached on failure, so the same request can succeed after Grow or Clear.
        if (!Reserve(w, h, g.x, g.y)) return std::nullopt;
        g.w = w;
        g.h = h;
        stbtt_MakeGlyphBitmap(&face.info, pixels_.data() + static_cast<std::size_t>(g.y) * size_ + g.x, w, h, size_,
                              scale, scale, glyph);
        Touch(g.y, g.y + h);
        ++revision_;
    }
    glyphs_.emplace(key, g);
    return g;
}

void GlyphAtlas::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    shelves_.clear();
    nextShelfY_ = 0;
    ++revision_;
    Touch(0, size_);
}

bool GlyphAtlas::Grow(int largest) {
    if (size_ * 2 > largest) return false;
    const int size = size_ * 2;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size, 0);
    // The row length changes, so rows are copied one at a time; the x and y of cached glyphs and
    // shelves stay valid.
    for (int y = 0; y < size_; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * size_, size_,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * size);
    pixels_ = std::move(pixels);
    size_ = size;
    ++revision_;
    Touch(0, size_);
    return true;
}

void GlyphAtlas::Touch(int first, int end) {
    // An empty range is replaced, not merged: its 0 would pull the minimum up to the first row.
    if (dirtyFirst_ == dirtyEnd_) {
        dirtyFirst_ = first;
        dirtyEnd_ = end;
    } else {
        dirtyFirst_ = std::min(dirtyFirst_, first);
        dirtyEnd_ = std::max(dirtyEnd_, end);
    }
}

} // namespace render
