// The record reader on arbitrary text, as every table of the game is read and as the data checker reads
// it row by row with each record's own rules, and the settings reader on the same text as both settings
// files: a broken table may only ever end in a DataError, a broken settings file in a SettingsError.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/json/RecordReader.h"
#include "engine/services/ServiceSettings.h"
#include "game/config/NewbieConfig.h"
#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/localization/LocalizationController.h"

namespace {

template <class T>
void Read(std::string_view text) {
    try {
        auto records = engine::ReadTable<T>("Fuzz", text);
        (void)records;
    } catch (const engine::DataError&) {
    }
    // The checker's way: every row on its own, and every fault and warning of its rules.
    try {
        const engine::Json table = engine::ParseRecordTable("Fuzz", text);
        std::vector<std::string> faults;
        for (std::size_t r = 0; r < table.size(); ++r) {
            try {
                const T record = engine::ReadRecord<T>("Fuzz", r, table[r]);
                engine::CheckRecordRules(record, "Fuzz", r, table[r], faults, &faults);
            } catch (const engine::DataError&) {
            }
        }
    } catch (const engine::DataError&) {
    }
}

void ReadSettings(std::string_view text) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    for (const char* name : {"Ads.json", "Attribution.json"}) std::ofstream(dir / name, std::ios::binary) << text;
    try {
        (void)engine::LoadServiceSettings(dir.string(), nullptr);
    } catch (const engine::SettingsError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<game::RoomConfig>(text);
    Read<game::RoomEquipmentConfig>(text);
    Read<game::NewbieConfig>(text);
    Read<game::LocalizationController::LocalDictionaryWord>(text);
    ReadSettings(text);
    return 0;
}
