/*
 * Reads the room tables and the equipment table from the resources when the component awakes, and
 * hands out a room's level rows by its type. Each load goes through the same steps: fetch the
 * text, parse it into rows, refuse an empty table, log the row count. A failed step reports a
 * fatal error and gives false, which ends the remaining loads. Readers get pointers into the
 * component's own vectors, so the rows live only as long as it does.
 */
#include "game/config/RoomsController.h"

#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/storage/ResourceStore.h"

namespace game {

namespace {
constexpr const char* kTablePrefix = "Rooms/";

std::string TableLine(const std::string& _UrlJson, std::size_t _rows) {
    return "Table " + std::string(kTablePrefix) + _UrlJson + ": " + std::to_string(_rows) + (_rows == 1 ? " row" : " rows");
}
}

const std::vector<RoomConfig>* RoomsController::TableFor(TypeRoom _type) const {
    switch (_type) {
    case TypeRoom::casting: return &CastingRoom;
    case TypeRoom::interview: return &InterviewRoom;
    case TypeRoom::bedroom: return &Bedroom;
    case TypeRoom::gym: return &Gym;
    case TypeRoom::kithcen: return &Kithcen;
    case TypeRoom::danceRoom: return &DanceRoom;
    }
    // There is no default case above: a number cast to TypeRoom from outside the six ends here.
    return nullptr;
}

void RoomsController::Awake() {
    Instance.Claim(this, scene());
    // The && chain loads in the written order and stops at the first failure, so a bad Casting
    // table leaves DanceRoom and everything after it, the equipment included, unloaded, and one
    // error is reported instead of several.
    GetRoomConfigFromServer("Interview", InterviewRoom) && GetRoomConfigFromServer("Casting", CastingRoom) &&
        GetRoomConfigFromServer("DanceRoom", DanceRoom) && GetRoomConfigFromServer("Kithcen", Kithcen) &&
        GetRoomConfigFromServer("Bedroom", Bedroom) && GetRoomConfigFromServer("Gym", Gym) &&
        GetRoomEquipmentConfigFromServer("Room_Equipment", AllRoomEquipmentConfig);
}

bool RoomsController::LoadTableText(const std::string& _UrlJson, std::string& _text) {
    const std::string path = kTablePrefix + _UrlJson;
    auto text = resources().LoadText(path);
    if (!text) {
        host().ReportFatal(path + ": table not found (" + resources().Describe(path) + ")");
        return false;
    }
    // The caller's text is touched only on success.
    _text = std::move(*text);
    return true;
}

bool RoomsController::GetRoomConfigFromServer(const std::string& _UrlJson, std::vector<RoomConfig>& _out) {
    std::string text;
    if (!LoadTableText(_UrlJson, text)) return false;
    const std::string path = kTablePrefix + _UrlJson;
    try {
        // On a DataError the assignment never happens and _out keeps its earlier contents.
        _out = engine::ReadTable<RoomConfig>(path, text);
    } catch (const engine::DataError& e) {
        host().ReportFatal(e.what());
        return false;
    }
    // Rooms read their row by level, clamped to the last: a table must have one.
    if (_out.empty()) {
        host().ReportFatal(path + ": the table has no rows; a room needs at least one level");
        return false;
    }
    // The row count, not the text: the text is in the data folder, and would fill the log at every start.
    Log(TableLine(_UrlJson, _out.size()));
    return true;
}

bool RoomsController::GetRoomEquipmentConfigFromServer(const std::string& _UrlJson,
                                                       std::vector<RoomEquipmentConfig>& _out) {
    std::string text;
    if (!LoadTableText(_UrlJson, text)) return false;
    try {
        _out = engine::ReadTable<RoomEquipmentConfig>(kTablePrefix + _UrlJson, text);
    } catch (const engine::DataError& e) {
        host().ReportFatal(e.what());
        return false;
    }
    // Nothing could be bought in any room, and the tutorial would wait for a purchase for ever.
    if (_out.empty()) {
        host().ReportFatal(kTablePrefix + _UrlJson + ": the table has no rows; no equipment could be bought");
        return false;
    }
    Log(TableLine(_UrlJson, _out.size()));
    return true;
}

} // namespace game
