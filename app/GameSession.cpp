#include "app/GameSession.h"

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/WholeFile.h"
#include "game/Game.h"

namespace app {

namespace fs = std::filesystem;

std::string FindDataDir(const std::string& requested) {
    if (!requested.empty()) return requested;
#ifdef TS_SOURCE_DATA_DIR
    if (fs::is_directory(TS_SOURCE_DATA_DIR)) return TS_SOURCE_DATA_DIR;
#endif
    return "data";
}

GameSession::GameSession(const Options& options) : options_(options) {}

GameSession::~GameSession() {
    // The scene goes before the stores it writes to.
    host_.reset();
}

bool GameSession::LockSave(const std::string& savePath) {
    engine::SaveLock::Result result{};
    std::string why;
    lock_.emplace(engine::SaveLock::Acquire(savePath, result, why));
    if (result == engine::SaveLock::Result::InUse) {
        // Two copies on one save would each overwrite the other's progress: the second one stays out
        // before it touches the save, the log or anything else beside it.
        error_ = "the save " + savePath + " is in use by another copy of the game" + (why.empty() ? "" : " (" + why + ")") +
                 "; close that one first, or start with --save pointing at another file";
        errorExitCode_ = 4;
        return false;
    }
    if (result == engine::SaveLock::Result::Unavailable) lockNote_ = why + "; nothing keeps a second copy off this save";
    return true;
}

bool GameSession::RefuseCommandLine(std::string why) {
    error_ = std::move(why);
    errorExitCode_ = 2;
    return false;
}

// Before anything is opened: a script or dump that cannot work stops the run while nothing is touched.
bool GameSession::CheckFiles() {
    std::error_code ec;
    if (!options_.dumpStatePath.empty()) {
        const fs::path folder = fs::path(options_.dumpStatePath).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec))
            return RefuseCommandLine("--dump-state: there is no folder " + folder.string() + " to write it in");
    }
    if (options_.inputPath.empty()) return true;
    if (fs::is_directory(options_.inputPath, ec))
        return RefuseCommandLine("--input: " + options_.inputPath + " is a folder, not a script");
    auto text = engine::ReadWholeFile(options_.inputPath);
    if (!text) return RefuseCommandLine("cannot read the input script " + options_.inputPath);
    try {
        script_ = engine::InputScript::Parse(*text, options_.inputPath);
    } catch (const std::exception& e) {
        return RefuseCommandLine(e.what());
    }
    return true;
}

