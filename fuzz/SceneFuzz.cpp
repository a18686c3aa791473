// The scene loader on arbitrary text, with every component the game registers, and then every component's
// own field rules as the data checker runs them, with the shipped equipment table: a broken scene may only
// ever end in a SceneError, and the rules only ever in faults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/scene/FieldCheck.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"
#include "game/config/CheckedTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        game::RegisterComponents(r);
        return r;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    static engine::ResourceStore resources(TS_DATA_DIR "/Resources");
    static const engine::FieldCheckData data = [] {
        static game::CheckedTables tables;
        if (auto text = resources.LoadText("Rooms/Room_Equipment"))
            for (auto& row : engine::ReadTable<game::RoomEquipmentConfig>("Rooms/Room_Equipment", *text)) tables.equipment.emplace_back(row);
        tables.castingRows = 2;
        tables.translations.emplace({"Buy", "gym_name"});
        engine::FieldCheckData d;
        d.Provide(tables);
        return d;
    }();
    engine::Host host(prefs, resources, 1);
    bool whole = true;
    try {
        engine::LoadScene(host.scene, registry, "Scenes/Fuzz.json", text);
    } catch (const engine::SceneError&) {
        whole = false;
    }
    (void)engine::CheckSceneFields("Scenes/Fuzz.json", host.scene, registry, data, whole);
    return 0;
}
