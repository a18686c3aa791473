// Images: native size from the sprite's file, a missing sprite handled, the fill held in range.
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary sprite folder and a scene with one filled image stretched over its
// canvas. The constructor writes the files and points the sprite library at them before loading
// the scene; the destructor deletes the folder.
class ImageTest : public test::UiFixture {
protected:
    ImageTest() {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::path(::testing::TempDir()) / ("sprites-" + std::to_string(::getpid()));
        fs::create_directories(dir / "UI");
        const std::vector<unsigned char> pixels(64 * 32 * 4, 255);
        // The last argument is the row stride in bytes: 64 pixels of 4 channels. Sprite names
        // leave out the extension, so this file is "UI/Coin".
        stbi_write_png((dir / "UI" / "Coin.png").c_str(), 64, 32, 4, pixels.data(), 64 * 4);
        std::ofstream(dir / "Broken.png") << "not a picture";
        host->sprites.SetRoot(dir.string());
        Load(R"({"objects": [{"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"id": 2, "name": "Coin", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "Image", "sprite": "UI/Coin", "imageType": "Filled", "fillAmount": 0.25}]}]}]})");
        image = host->scene.Find("UI/Coin")->GetComponent<engine::Image>();
        rect = host->scene.Find("UI/Coin")->GetComponent<engine::RectTransform>();
    }
    ~ImageTest() override { fs::remove_all(dir); }

    // The two pointers below refer to components in the host's scene and do not own them.
    fs::path dir;
    engine::Image* image = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelSize) {
    EXPECT_EQ(image->type, engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    image->SetNativeSize();
    EXPECT_EQ(rect->anchorMax, rect->anchorMin);  // no longer stretched
    EXPECT_EQ(rect->sizeDelta, glm::vec2(64.f, 32.f));
    EXPECT_EQ(rect->ScreenRect().Size(), glm::vec2(64.f, 32.f));

    // Keeping the proportions inside a square: the full width, half the height, placed by the pivot.
    rect->sizeDelta = {200.f, 200.f};
    // The sprite is 64 x 32, twice as wide as high, so a 200 x 200 square holds it at 200 x 100.
    image->preserveAspect = true;
    const engine::UiRect drawn = image->DrawRect();
    EXPECT_EQ(drawn.Size(), glm::vec2(200.f, 100.f));
    EXPECT_EQ(drawn.Center(), rect->ScreenCenter());
}

TEST_F(ImageTest, AMissingSpriteGetsTheDefaultSizeAndOneLogLine) {
    // A file that does not exist, one that cannot be decoded, and a name that leads out of the
    // sprite folder.
    for (const char* name : {"UI/Gone", "Broken", "../escape"}) {
        image->sprite = name;
        image->SetNativeSize();
        // The repeated call shows that a missing sprite is logged once per name, which the count
        // of 3 below relies on.
        image->SetNativeSize();
        EXPECT_EQ(rect->sizeDelta, glm::vec2(engine::SpriteLibrary::kMissingSize)) << name;
        image->preserveAspect = true;
        // Without a sprite there are no proportions to keep, so the whole rectangle is drawn.
        EXPECT_EQ(image->DrawRect().Size(), rect->ScreenRect().Size()) << name;
    }
    int lines = 0;
    for (const auto& line : log->lines) lines += line.rfind("Sprite not found: ", 0) == 0;
    EXPECT_EQ(lines, 3);
    EXPECT_TRUE(log->Contains("Sprite not found: \"UI/Gone\""));
}

TEST_F(ImageTest, TheFillAmountStaysBetweenEmptyAndFull) {
    const struct {
        float set, got;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {7.f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->FillAmount(), c.got) << c.set;
    }
}

} // namespace
