#pragma once
// Rasterised glyphs packed into one coverage picture (one byte a pixel), in rows of equal height.
// The renderer uploads the picture when it changed; when it is full it starts over empty and the
// labels of that frame are laid out again.
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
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
};

} // namespace render
