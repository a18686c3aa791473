/*
 * Turns the command line into an Options value, holds the help text and decides whether the run
 * gets a window. ParseOptions walks the arguments once, taking an option's value from the argument
 * after it, and checks the options that depend on each other only after the loop, so their order
 * does not matter. A bad argument ends the parsing with a std::runtime_error. WantsWindow needs
 * the finished Options, because --bot switches headless on at the very end.
 */
#include "app/Options.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace app {

namespace {

// The text must be a number from its first character to its last: from_chars skips no blanks and
// takes no leading plus, so " 5" and "+5" are refused. A value outside T's range is refused too,
// as is a minus sign when T is unsigned.
template <class T>
T Number(std::string_view option, std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit and still reports success: "12x"
    // gives 12 with end at the x, and only the second test catches it. Empty text fails through
    // ec, as for the missing width in "x600".
    if (ec != std::errc{} || end != text.data() + text.size())
        throw std::runtime_error(std::string(option) + ": expected a whole number, got \"" + std::string(text) + "\"");
    return value;
}

} // namespace

const char* UsageText() {
    return "Usage: talent-studio [options]\n"
           "  --headless          run without a window, with a fixed step of 1/60 s\n"
           "  --frames N          run N frames, then quit (saving, as on a normal quit)\n"
           "  --save FILE         the save file (default: $XDG_DATA_HOME/talent-studio/save.db)\n"
           "  --data DIR          the game data folder holding Resources/ and Scenes/\n"
           "  --scene NAME        the scene to load from DIR/Scenes/NAME.json (default: Studio)\n"
           "  --seed S            seed of the random source (default: 1; a fresh one in a window without --frames)\n"
           "  --log FILE          write the game log to FILE (default: next to the save)\n"
           "  --input FILE        play a script of input events by frame number\n"
           "  --dump-state FILE   on quit, write the game's state as JSON to FILE\n"
           "  --bot               the balance bot plays: the tutorial by taps, then greedy purchases (headless)\n"
           "  --purchases FILE    with --bot: write every purchase as a CSV row to FILE\n"
           "  --events FILE       append the analytics events to FILE (default: next to the save)\n"
           "  --offline           run as if the device had no network (no adverts)\n"
           "  --size WxH          screen size in pixels (default: 1080x1920; a window: 540x960)\n"
           "  --windowed          open the window even when no display is announced\n"
           "  --screenshot FILE   write the window's last frame as PNG (with --frames; no display needed)\n"
           "  --report            print the time to the first frame and the frame times\n"
           "  --check-data        check every table and the scene of the data folder, report every fault, and exit\n"
           "  --help              show this text\n";
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i past the value, so the loop does not read it as an option. A value may start
        // with a dash, which is how --frames -5 gets as far as its own check for negatives.
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) throw std::runtime_error(std::string(arg) + " needs a value");
            // An empty path would quietly mean the default: the player's own save, log or events file.
            const std::string_view v = argv[++i];
            if (v.empty()) throw std::runtime_error(std::string(arg) + ": the value is empty");
            return v;
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            // Zero is accepted and differs from leaving the option out: an unset value means no
            // frame limit at all.
            o.frames = Number<long>(arg, value());
            if (*o.frames < 0) throw std::runtime_error("--frames: must not be negative");
        } else if (arg == "--save") {
            o.savePath = value();
        } else if (arg == "--data") {
            o.dataDir = value();
        } else if (arg == "--scene") {
            o.scene = value();
            // GameSession puts the name straight into a path under Scenes, so a slash or ".."
            // could lead out of that folder.
            if (o.scene.empty() || o.scene.find('/') != std::string::npos || o.scene.find("..") != std::string::npos)
                throw std::runtime_error("--scene: expected a scene name such as Studio");
        } else if (arg == "--seed") {
            o.seed = Number<std::uint64_t>(arg, value());
            // The default seed is 1, so the number alone cannot tell --seed 1 from no --seed.
            o.seedSet = true;
        } else if (arg == "--log") {
            o.logPath = value();
        } else if (arg == "--input") {
            o.inputPath = value();
        } else if (arg == "--dump-state") {
            o.dumpStatePath = value();
        } else if (arg == "--bot") {
            o.bot = true;
        } else if (arg == "--purchases") {
            o.purchasesPath = value();
        } else if (arg == "--events") {
            o.eventsPath = value();
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--size") {
            const std::string_view s = value();
            // Splits at the first x: "1080x1920" has it at 4, giving "1080" and "1920". In
            // "10x20x30" the height is left as "20x30", which Number refuses.
            const auto x = s.find('x');
            if (x == std::string_view::npos) throw std::runtime_error("--size: expected WxH, such as 1080x1920");
            o.width = Number<int>(arg, s.substr(0, x));
            o.height = Number<int>(arg, s.substr(x + 1));
            if (o.width <= 0 || o.height <= 0) throw std::runtime_error("--size: both sides must be positive");
            o.sizeSet = true;
        } else if (arg == "--windowed") {
            o.windowed = true;
        } else if (arg == "--screenshot") {
            o.screenshotPath = value();
        } else if (arg == "--report") {
            o.report = true;
        } else if (arg == "--check-data") {
            o.checkData = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            throw std::runtime_error("unknown option " + std::string(arg) + " (see --help)");
        }
    }
    if (o.bot && o.purchasesPath.empty()) throw std::runtime_error("--bot needs --purchases FILE");
    if (!o.bot && !o.purchasesPath.empty()) throw std::runtime_error("--purchases is for --bot");
    // Headless wins over --windowed and --screenshot, since WantsWindow tests it first.
    if (o.bot) o.headless = true;
    return o;
}

bool WantsWindow(const Options& options) {
    if (options.headless) return false;
    if (options.windowed || !options.screenshotPath.empty()) return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wayland && *wayland);
}

} // namespace app