bool GameSession::Start() {
    if (!CheckFiles()) return false;
    const bool nowhere = options_.savePath.empty() && !engine::PreferenceStore::HasDataHome();
    const std::string savePath = options_.savePath.empty() ? engine::PreferenceStore::DefaultPath() : options_.savePath;
    if (!LockSave(savePath)) return false;
    const std::string logPath =
        options_.logPath.empty() ? (fs::path(savePath).parent_path() / "talent-studio.log").string() : options_.logPath;

    // What the store has to say (a damaged save set aside) the player should see, not only the log.
    auto stderrSink = std::make_shared<engine::StderrSink>();
    std::error_code ec;
    if (auto dir = fs::path(logPath).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
    engine::FileSink::Rotate(logPath);
    auto fileSink = std::make_shared<engine::FileSink>(logPath);
    storeLog_.AddSink(stderrSink);
    if (fileSink->IsOpen()) storeLog_.AddSink(fileSink);
    if (nowhere)
        storeLog_.Write("Neither XDG_DATA_HOME nor HOME is set: the save is " + fs::absolute(savePath, ec).lexically_normal().string() +
                        " (--save chooses another)");
    if (!lockNote_.empty()) storeLog_.Write(lockNote_);
    prefs_.emplace(engine::PreferenceStore::Open(savePath, &storeLog_));

    dataDir_ = FindDataDir(options_.dataDir);
    resources_ = std::make_unique<engine::ResourceStore>((fs::path(dataDir_) / "Resources").string());
    if (fileSink->IsOpen())
        hostSink_ = fileSink;
    else
        hostSink_ = stderrSink;
    cacheFolder_ = fs::absolute(fs::path(savePath), ec).parent_path().string();
    eventsPath_ = options_.eventsPath.empty() ? (fs::path(savePath).parent_path() / "talent-studio-events.jsonl").string()
                                              : options_.eventsPath;

    if (!options_.inputPath.empty()) {
        auto text = engine::ReadWholeFile(options_.inputPath);
        if (!text) {
            error_ = "cannot read the input script " + options_.inputPath;
            errorExitCode_ = 2;
            return false;
        }
        try {
            script_ = engine::InputScript::Parse(*text, options_.inputPath);
        } catch (const std::exception& e) {
            error_ = e.what();
            errorExitCode_ = 2;
            return false;
        }
    }

    game::RegisterComponents(registry_);
    return BuildHost();
}

bool GameSession::BuildHost() {
    host_ = std::make_unique<engine::Host>(*prefs_, *resources_, options_.seed);
    host_->input.SetScreenSize(options_.width, options_.height);
    host_->log.AddSink(hostSink_);

    // The platform's account settings, network and analytics file, before any component asks for them.
    std::vector<std::string> notes;
    try {
        host_->services.Configure(engine::LoadServiceSettings((fs::path(dataDir_) / "Settings").string(),
                                                              engine::ReadProcessEnvironment, &notes));
    } catch (const engine::SettingsError& e) {
        error_ = e.what();
        return false;
    }
    for (const std::string& note : notes) host_->log.Write(note);
    if (options_.offline) host_->services.network.Set(engine::NetworkReachability::Kind::NotReachable);
    if (!host_->services.events.Open(eventsPath_))
        host_->log.Write("Cannot open the analytics file " + eventsPath_ + "; its events are not kept");
    host_->log.Write("Random seed " + std::to_string(options_.seed) + " (--seed " + std::to_string(options_.seed) +
                     " plays it again)");

    const std::string scenePath = (fs::path(dataDir_) / "Scenes" / (options_.scene + ".json")).string();
    auto sceneText = engine::ReadWholeFile(scenePath);
    if (!sceneText) {
        error_ = "cannot read the scene " + scenePath;
        return false;
    }
    try {
        engine::LoadScene(host_->scene, registry_, "Scenes/" + options_.scene + ".json", *sceneText);
    } catch (const engine::SceneError& e) {
        error_ = e.what();
        return false;
    }
    // The navmesh is kept beside the save, so a start with the same scene reads it instead of building it.
    host_->navigation.SetCacheFolder(cacheFolder_);
    host_->Awake();
    if (host_->HasFatalError()) {
        error_ = host_->FatalError();
        return false;
    }
    return true;
}

// The scene goes without its quit: what it holds is the save before the reset or the import, and it
// must not be written over the new one.
void GameSession::Reload() {
    const long frame = host_->time.frameCount;
    const double unscaled = host_->time.unscaledTime;
    host_.reset();
    if (!BuildHost()) {
        // The same data started a moment ago; should it fail now, the run ends as a broken start does.
        if (host_) host_->Quit();
        return;
    }
    // The input script and the frame limit go on counting where they were.
    host_->time.frameCount = frame;
    host_->time.unscaledTime = unscaled;
    host_->log.Write("The studio starts again from the save");
    if (onNewHost_) onNewHost_(*host_);
}

void GameSession::ApplyScript(long frame) {
    for (const auto& ev : script_.EventsAt(frame)) {
        switch (ev.kind) {
        case engine::InputEvent::Kind::Key: host_->input.QueueKeyDown(ev.key); break;
        case engine::InputEvent::Kind::Pause: host_->Pause(true); break;
        case engine::InputEvent::Kind::Resume: host_->Pause(false); break;
        case engine::InputEvent::Kind::Quit: host_->Quit(); break;
        case engine::InputEvent::Kind::Offline: host_->services.network.Set(engine::NetworkReachability::Kind::NotReachable); break;
        case engine::InputEvent::Kind::Online:
            host_->services.network.Set(engine::NetworkReachability::Kind::ReachableViaLocalAreaNetwork);
            break;
        case engine::InputEvent::Kind::Tap:
        case engine::InputEvent::Kind::Drag:
        case engine::InputEvent::Kind::Pinch: break;  // fingers, below
        }
    }
    // A tap on a path that names nothing is a broken script: stop the run (saving as a quit does)
    // rather than let it pass without the tap.
    try {
        script_.QueueTouches(frame, host_->input, [this](const std::string& path, std::string& why) {
            return ScreenPointOf(path, why);
        });
    } catch (const std::exception& e) {
        error_ = e.what();
        errorExitCode_ = 2;
        host_->log.Write(error_);
        host_->Quit();
    }
}

std::optional<glm::vec2> GameSession::ScreenPointOf(const std::string& path, std::string& why) const {
    return host_->ui.ScreenPointOf(path, why);
}

void GameSession::Frame(float seconds) {
    ApplyScript(host_->time.frameCount + 1);
    if (host_->HasQuit()) return;
    host_->Frame(seconds);
    if (host_->ReloadRequested()) Reload();
}

void GameSession::Quit() { host_->Quit(); }

void GameSession::WriteDump() {
    if (options_.dumpStatePath.empty()) return;
    std::ofstream out(options_.dumpStatePath);
    out << game::DumpState(host_->scene).dump(2) << '\n';
    out.close();
    if (out) return;
    // What asked for the dump reads it next: a run without it has failed.
    storeLog_.Write("Cannot write the state dump to " + options_.dumpStatePath);
    if (error_.empty()) {
        error_ = "cannot write the state dump to " + options_.dumpStatePath;
        errorExitCode_ = 1;
    }
}

} // namespace app
