/*
 * Ties the names of the sprite's designer values to its members.
 */
#include "engine/gfx/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::DescribeFields(Fields<SpriteRenderer>& f) {
    f.Add("sprite", &SpriteRenderer::sprite).Color("color", &SpriteRenderer::color).Add("visible", &SpriteRenderer::visible);
}

} // namespace engine
