// The scene loader on arbitrary text, with every component the game registers: a broken scene may only
// ever end in a SceneError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Host.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        game::RegisterComponents(r);
        return r;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    static engine::ResourceStore resources(TS_DATA_DIR "/Resources");
    try {
        engine::Host host(prefs, resources, 1);
        engine::LoadScene(host.scene, registry, "Scenes/Fuzz.json", text);
    } catch (const engine::SceneError&) {
    }
    return 0;
}
