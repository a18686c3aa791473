/*
 * Works out how many upgrade levels one press buys and what they cost together, and steps or
 * restores the toggle's choice.
 */
#include "game/economy/BulkBuy.h"

#include <algorithm>

namespace game {

namespace {
// A table without rows has no end; one press still buys a bounded number of levels.
constexpr int kMostLevelsPerPress = 1000;
} // namespace

BuyAmount BuyAmountFromSaved(int _saved) {
    switch (_saved) {
    case static_cast<int>(BuyAmount::Ten): return BuyAmount::Ten;
    case static_cast<int>(BuyAmount::Max): return BuyAmount::Max;
    default: return BuyAmount::One;
    }
}

BuyAmount NextBuyAmount(BuyAmount _amount) {
    switch (_amount) {
    case BuyAmount::One: return BuyAmount::Ten;
    case BuyAmount::Ten: return BuyAmount::Max;
    default: return BuyAmount::One;
    }
}

BulkPlan PlanBulk(BuyAmount _amount, int _levelsLeft, double _money, const std::function<double(int)>& _price) {
    BulkPlan plan;
    const int left = std::clamp(_levelsLeft, 0, kMostLevelsPerPress);
    if (left == 0) return plan;
    if (_amount == BuyAmount::Max) {
        while (plan.levels < left) {
            const double next = _price(plan.levels);
            // Tested before the level is added: prices 10, 20, 40 and 35 money give two levels for
            // 30, as the third would make 70.
            if (plan.cost + next > _money) break;
            plan.cost += next;
            plan.levels += 1;
        }
        if (plan.levels > 0) {
            plan.affordable = true;
            return plan;
        }
        plan.levels = 1;
        plan.cost = _price(0);
        return plan;
    }
    // One and Ten carry their count as the enumerator's value; Max, which is 0, has returned
    // above. With 7 levels left Ten plans 7, and affordable speaks for all of them together.
    plan.levels = std::min(left, static_cast<int>(_amount));
    for (int i = 0; i < plan.levels; ++i) plan.cost += _price(i);
    plan.affordable = plan.cost <= _money;
    return plan;
}

} // namespace game
