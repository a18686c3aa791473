#pragma once
// The game's command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;   // run this many frames, then quit
    std::string savePath;         // empty: the user's data directory
    std::string dataDir;          // empty: found next to the binary or in the working directory
    std::string scene = "Studio";
    std::uint64_t seed = 1;       // a window without --seed or --frames draws a fresh one
    bool seedSet = false;
    std::string logPath;          // empty: next to the save
    std::string inputPath;
    std::string dumpStatePath;
    bool bot = false;             // the balance bot plays (headless, as fast as it goes)
    std::string purchasesPath;    // the bot's purchases file
    std::string eventsPath;       // the analytics file; empty: next to the save
    bool offline = false;         // the device reports no network
    int width = 1080;
    int height = 1920;
    bool sizeSet = false;         // --size given: also the window's size
    bool windowed = false;        // a window even when no display is announced
    std::string screenshotPath;   // after the last frame, the window's picture as PNG
    bool report = false;          // print the time to the first frame and the frame times
    bool checkData = false;       // check the data folder and its scene instead of playing
    bool help = false;
};

// Throws std::runtime_error with a message for the user.
Options ParseOptions(int argc, char** argv);
const char* UsageText();
// Whether this run should open a window: asked for by --windowed or --screenshot, or a display is there.
bool WantsWindow(const Options& options);

} // namespace app
