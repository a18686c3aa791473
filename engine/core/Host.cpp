#include "engine/core/Host.h"

#include <filesystem>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"

namespace engine {

Host::Host(PreferenceStore& prefs_, ResourceStore& resources_, std::uint64_t seed)
    : random(seed), routines(time, &log), delayedCalls(time), prefs(prefs_), resources(resources_), scene(*this) {
    std::filesystem::path resourcesDir(resources.Root());
    if (!resourcesDir.has_filename()) resourcesDir = resourcesDir.parent_path();  // "data/Resources/"
    audio.clips.SetDirectory((resourcesDir.parent_path() / "Sounds").string());
    services.UseLog(&log);
    routines.FollowQuietDeactivations(scene.QuietDeactivations());
}

Host::~Host() {
    // Routine frames point into components: end them while the components still exist.
    routines.StopAll(nullptr, true);
}

void Host::Awake() {
    // The mesh exists before any creation step, so agents may ask for paths from their first call.
    navigation.Build(scene);
    scene.AwakePending();
}

// The order of this function is the contract with the game: keep it reading like the list.
void Host::Frame(float realSeconds) {
    if (paused_) {
        time.AdvancePaused(realSeconds);
        input.BeginFrame();  // nothing reaches a game in the background
        if (render_) render_();
        return;
    }
    time.Advance(realSeconds);
    input.BeginFrame();
    ui.Step();
    physics.Step(scene);
    scene.RunFirstFrameSteps();
    scene.RunPerFrameSteps();
    routines.Step();
    delayedCalls.Step();
    services.Step(time.unscaledDeltaTime);
    tweens.Step(time);
    navigation.Step(time.deltaTime);
    if (render_) render_();
    routines.StepEndOfFrame();
}

void Host::Pause(bool paused) {
    if (quit_) return;
    paused_ = paused;
    // Every owner saves its own keys; together they are one save.
    prefs.HoldFlushes();
    scene.SendPause(paused);
    prefs.ReleaseFlushes();
}

void Host::Quit() {
    if (quit_) return;
    quit_ = true;
    prefs.HoldFlushes();
    scene.SendQuit();
    prefs.ReleaseFlushes();
}

void Host::ReportFatal(const std::string& message) {
    if (fatal_.empty()) fatal_ = message;
    log.Write(message);
}

} // namespace engine
