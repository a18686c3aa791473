/*
 * Reads the framebuffer back, turns it upright, makes it opaque and writes it as a PNG. It has to
 * run while the wanted frame is still in the framebuffer that GL reads from.
 */
#include "render/Screenshot.h"

#include <cstring>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace render {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture: the window has no size";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom, a PNG's at the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> line(row);
    // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 and rows 1
    // and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = pixels.data() + static_cast<std::size_t>(y) * row;
        unsigned char* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    // Blending can leave any alpha in the framebuffer, which would make parts of the PNG
    // see-through.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(row))) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

} // namespace render
