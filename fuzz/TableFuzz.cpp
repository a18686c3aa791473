// The record reader on arbitrary text, as every table of the game is read: a broken table may only
// ever end in a DataError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/json/RecordReader.h"
#include "game/config/NewbieConfig.h"
#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/localization/LocalizationController.h"

namespace {

template <class T>
void Read(std::string_view text) {
    try {
        auto records = engine::ReadRecords<T>("Fuzz", text);
        (void)records;
    } catch (const engine::DataError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Read<game::RoomConfig>(text);
    Read<game::RoomEquipmentConfig>(text);
    Read<game::NewbieConfig>(text);
    Read<game::LocalizationController::LocalDictionaryWord>(text);
    return 0;
}
