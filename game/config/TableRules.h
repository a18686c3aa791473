#pragma once
// Value rules the tables' records share: prices, incomes and durations level by level.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/RecordFields.h"

namespace game::table_rules {

enum class Sign { NotNegative, Positive };

inline bool Fits(double _value, Sign _sign) {
    return std::isfinite(_value) && (_sign == Sign::Positive ? _value > 0 : _value >= 0);
}

inline const char* Expected(Sign _sign) { return _sign == Sign::Positive ? "above zero" : "zero or more"; }

std::string Number(double _value);

// A per-level array the game reads at every level: present, not empty, each value of the sign.
template <class V>
void Levels(engine::RecordCheck& _c, std::initializer_list<std::string_view> _keys, const std::optional<std::vector<V>>& _values,
            Sign _sign, const char* _without) {
    const std::string key = _c.Used(_keys).empty() ? std::string(*_keys.begin()) : _c.Used(_keys);
    if (!_values || _values->empty()) {
        _c.Fault(key, std::string(_values ? "empty" : "missing") + "; " + _without);
        return;
    }
    for (std::size_t i = 0; i < _values->size(); ++i)
        if (!Fits(double((*_values)[i]), _sign)) {
            _c.Fault(key, "level " + std::to_string(i) + " is " + Number(double((*_values)[i])) + ", expected " + Expected(_sign));
            return;
        }
}

// One number the row must give, of the sign.
inline void Required(engine::RecordCheck& _c, std::initializer_list<std::string_view> _keys, double _value, Sign _sign,
                     const char* _without) {
    const std::string used = _c.Used(_keys);
    if (used.empty())
        _c.Fault(*_keys.begin(), std::string("missing; ") + _without);
    else if (!Fits(_value, _sign))
        _c.Fault(used, Number(_value) + ", expected " + Expected(_sign));
}

} // namespace game::table_rules
