#pragma once
// Rasterised glyphs packed into one coverage picture (one byte a pixel), in rows of equal height.
// The renderer uploads the rows that changed; when it is full it grows (its glyphs keep their places)
// or, at its largest, starts over empty, and the labels of that frame are laid out again.
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace render {

struct FontFace;

struct AtlasGlyph {
    int x = 0, y = 0, w = 0, h = 0;  // in the atlas; w or h 0: nothing to draw (a space)
    float offsetX = 0.f, offsetY = 0.f;  // of the bitmap's top-left from the pen, pixels, y down
    float advance = 0.f;                 // pixels
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048) : size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {}

    int Size() const { return size_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Counts every change, so the renderer knows when to upload.
    std::uint64_t Revision() const { return revision_; }

    // The glyph of a character at a size in whole pixels; nothing when the atlas is full.
    std::optional<AtlasGlyph> Get(const FontFace& face, char32_t codepoint, int pixelSize);
    void Clear();
    // Twice the size, the glyphs where they were; false at `largest`.
    bool Grow(int largest);

    // The rows written since the last call to `Uploaded` (first, one past the last); empty when none.
    std::pair<int, int> DirtyRows() const { return {dirtyFirst_, dirtyEnd_}; }
    void Uploaded() { dirtyFirst_ = dirtyEnd_ = 0; }

private:
    using Key = std::tuple<const FontFace*, char32_t, int>;
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    bool Reserve(int w, int h, int& x, int& y);

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::map<Key, AtlasGlyph> glyphs_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::uint64_t revision_ = 0;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
    void Touch(int first, int end);
};

} // namespace render
