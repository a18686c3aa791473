// A long headless run of the studio: the balance bot plays from a fresh start (the tutorial, then every
// room and piece of equipment it can afford), or with --bought the studio starts with everything bought.
// Every game hour it saves (as a pause does), reads the process's memory and the balances, and collects
// log lines that tell of a fault. It fails when memory grows after the first hour, a balance stops being
// a finite number, or such a line appears.
// --crowd-report FILE writes how the people moved over the whole run (jams, trips out of the building,
// equipment held for nobody, people in furniture or without a crowd slot) and fails when any is found;
// --people N adds N people loafing through the studio, to load the crowd; --minutes M plays M game minutes
// instead of whole hours (for such a crowd), with no memory check, which needs an hour to compare with.
//   soak [--hours N | --minutes M] [--growth-kb K] [--bought] [--crowd-report FILE] [--people N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/BalanceBot.h"
#include "app/GameSession.h"
#include "bench/soak/CrowdReport.h"
#include "bench/support/FullStudioSave.h"
#include "engine/core/Log.h"
#include "game/Game.h"
#include "game/economy/GameController.h"
#include "game/people/Human.h"
#include "game/people/HumanMovementState.h"

namespace {

constexpr long kFramesPerHour = 60L * 60 * 60;
// Allocators keep some slack; more than this over the run is growth.
constexpr long kDefaultGrowthKb = 1024;
constexpr long kCrowdSampleFrames = 15;  // a look at the crowd four times a second
// What a healthy run never writes.
constexpr std::string_view kFaultWords[] = {"error", "exception", "failed", "cannot", "could not",
                                            "damaged", "unreadable", "not saved", "not found"};

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class FaultLines : public engine::LogSink {
public:
    void Write(std::string_view line) override {
        std::string lower(line);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (auto word : kFaultWords)
            if (lower.find(word) != std::string::npos) {
                lines.emplace_back(line);
                return;
            }
    }
    std::vector<std::string> lines;
};

// People who loaf through the building and belong to no team: load for the crowd.
void AddWalkers(engine::Host& host, int count, bench::CrowdReport* report) {
    const engine::GameObject* floor = host.scene.Find("Building/Floor");
    const glm::vec3 centre = floor ? floor->Position() : glm::vec3(0.f);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at = centre + glm::vec3(host.random.Range(-6.f, 6.f), 0.f, host.random.Range(-10.f, 10.f));
        engine::GameObject* body = host.scene.Instantiate("Person", at);
        auto* human = body ? body->GetComponent<game::Human>() : nullptr;
        if (!human) throw std::runtime_error("the scene has no Person template to add walkers from");
        human->PassedCasting = true;  // before its first frame: it loafs instead of queuing
        human->CurrentState = game::HumanMovementState::Loaf;
        if (report) report->AddWalker(human);
    }
}

} // namespace

