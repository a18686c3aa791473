// The 9:16 picture inside windows of every shape: as large as fits, centred, never empty.
#include <gtest/gtest.h>

#include "render/Renderer.h"

namespace {

// Each window size goes through LetterBox and the whole rectangle is compared. The expected
// numbers round down: 960 x 540 gives a width of 540 * 9 / 16 = 303.75, kept as 303, and x = (960
// - 303) / 2 = 328.
TEST(LetterBox, LargestCentredPortraitPicture) {
    struct Case {
        int w, h;
        render::Viewport expected;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{960, 540, {328, 0, 303, 540}},
                          Case{1000, 960, {230, 0, 540, 960}}, Case{540, 1200, {0, 120, 540, 960}},
                          Case{0, 0, {0, 0, 1, 1}}, Case{1, 5000, {0, 2499, 1, 1}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const render::Viewport v = render::LetterBox(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
    }
}

} // namespace
