#include "game/schedule/ScheduleDayController.h"

namespace game {} // namespace game
