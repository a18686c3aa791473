#pragma once
// The current framebuffer as a PNG file.
#include <string>

namespace render {

// Reads `width` x `height` pixels from the bottom-left of the framebuffer being drawn. False with the reason.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace render
