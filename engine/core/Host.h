#pragma once
// The host: owns the scene and the facilities, and runs the frame.
// The narrow interface towards the front end: load, Frame, Pause, Quit.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/text/Culture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

class PreferenceStore;
class ResourceStore;

class Host {
public:
    // The stores are owned by the caller and must outlive the host.
    Host(PreferenceStore& prefs, ResourceStore& resources, std::uint64_t seed = 1);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs the creation steps of everything loaded so far; call once the scene is built.
    void Awake();
    // One frame of `realSeconds`. While paused (in the background) only the frame count and real time
    // advance: the studio stops, as an app's does on a phone.
    void Frame(float realSeconds);
    void Pause(bool paused);
    // Sends the quit notification once; the front end then leaves its loop.
    void Quit();
    bool HasQuit() const { return quit_; }
    // The game asks to start again from the save as it now is (after a reset or an import): the front
    // end builds a new host on the same stores once the frame is over. Nothing is saved on the way.
    void RequestReload() { reload_ = true; }
    bool ReloadRequested() const { return reload_; }
    bool IsPaused() const { return paused_; }

    // A start that cannot go on (broken game data): the front end stops with a non-zero exit, saving nothing.
    void ReportFatal(const std::string& message);
    bool HasFatalError() const { return !fatal_.empty(); }
    const std::string& FatalError() const { return fatal_; }

    void SetRenderCallback(std::function<void()> render) { render_ = std::move(render); }
    // Frames are drawn (a window): work that only places things on the screen is done only then.
    bool Draws() const { return static_cast<bool>(render_); }

    engine::Log log;
    Time time;
    WallClock clock;
    Culture culture = Culture::FromEnvironment();  // the device's number culture
    std::string systemLanguage = SystemLocaleName();  // the device's interface language, "uk-UA"
    Random random;
    Input input;
    RoutineScheduler routines;
    DelayedCalls delayedCalls;
    // Before the scene: components leave these in their destroy step, which the scene runs as it goes.
    Physics physics;
    Tweens tweens{&log};
    Navigation navigation;
    Audio audio{&log};  // clips from data/Sounds, next to the resources
    PreferenceStore& prefs;
    ResourceStore& resources;
    SpriteLibrary sprites{&log, SpriteLibrary::NextToResources(resources)};
    EventSystem ui{scene, input};
    // The platform's SDKs, network and task facility; they outlive the scene whose components call them.
    Services services;
    Scene scene;

private:
    std::function<void()> render_;
    bool quit_ = false;
    bool reload_ = false;
    bool paused_ = false;
    std::string fatal_;
};

} // namespace engine
