#pragma once
// Pictures go to the GPU with their mipmaps made here: the software renderer makes them with a draw of its
// own, which compiles a shader variant for each size and format, the first frame's largest cost.

namespace render {

// Fills the bound GL_TEXTURE_2D with `rgba` (`width` x `height`, 4 bytes a pixel, rows packed) and every
// smaller level down to 1 x 1, each a box filter of the one above.
void UploadMipmapped(int width, int height, const unsigned char* rgba);

} // namespace render
