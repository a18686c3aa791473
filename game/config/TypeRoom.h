#pragma once
#include <array>
#include <string>

#include "engine/scene/Fields.h"

namespace game {

enum class TypeRoom { casting = 0, interview = 1, bedroom = 2, gym = 3, kithcen = 4, danceRoom = 5 };

inline constexpr std::array<engine::EnumName, 6> kTypeRoomNames{{
    {"casting", 0}, {"interview", 1}, {"bedroom", 2}, {"gym", 3}, {"kithcen", 4}, {"danceRoom", 5},
}};

// The enumerator name, as used in saved keys and events; a value outside the six gives its number.
inline std::string TypeRoomName(TypeRoom type) {
    for (const auto& n : kTypeRoomNames)
        if (n.value == static_cast<int>(type)) return std::string(n.name);
    return std::to_string(static_cast<int>(type));
}

} // namespace game
