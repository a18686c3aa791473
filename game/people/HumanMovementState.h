/*
 * Gives each state of a person a fixed number and a text name, used for the designer's field and
 * the state dump. A new state needs a row in the table and a larger array size; without a row it
 * is printed as its bare number.
 */
#pragma once
#include <array>
#include <string>

#include "engine/scene/Fields.h"

namespace game {

enum class HumanMovementState {
    none = 0,
    WalkingOnStreet = 1,
    WaitingInLine = 2,
    Casting = 3,
    Idle = 4,
    Walk = 5,
    Loaf = 6,
    ExitLocation = 7,
    InterviewWait = 8,
    Interview = 9,
    Sit = 10,
    Show = 11,  // dancing at its place in the concert's show
};

inline constexpr std::array<engine::EnumName, 12> kHumanMovementStateNames{{
    {"none", 0}, {"WalkingOnStreet", 1}, {"WaitingInLine", 2}, {"Casting", 3}, {"Idle", 4}, {"Walk", 5},
    {"Loaf", 6}, {"ExitLocation", 7}, {"InterviewWait", 8}, {"Interview", 9}, {"Sit", 10}, {"Show", 11},
}};

inline std::string HumanMovementStateName(HumanMovementState state) {
    for (const auto& n : kHumanMovementStateNames)
        if (n.value == static_cast<int>(state)) return std::string(n.name);
    return std::to_string(static_cast<int>(state));
}

} // namespace game
