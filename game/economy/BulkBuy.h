#pragma once
// How many levels one press of an upgrade buys: one, ten, or as many as the money buys, never past the
// end of the table.
#include <functional>

namespace game {

enum class BuyAmount { One = 1, Ten = 10, Max = 0 };

// Saved as its number; anything else read back is one.
BuyAmount BuyAmountFromSaved(int _saved);
// The next choice of the room window's toggle: x1, x10, Max, then x1 again.
BuyAmount NextBuyAmount(BuyAmount _amount);

struct BulkPlan {
    int levels = 0;      // bought by the press; 0 at the table's end
    double cost = 0;     // what they cost together, the price shown
    bool affordable = false;
};

// `_levelsLeft` is how many upgrades remain before the table's end; `_price(i)` the price of the i-th of them
// (0 the next). Max shows the next level's price while not even that is affordable.
BulkPlan PlanBulk(BuyAmount _amount, int _levelsLeft, double _money, const std::function<double(int)>& _price);

} // namespace game
