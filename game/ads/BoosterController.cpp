/*
 * Registers the two booster references by name, so that scene data can fill them in.
 */
#include "game/ads/BoosterController.h"

#include "game/ads/Booster.h"

namespace game {

void BoosterController::DescribeFields(engine::Fields<BoosterController>& f) {
    f.Add("BoosterMoneyX1", &BoosterController::BoosterMoneyX1).Add("BoosterMoneyX2", &BoosterController::BoosterMoneyX2);
}

} // namespace game
