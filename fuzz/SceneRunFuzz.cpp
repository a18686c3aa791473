// A scene that loads is started and run for a few frames, as the game would: whatever odd values a
// designer leaves in it, the creation and first steps may log, report a fatal start or go on, but
// never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Host.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"

namespace {
constexpr int kFrames = 5;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        game::RegisterComponents(r);
        return r;
    }();
    static engine::ResourceStore resources(TS_DATA_DIR "/Resources");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    {
        engine::Host host(prefs, resources, 1);
        bool loaded = true;
        try {
            engine::LoadScene(host.scene, registry, "Scenes/Fuzz.json", text);
        } catch (const engine::SceneError&) {
            loaded = false;
        }
        if (loaded) {
            host.Awake();
            for (int i = 0; i < kFrames && !host.HasFatalError(); ++i) host.Frame(1.f / 60.f);
            host.Quit();
        }
    }
    return 0;
}
