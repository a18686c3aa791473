// The studio's first screen as the player sees it, from the real game's --screenshot (offscreen, no
// display needed): the top panel's balances and the tutorial's dialog are drawn as readable text, in
// English and in Chinese.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

constexpr int kW = 540, kH = 960;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // The dark ink of the interface's labels, in a band of rows (fractions from the top).
    std::vector<bool> Ink(double top, double bottom) const {
        std::vector<bool> ink;
        for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                ink.push_back(p[0] < 100 && p[1] < 90 && p[2] < 120 && p[2] >= p[1]);
            }
        return ink;
    }
};

int Count(const std::vector<bool>& v) {
    int n = 0;
    for (bool b : v) n += b;
    return n;
}

class InterfaceScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ts-interface-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // First starts on devices in these locales, 90 frames in; the runs go side by side.
    std::vector<Picture> Shoot(const std::vector<std::string>& locales) {
        std::string cmd;
        for (const auto& locale : locales)
            cmd += "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LC_ALL= LANGUAGE= LANG=" + locale + " " +
                   TS_GAME_BINARY + " --data " TS_DATA_DIR " --save " + (dir / (locale + ".db")).string() +
                   " --log " + (dir / (locale + ".log")).string() + " --frames 90 --size " + std::to_string(kW) +
                   "x" + std::to_string(kH) + " --screenshot " + (dir / (locale + ".png")).string() +
                   " >/dev/null 2>&1 & ";
        // A run that fails writes no picture, which the test then reports.
        (void)std::system((cmd + "wait").c_str());
        std::vector<Picture> pictures;
        for (const auto& locale : locales) {
            Picture& p = pictures.emplace_back();
            int n = 0;
            const fs::path shot = dir / (locale + ".png");
            if (unsigned char* px = stbi_load(shot.c_str(), &p.width, &p.height, &n, 3)) {
                p.rgb.assign(px, px + static_cast<std::size_t>(p.width) * p.height * 3);
                stbi_image_free(px);
            }
        }
        return pictures;
    }

    fs::path dir;
};

TEST_F(InterfaceScreenshotTest, BalancesAndTheDialogAreWrittenInTheDevicesLanguage) {
    const auto pictures = Shoot({"en_US.UTF-8", "zh_CN.UTF-8"});
    const Picture& en = pictures[0];
    const Picture& zh = pictures[1];
    ASSERT_EQ(en.width, kW) << "the English run wrote no screenshot";
    ASSERT_EQ(zh.width, kW) << "the Chinese run wrote no screenshot";
    for (const Picture* p : {&en, &zh}) {
        // The balances sit in the top panel; the first lesson's dialog near the bottom.
        EXPECT_GT(Count(p->Ink(0.0, 0.1)), 150);
        EXPECT_GT(Count(p->Ink(0.75, 1.0)), 800);
    }
    // The same numbers above, another script below.
    const auto enTop = en.Ink(0.0, 0.1), zhTop = zh.Ink(0.0, 0.1);
    const auto enDialog = en.Ink(0.75, 1.0), zhDialog = zh.Ink(0.75, 1.0);
    int topDiffer = 0, dialogDiffer = 0;
    for (std::size_t i = 0; i < enTop.size(); ++i) topDiffer += enTop[i] != zhTop[i];
    for (std::size_t i = 0; i < enDialog.size(); ++i) dialogDiffer += enDialog[i] != zhDialog[i];
    EXPECT_LT(topDiffer, Count(enTop) / 4);
    EXPECT_GT(dialogDiffer, Count(enDialog) / 2);
}

} // namespace
