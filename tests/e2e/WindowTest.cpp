// The windowed game: its pictures written with --screenshot (offscreen, no display needed), and the real
// window under Xvfb driven by xdotool. The Xvfb tests skip where Xvfb or xdotool is missing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "engine/storage/PreferenceStore.h"
#include "app/WindowRunner.h"
#include "e2e/RunFolder.h"
#include "e2e/XDisplay.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Image Load(const fs::path& path) {
        Image img;
        int n = 0;
        if (unsigned char* p = stbi_load(path.c_str(), &img.width, &img.height, &n, 3)) {
            img.rgb.assign(p, p + static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 3);
            stbi_image_free(p);
        }
        return img;
    }
    // (x, y) from the top-left corner, as fractions of the picture.
    std::array<int, 3> At(double fx, double fy) const {
        const int x = std::clamp(static_cast<int>(fx * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>(fy * height), 0, height - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool Reddish(std::array<int, 3> c) { return c[0] > 90 && c[0] > c[1] * 2 && c[0] > c[2] * 2; }
bool Bluish(std::array<int, 3> c) { return c[2] > 90 && c[2] > c[0] * 2 && c[2] > c[1] + 30; }
bool Dark(std::array<int, 3> c) { return c[0] < 40 && c[1] < 40 && c[2] < 40; }

class WindowTest : public test::RunFolder {
protected:
    void SetUp() override {
        RunFolder::SetUp();
        fs::create_directories(dir / "data/Scenes");
        fs::create_directories(dir / "data/Resources");
    }

    // A scene of host parts only: a camera at -10 on z looking along +z, a red box in the middle and a
    // blue one on the right.
    void WriteBoxScene() const {
        const json scene = {{"objects",
                             {{{"id", 1}, {"name", "MainCamera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                               {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}}}},
                              {{"id", 2}, {"name", "Red"}, {"position", {0, 0, 0}},
                               {"components", {{{"type", "Shape"}, {"kind", "box"}, {"size", {2, 2, 2}}, {"color", "#E02020"}}}}},
                              {{"id", 3}, {"name", "Blue"}, {"position", {2.3, 0, 0}},
                               {"components",
                                {{{"type", "Shape"}, {"kind", "sphere"}, {"size", {0.9, 0.9, 0.9}}, {"color", "#2040F0"}}}}}}}};
        std::ofstream(dir / "data/Scenes/Boxes.json") << scene.dump(1);
    }

    int RunGame(const std::string& env, const std::string& args) const {
        const std::string cmd = env + " SDL_AUDIODRIVER=dummy " + std::string(TS_GAME_BINARY) + " --save " + Path("save.db") +
                                " --log " + Path("game.log") + " " + args + " >" + Path("out.txt") + " 2>" + Path("err.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

};

// Where the camera looks, the picture shows the scene's solids, in their colours; a window of another
// shape keeps the 9:16 picture in the middle with dark bars beside it.
TEST_F(WindowTest, ScreenshotShowsTheShapesWhereTheCameraSeesThem) {
    WriteBoxScene();
    struct Case {
        const char* size;
        double left;  // where the picture begins, as a fraction of the window's width
        double width;
    };
    for (const Case& c : {Case{"540x960", 0.0, 1.0}, Case{"960x540", (960 - 303) / 2.0 / 960, 303.0 / 960}}) {
        SCOPED_TRACE(c.size);
        fs::remove(dir / "shot.png");
        ASSERT_EQ(RunGame("SDL_VIDEODRIVER=offscreen", "--data " + Path("data") + " --scene Boxes --frames 3 --size " +
                                                           c.size + " --screenshot " + Path("shot.png")),
                  0)
            << Read("err.txt");
        const Image img = Image::Load(dir / "shot.png");
        ASSERT_GT(img.width, 0) << "no picture written";
        EXPECT_EQ(img.width, std::stoi(c.size));
        auto inPicture = [&](double fx, double fy) { return img.At(c.left + fx * c.width, fy); };
        EXPECT_TRUE(Reddish(inPicture(0.5, 0.5)));
        // The box is 2 m wide at 10 m: a fifth of the picture's width on each side of the middle.
        EXPECT_FALSE(Reddish(inPicture(0.2, 0.5)));
        EXPECT_TRUE(Bluish(inPicture(0.85, 0.5)));
        EXPECT_FALSE(Reddish(inPicture(0.5, 0.1)));
        if (c.left > 0) {
            EXPECT_TRUE(Dark(img.At(c.left * 0.5, 0.5)));
            EXPECT_TRUE(Dark(img.At(1.0 - c.left * 0.5, 0.5)));
        }
    }
}

TEST_F(WindowTest, ScreenshotThatCannotBeWrittenFailsTheRun) {
    WriteBoxScene();
    EXPECT_NE(RunGame("SDL_VIDEODRIVER=offscreen",
                      "--data " + Path("data") + " --scene Boxes --frames 2 --screenshot " + Path("missing/dir/shot.png")),
              0);
    EXPECT_NE(Read("err.txt").find("missing/dir/shot.png"), std::string::npos) << Read("err.txt");
}

TEST_F(WindowTest, LosingFocusSavesBeforeTheProcessIsKilled) {
    test::Xvfb x;
    if (!x.Ok()) GTEST_SKIP() << x.why;
    test::WindowedGame game(x, "--seed 1 --save " + Path("save.db") + " --log " + Path("game.log"));
    const std::string window = x.Run("timeout 30 xdotool search --sync --name 'Talent Studio' | head -1");
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    x.Run("xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    x.Run("xdotool key 2");  // debug money, so that there is something new to save
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    {
        auto before = engine::PreferenceStore::Open(Path("save.db"), nullptr);
        ASSERT_FALSE(before.HasKey("CurrentCountMoney")) << "saved before the focus went";
    }
    // Focus to the root window: the game's window loses it.
    x.Run("xdotool windowfocus --sync $(xwininfo -root | awk '/Window id/{print $4}')");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    game.Kill();
    auto after = engine::PreferenceStore::Open(Path("save.db"), nullptr);
    EXPECT_TRUE(after.HasKey("CurrentCountMoney"));
    EXPECT_TRUE(after.HasKey("Purchased_casting"));
    EXPECT_NE(Read("game.log").find("Table Rooms/Casting"), std::string::npos) << "the game did not start: " << Read("game.log");
}

} // namespace

namespace {

// Clicks land on the game's screen where the picture shows them: bars are outside it, y turns upwards,
// and a high-density window counts in its own units.
TEST(WindowToScreen, ClicksLandInThePictureWithItsOriginBottomLeft) {
    struct Case {
        const char* what;
        glm::vec2 click;
        float scale;
        int w, h;
        glm::vec2 expected;
    };
    for (const Case& c : {Case{"top-left of a portrait window", {0, 0}, 1.f, 540, 960, {0, 960}},
                          Case{"bottom-right", {540, 960}, 1.f, 540, 960, {540, 0}},
                          Case{"middle of a wide window", {480, 270}, 1.f, 960, 540, {151.5f, 270}},
                          Case{"left bar of a wide window", {100, 270}, 1.f, 960, 540, {-228, 270}},
                          Case{"tall window, below the picture", {270, 1150}, 1.f, 540, 1200, {270, -70}},
                          Case{"double density", {135, 240}, 2.f, 540, 960, {270, 480}}}) {
        SCOPED_TRACE(c.what);
        const glm::vec2 p = app::WindowToScreen(c.click, c.scale, render::LetterBox(c.w, c.h), c.h);
        EXPECT_NEAR(p.x, c.expected.x, 0.6f);
        EXPECT_NEAR(p.y, c.expected.y, 0.6f);
    }
}

} // namespace
