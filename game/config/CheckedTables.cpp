/*
 * Finds equipment rows by id, passing over unreadable ones, and reports missing translation keys
 * without repeating a fault.
 */
#include "game/config/CheckedTables.h"

namespace game {

const RoomEquipmentConfig* CheckedTables::Row(const std::string& _id) const {
    for (const auto& row : equipment)
        if (row && row->NameWorkPlace == _id) return &*row;
    return nullptr;
}

void CheckedTables::NeedsTranslation(engine::FieldCheck& _check, std::string_view _field, const std::string& _key) const {
    // The emplace runs last, so only missing keys are remembered.
    if (!translations || translations->count(_key) || !reported_.emplace(&_check.Object(), _key).second) return;
    _check.Fault(_field, "translation key \"" + _key + "\" is missing from " + kTranslationFile);
}

} // namespace game
