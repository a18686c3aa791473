// The tutorial's first steps played in the real window under Xvfb with real mouse clicks (xdotool):
// two dialogs continued, the casting room bought with a click and its window opened, with pictures
// taken along the way by F12. Where to click comes from a second, headless run of the same fresh game
// stepped alongside, which is asked where each control is on the screen.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "e2e/XDisplay.h"
#include "engine/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 540, kH = 960;
constexpr int kSettleFrames = 120;  // what the real window plays, at 60 frames a second, between clicks

class WindowTutorial : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ts-window-tutorial-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // TS_KEEP_SCREENSHOTS=DIR keeps the pictures for a person to look at.
    void TearDown() override {
        if (const char* keep = std::getenv("TS_KEEP_SCREENSHOTS")) {
            fs::create_directories(keep);
            for (const auto& f : fs::directory_iterator(dir))
                if (f.path().extension() == ".png" || f.path().extension() == ".log" || f.path().extension() == ".json")
                    fs::copy_file(f.path(), fs::path(keep) / f.path().filename(), fs::copy_options::overwrite_existing);
        }
        fs::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
};

TEST_F(WindowTutorial, ClicksContinueTheDialogsBuyTheCastingRoomAndOpenItsWindow) {
    test::Xvfb x;
    if (!x.Ok()) GTEST_SKIP() << x.why;

    app::Options shadowOptions;
    shadowOptions.headless = true;
    shadowOptions.savePath = Path("shadow.db");
    shadowOptions.logPath = Path("shadow.log");
    shadowOptions.width = kW;
    shadowOptions.height = kH;
    app::GameSession shadow(shadowOptions);
    ASSERT_TRUE(shadow.Start()) << shadow.Error();
    auto settle = [&](int frames = kSettleFrames) {
        for (int i = 0; i < frames; ++i) shadow.Frame(1.f / 60.f);
    };
    settle();

    test::WindowedGame game(x, "--seed 1 --save " + Path("save.db") + " --log " + Path("game.log") + " --dump-state " +
                                   Path("dump.json") + " --size " + std::to_string(kW) + "x" + std::to_string(kH) +
                                   " --screenshot " + Path("shot.png"));
    const std::string window = x.Run("timeout 30 xdotool search --sync --name 'Talent Studio' | head -1");
    ASSERT_FALSE(window.empty()) << "the window did not appear";
    x.Run("xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto picture = [&] {
        x.Run("xdotool key F12");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    picture();  // the studio, the balances and the welcome dialog

    // The purchase's effect and the camera's glide to the new room take their time before the next tap.
    const std::pair<const char*, int> clicks[] = {{"Canvas/Tutorial/Panel/Bubble/Continue", kSettleFrames},
                                                  {"Canvas/Tutorial/Panel/Bubble/Continue", kSettleFrames},
                                                  {"Studio/Rooms/Casting/Tap", kSettleFrames},
                                                  {"Canvas/BuyRoomWindow/Buy", 2 * kSettleFrames},
                                                  {"Studio/Rooms/Casting/Tap", kSettleFrames}};
    for (const auto& [control, frames] : clicks) {
        SCOPED_TRACE(control);
        std::string why;
        const auto at = shadow.Host().ui.ScreenPointOf(control, why);
        ASSERT_TRUE(at) << why;
        auto& input = shadow.Host().input;
        input.QueueFingerDown(0, *at);
        shadow.Frame(1.f / 60.f);
        input.QueueFingerUp(0, *at);
        settle(frames);
        // The window's points start at its top-left corner.
        x.Run("xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(at->x)) + " " +
              std::to_string(kH - static_cast<int>(at->y)) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(frames * 1000 / 60));
        picture();
    }
    game.Stop();

    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(fs::exists(Path("shot-" + std::to_string(i) + ".png"))) << i;
    auto prefs = engine::PreferenceStore::Open(Path("save.db"), nullptr);
    EXPECT_EQ(prefs.GetInt("Purchased_casting"), 1) << Read("game.log");
    const auto dump = nlohmann::json::parse(Read("dump.json"));
    bool roomWindowShown = false;
    for (const auto& w : dump["windows"])
        if (w["path"] == "Canvas/RoomWindow") roomWindowShown = w["shown"].get<bool>();
    EXPECT_TRUE(roomWindowShown);
}

} // namespace
