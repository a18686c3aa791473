/*
 * Checks the values of room and equipment rows and words each complaint with what is wrong or what
 * would follow. Required and Levels cover the numbers and per-level arrays that must be there;
 * other rules test a key only if the row gives it, or look at the raw JSON where the parsed field
 * can't show the mistake. Faults name the key the row itself used where there is one. Arrays whose
 * length differs from the price array's get a warning, not a fault.
 */
#include "game/config/TableRules.h"

#include <sstream>

#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"

namespace game {

namespace table_rules {

// The stream keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", where
// std::to_string would give "0.500000".
std::string Number(double _value) {
    std::ostringstream s;
    s << _value;
    return s.str();
}

} // namespace table_rules

namespace {
// More of one equipment than a room can hold is a slip of a finger, not a design.
constexpr int kMostCount = 100;
} // namespace

using namespace table_rules;

void RoomConfig::CheckRecord(const RoomConfig& r, engine::RecordCheck& c) {
    Required(c, {"cost", "Price"}, r.Price, Sign::NotNegative, "the level would cost nothing");
    Required(c, {"IncomeMoney", "Casting_income_money", "Interview_income_money"}, r.IncomeMoney, Sign::NotNegative,
             "the level would earn no money");
    Required(c, {"IncomeAudience", "casting_income_audience", "Interview_income_audience"}, r.IncomeAudience,
             Sign::NotNegative, "the level would earn no audience");
    // A row without a timer is no fault; a given timer is one when it is zero, negative or not
    // finite.
    if (const std::string used = c.Used({"Podium_timer", "PlaceTimer"}); !used.empty() && !Fits(r.PlaceTimer, Sign::Positive))
        c.Fault(used, Number(r.PlaceTimer) + " s, expected above zero; the podium would cast every frame");
}

void RoomEquipmentConfig::CheckRecord(const RoomEquipmentConfig& r, engine::RecordCheck& c) {
    if (r.NameWorkPlace.empty()) c.Fault(c.Used({"id", "NameWorkPlace"}).empty() ? "id" : c.Used({"id", "NameWorkPlace"}),
                                         "missing; no equipment can bind to this row");
    // An unknown name leaves CurrentTypeRoom as it was, casting by default, so only the raw text
    // reveals the misspelling.
    if (const engine::Json* room = c.Value("room"); room && !IsRoomText(room->get<std::string>()))
        c.Fault("room", room->dump() + " is no room; the rooms are casting, interview, bedroom, gym, dancehall and cafeteria");
    else if (!room && !c.Given({"CurrentTypeRoom"}))
        c.Fault("room", "missing; the equipment would stand in the casting room");
    if (c.Given({"prefab", "NameTemplateWorkPlace"}) && r.NameTemplateWorkPlace.empty())
        c.Fault(c.Used({"prefab", "NameTemplateWorkPlace"}), "empty; it names no template");
    if (const std::string used = c.Used({"count", "CountObject"}); !used.empty() && (r.CountObject < 1 || r.CountObject > kMostCount))
        c.Fault(used, std::to_string(r.CountObject) + ", expected 1 to " + std::to_string(kMostCount));
    if (const std::string used = c.Used({"room_level_lock", "NeedLevel"}); !used.empty() && r.NeedLevel < 0)
        c.Fault(used, std::to_string(r.NeedLevel) + ", expected 0 or more");
    // Levels reports at most one fault per array: with prices 10, -5, -1 it names level 1 and
    // stops.
    Levels(c, {"price", "AllPrice"}, r.AllPrice, Sign::NotNegative, "the equipment has no price to be bought at");
    Levels(c, {"income_money", "IncomeMoney"}, r.IncomeMoney, Sign::NotNegative, "at every level it pays 100 money");
    Levels(c, {"income_audience", "IncomeAudience"}, r.IncomeAudience, Sign::NotNegative,
           "at every level it pays 100 audience");
    Levels(c, {"speed_upd", "WorkPlaceCooldown"}, r.WorkPlaceCooldown, Sign::Positive, "at every level the work lasts 10 s");
    // Unlike the four arrays above, this one may be absent or empty; its first bad value ends the
    // loop.
    if (r.RoomCooldown)
        for (float v : *r.RoomCooldown)
            if (!Fits(v, Sign::Positive)) {
                c.Fault(c.Used({"room_speed_upd", "RoomCooldown"}), Number(v) + ", expected above zero");
                break;
            }
    // Past the end of one of these the equipment takes the fallback of 100 or of 10 s: the game plays on.
    const std::size_t levels = r.AllPrice ? r.AllPrice->size() : 0;
    const std::pair<std::initializer_list<std::string_view>, const std::size_t> arrays[] = {
        {{"income_money", "IncomeMoney"}, r.IncomeMoney ? r.IncomeMoney->size() : 0},
        {{"income_audience", "IncomeAudience"}, r.IncomeAudience ? r.IncomeAudience->size() : 0},
        {{"speed_upd", "WorkPlaceCooldown"}, r.WorkPlaceCooldown ? r.WorkPlaceCooldown->size() : 0},
    };
    // A size of 0 is skipped because Levels has already faulted that array. With five prices and
    // three incomes the row gets a warning of 3 levels where "price" has 5.
    for (const auto& [keys, size] : arrays)
        if (size > 0 && levels > 0 && size != levels)
            c.Warn(c.Used(keys), std::to_string(size) + " levels where \"price\" has " + std::to_string(levels) +
                                     "; past its end the equipment takes its fallback");
}

} // namespace game
