#pragma once
// What the data checker read of the tables, for the components' own field rules (CheckFields): the
// equipment rows, the casting table's length and the translation keys.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/FieldCheck.h"
#include "game/config/RoomEquipmentConfig.h"

namespace engine {
class GameObject;
}

namespace game {

struct CheckedTables {
    static constexpr const char* kEquipmentFile = "Resources/Rooms/Room_Equipment.json";
    static constexpr const char* kCastingFile = "Resources/Rooms/Casting.json";
    static constexpr const char* kTranslationFile = "Resources/Localizations/Localization.json";

    std::vector<std::optional<RoomEquipmentConfig>> equipment;  // a row that could not be read stays empty
    std::size_t castingRows = 0;
    std::optional<std::set<std::string>> translations;  // none when the table could not be read

    // The first row with the id, as equipment binds; null when there is none.
    const RoomEquipmentConfig* Row(const std::string& _id) const;
    // A fault when the translations lack `_key`, said once per object and key.
    void NeedsTranslation(engine::FieldCheck& _check, std::string_view _field, const std::string& _key) const;

private:
    mutable std::set<std::pair<const engine::GameObject*, std::string>> reported_;
};

} // namespace game
