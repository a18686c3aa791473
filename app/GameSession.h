#pragma once
// One run of the game: the stores, the host and the loaded scene, shared by the headless and windowed loops.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Host.h"
#include "engine/input/InputScript.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "engine/storage/SaveLock.h"

namespace app {

class GameSession {
public:
    explicit GameSession(const Options& options);
    ~GameSession();

    // Loads the save, the scene and runs the creation steps. False, with the reason in Error(), when
    // the game cannot start; nothing has been saved then.
    bool Start();
    const std::string& Error() const { return error_; }
    // 1 for a state dump that could not be written, 2 for a bad command line or input script, 3 for game data or a scene that cannot be used, 4 for a save that
    // another copy of the game has open.
    int ErrorExitCode() const { return errorExitCode_; }

    // Feeds the input script's events of the coming frame, then runs it.
    void Frame(float seconds);
    void Quit();
    // A dump that cannot be written fails the run (exit code 1, unless it failed already).
    void WriteDump();

    // The host of the moment: a reset or an import replaces it between two frames.
    engine::Host& Host() { return *host_; }
    // Called with every host made after the first (the window gives it its sound and its drawing).
    void OnNewHost(std::function<void(engine::Host&)> _made) { onNewHost_ = std::move(_made); }

private:
    bool CheckFiles();
    bool RefuseCommandLine(std::string why);
    bool LockSave(const std::string& savePath);
    // The host on the open stores, its services, the scene loaded and created.
    bool BuildHost();
    void Reload();
    void ApplyScript(long frame);
    std::optional<glm::vec2> ScreenPointOf(const std::string& path, std::string& why) const;

    Options options_;
    std::string error_;
    int errorExitCode_ = 3;
    std::string lockNote_;
    std::optional<engine::SaveLock> lock_;  // outlives the store: the save is ours until it is closed
    engine::Log storeLog_;
    std::optional<engine::PreferenceStore> prefs_;
    std::unique_ptr<engine::ResourceStore> resources_;
    std::unique_ptr<engine::Host> host_;
    engine::ComponentRegistry registry_;
    engine::InputScript script_;
    std::string dataDir_;
    std::string eventsPath_;
    std::string cacheFolder_;
    std::shared_ptr<engine::LogSink> hostSink_;
    std::function<void(engine::Host&)> onNewHost_;
};

// The data folder: --data, else the one next to the sources this binary was built from, else ./data.
std::string FindDataDir(const std::string& requested);

} // namespace app
