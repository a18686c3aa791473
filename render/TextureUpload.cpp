/*
 * Fills the bound 2D texture with a picture and its whole chain of smaller levels, each filtered
 * from the one above. The caller binds the texture first and keeps its pixels.
 */
#include "render/TextureUpload.h"

#include <algorithm>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_resize.h>

namespace render {

void UploadMipmapped(int width, int height, const unsigned char* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<unsigned char> above(rgba, rgba + static_cast<std::size_t>(width) * height * 4), below;
    int level = 0;
    // Halves down to 1 x 1 with neither side below 1: 5 x 3 gives 2 x 1, then 1 x 1.
    while (width > 1 || height > 1) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.resize(static_cast<std::size_t>(w) * h * 4);
        // The pictures are premultiplied (or opaque), so a plain filter of all four channels is right.
        stbir_resize_uint8(above.data(), width, height, 0, below.data(), w, h, 0, 4);
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        // The new level becomes the next source, and the old storage is reused.
        above.swap(below);
        width = w;
        height = h;
    }
}

} // namespace render
