/*
 * Holds the pending calls in one unsorted list and runs the due ones when the host steps it, once
 * per unpaused frame. Cancel only marks entries, because it may be called from inside a running
 * call; Step removes the marked ones at its end. Pending therefore has to look at the mark as well
 * as at the owner and key.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

namespace engine {

void DelayedCalls::Add(const Component* owner, std::string key, double delay, double repeat,
                       std::function<void()> call) {
    // A negative delay counts as zero. A call added while Step runs waits for the next Step even
    // with no delay, since the due ones are already picked.
    calls_.push_back({owner, std::move(key), time_.time + std::max(0.0, delay), repeat, std::move(call),
                      nextOrder_++});
}

void DelayedCalls::Cancel(const Component* owner, const std::string& key) {
    for (auto& c : calls_)
        if (c.owner == owner && (key.empty() || c.key == key)) c.cancelled = true;
}

bool DelayedCalls::Pending(const Component* owner, const std::string& key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (key.empty() || c.key == key);
    });
}

void DelayedCalls::Step() {
    // Pick the due calls first: a call may add or cancel others.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= time_.time) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
    });
    std::vector<unsigned long> orders;
    for (auto i : due) orders.push_back(calls_[i].order);
    // Each call is looked up again by its unique order number, so one cancelled by an earlier call
    // of this same step is skipped.
    for (auto order : orders) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [order](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        auto call = it->call;  // the vector may grow during the call
        if (it->repeat > 0.0) {
            // Counts from the previous due time, not from now, so repeats do not drift: due at 2.0
            // with a repeat of 1.0 and run at 2.3, it is next due at 3.0. After a long frame it
            // catches up by one run per Step.
            it->due += it->repeat;
        } else {
            it->cancelled = true;
        }
        call();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
}

} // namespace engine