int main(int argc, char** argv) {
    int hours = 24;
    int minutes = 0;
    long growthKb = kDefaultGrowthKb;
    bool bought = false;
    std::string crowdReportPath;
    int extraPeople = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--bought") bought = true;
        else if (flag == "--hours" && i + 1 < argc) hours = std::atoi(argv[++i]);
        else if (flag == "--minutes" && i + 1 < argc) minutes = std::atoi(argv[++i]);
        else if (flag == "--growth-kb" && i + 1 < argc) growthKb = std::atol(argv[++i]);
        else if (flag == "--crowd-report" && i + 1 < argc) crowdReportPath = argv[++i];
        else if (flag == "--people" && i + 1 < argc) extraPeople = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "soak: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    if (minutes < 0) {
        std::fprintf(stderr, "soak: --minutes must be positive\n");
        return 2;
    }
    if (minutes == 0 && hours < 2) {
        std::fprintf(stderr, "soak: --hours must be at least 2 (the first hour is the baseline)\n");
        return 2;
    }

    const auto dir = bench::ScratchDir("soak");
    int failures = 0;
    try {
        if (bought) bench::MakeFullStudioSave(dir);
        app::GameSession session(bench::SessionOptions(dir));
        if (!session.Start()) throw std::runtime_error(session.Error());
        auto faults = std::make_shared<FaultLines>();
        session.Host().log.AddSink(faults);
        std::unique_ptr<bench::CrowdReport> crowd;
        if (!crowdReportPath.empty()) crowd = std::make_unique<bench::CrowdReport>(session.Host().scene);
        if (extraPeople > 0) AddWalkers(session.Host(), extraPeople, crowd.get());
        std::unique_ptr<app::BalanceBot> bot;
        if (!bought) {
            bot = std::make_unique<app::BalanceBot>(session.Host(), (dir / "purchases.csv").string());
            if (!bot->IsOpen()) throw std::runtime_error("cannot write " + (dir / "purchases.csv").string());
        }

        long baselineKb = 0, peakAfterBaselineKb = 0;
        std::printf("%5s %10s %14s %14s %7s %6s %7s\n", "hour", "rss_kb", "money", "audience", "people", "rooms",
                    "faults");
        long frame = 0;
        // Whole hours, or one stretch of the minutes asked for.
        const long stretch = minutes > 0 ? minutes * kFramesPerHour / 60 : kFramesPerHour;
        const int stretches = minutes > 0 ? 1 : hours;
        for (int hour = 1; hour <= stretches; ++hour) {
            for (long f = 0; f < stretch; ++f) {
                if (bot) bot->BeforeFrame();
                session.Frame(bench::kStep);
                if (bot) bot->AfterFrame();
                if (crowd && ++frame % kCrowdSampleFrames == 0)
                    crowd->Sample(session.Host().scene, static_cast<double>(frame) * bench::kStep);
            }
            session.Host().Pause(true);  // saves, as the player leaving the game would
            session.Host().Pause(false);
            const long rss = ResidentKb();
            const auto* wallet = game::GameController::Instance.get();
            const double money = wallet ? wallet->CurrentCountMoney : NAN;
            const double audience = wallet ? wallet->CurrentCountAudience : NAN;
            const auto people = session.Host().scene.FindComponents<game::Human>().size();
            int rooms = 0;
            const auto state = game::DumpState(session.Host().scene);
            for (const auto& room : state["rooms"]) rooms += room.value("purchased", false) ? 1 : 0;
            std::printf("%5d %10ld %14.6g %14.6g %7zu %6d %7zu\n", hour, rss, money, audience, people, rooms,
                        faults->lines.size());
            std::fflush(stdout);
            if (!std::isfinite(money) || !std::isfinite(audience)) {
                std::printf("FAIL: a balance is not a finite number\n");
                ++failures;
                break;
            }
            if (hour == 1) baselineKb = rss;
            else peakAfterBaselineKb = std::max(peakAfterBaselineKb, rss);
        }
        const long growth = peakAfterBaselineKb - baselineKb;
        if (stretches < 2)
            std::printf("memory at the end: %ld kB (not checked for growth: no hour to compare with)\n", baselineKb);
        else
            std::printf("memory after the first hour: %ld kB, highest later: %ld kB, growth %ld kB (allowed %ld)\n",
                        baselineKb, peakAfterBaselineKb, growth, growthKb);
        if (stretches >= 2 && growth > growthKb) {
            std::printf("FAIL: memory grows\n");
            ++failures;
        }
        if (crowd) {
            const auto result = crowd->Result();
            std::ofstream out(crowdReportPath);
            out << result.dump(2) << "\n";
            if (!out) throw std::runtime_error("cannot write " + crowdReportPath);
            std::printf("crowd: %s\n", result.dump().c_str());
            if (!crowd->Clean()) {
                std::printf("FAIL: the crowd report finds jams, strays, held equipment or stranded people\n");
                ++failures;
            }
        }
        for (const auto& line : faults->lines) std::printf("FAULT LINE: %s\n", line.c_str());
        if (!faults->lines.empty()) ++failures;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        ++failures;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::printf("%s\n", failures ? "soak: FAILED" : "soak: passed");
    return failures ? 1 : 0;
}
