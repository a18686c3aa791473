#include "engine/physics/Physics.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <numeric>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include <glm/common.hpp>

#include "engine/core/Host.h"
#include "engine/physics/TriggerVolume.h"

namespace engine {

std::size_t Physics::PairHash::operator()(const Pair& p) const noexcept {
    const std::size_t a = std::hash<const void*>{}(p.a), b = std::hash<const void*>{}(p.b);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

void Physics::Add(TriggerVolume* volume) {
    if (!volume || std::find(volumes_.begin(), volumes_.end(), volume) != volumes_.end()) return;
    volumes_.push_back(volume);
    orderDirty_ = true;
}

void Physics::Remove(TriggerVolume* volume) {
    volumes_.erase(std::remove(volumes_.begin(), volumes_.end(), volume), volumes_.end());
    // NOTE: a destroyed volume leaves its contacts without an exit: there is nothing left to pass as `other`.
    std::erase_if(contacts_, [volume](const Pair& p) { return p.a == volume || p.b == volume; });
    std::erase_if(contactSet_, [volume](const Pair& p) { return p.a == volume || p.b == volume; });
    if (stepping_) removedInStep_.push_back(volume);
}

bool Physics::Removed(const TriggerVolume* v) const {
    return std::find(removedInStep_.begin(), removedInStep_.end(), v) != removedInStep_.end();
}

void Physics::SortInSceneOrder(Scene& scene) {
    std::unordered_map<const GameObject*, std::size_t> objectIndex;
    const auto& objects = scene.Objects();
    objectIndex.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) objectIndex.emplace(objects[i].get(), i);
    auto key = [&](const TriggerVolume* v) {
        const GameObject* o = v->gameObject();
        auto it = objectIndex.find(o);
        const std::size_t object = it == objectIndex.end() ? objects.size() : it->second;
        const auto& comps = o->Components();
        const auto at = std::find_if(comps.begin(), comps.end(), [v](const auto& c) { return c.get() == v; });
        return std::pair(object, static_cast<std::size_t>(at - comps.begin()));
    };
    std::vector<std::pair<std::pair<std::size_t, std::size_t>, TriggerVolume*>> keyed;
    keyed.reserve(volumes_.size());
    for (auto* v : volumes_) keyed.emplace_back(key(v), v);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) volumes_[i] = keyed[i].second;
    orderDirty_ = false;
}

void Physics::FindOverlaps(std::vector<Pair>& pairs) {
    // A pair matters only when one side's object hears triggers (the door, not the people passing each
    // other): listeners first, and nobody else's bounds while none is live.
    // NOTE: so a listener added to an object already overlapping another hears an enter at the next step.
    live_.clear();
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        if (!volumes_[i]->gameObject()->HearsTriggers() || !volumes_[i]->IsActiveAndEnabled()) continue;
        TriggerBounds b = volumes_[i]->RememberedWorldBounds();
        if (b.valid) live_.push_back({b, i, true});
    }
    found_.clear();
    pairs.clear();
    if (live_.empty()) return;
    const std::size_t listeners = live_.size();
    // Whoever is surely outside every listener's reach overlaps none of them.
    glm::vec3 lo = live_[0].bounds.min, hi = live_[0].bounds.max;
    for (std::size_t k = 1; k < listeners; ++k) {
        lo = glm::min(lo, live_[k].bounds.min);
        hi = glm::max(hi, live_[k].bounds.max);
    }
    for (std::size_t i = 0; i < volumes_.size(); ++i) {
        // The cheap look first: most people are nowhere near the door.
        if (volumes_[i]->gameObject()->HearsTriggers() || volumes_[i]->SurelyOutside(lo, hi)) continue;
        if (!volumes_[i]->IsActiveAndEnabled()) continue;
        TriggerBounds b = volumes_[i]->WorldBounds();
        if (b.valid) live_.push_back({b, i, false});
    }
    if (listeners <= kFewListeners)
        PairListeners(listeners);
    else
        Sweep();
    std::sort(found_.begin(), found_.end());
    for (const auto& [i, j] : found_) pairs.push_back({volumes_[i], volumes_[j]});
}

void Physics::Test(const Live& a, const Live& b) {
    if (volumes_[a.index]->gameObject() == volumes_[b.index]->gameObject()) return;
    if (TriggerVolume::Overlap(a.bounds, b.bounds)) found_.emplace_back(std::minmax(a.index, b.index));
}

void Physics::PairListeners(std::size_t listeners) {
    // Each listener against everyone after it: the listeners come first in live_.
    for (std::size_t k = 0; k < listeners; ++k)
        for (std::size_t m = k + 1; m < live_.size(); ++m) Test(live_[k], live_[m]);
}

void Physics::Sweep() {
    // Many listeners: sweep along x, so only volumes whose x ranges meet are tested.
    // The order is total (ties by scene order), so any sort gives the same one: most frames last frame's
    // order is still right or nearly, and a pass of insertion sort is all it takes.
    auto before = [&](std::size_t l, std::size_t r) {
        const Live& x = live_[l];
        const Live& y = live_[r];
        return x.bounds.min.x != y.bounds.min.x ? x.bounds.min.x < y.bounds.min.x : x.index < y.index;
    };
    if (byX_.size() != live_.size()) {
        byX_.resize(live_.size());
        std::iota(byX_.begin(), byX_.end(), 0);
        std::sort(byX_.begin(), byX_.end(), before);
    } else {
        // Far out of order (volumes switched on and off): the full sort, not a quadratic pass.
        std::size_t swaps = 0;
        const std::size_t limit = 8 * byX_.size() + 16;
        for (std::size_t k = 1; k < byX_.size() && swaps <= limit; ++k)
            for (std::size_t m = k; m > 0 && swaps <= limit && before(byX_[m], byX_[m - 1]); --m, ++swaps)
                std::swap(byX_[m], byX_[m - 1]);
        if (swaps > limit) std::sort(byX_.begin(), byX_.end(), before);
    }
    for (std::size_t k = 0; k < byX_.size(); ++k) {
        const Live& a = live_[byX_[k]];
        for (std::size_t m = k + 1; m < byX_.size() && live_[byX_[m]].bounds.min.x < a.bounds.max.x; ++m) {
            const Live& b = live_[byX_[m]];
            if (a.hears || b.hears) Test(a, b);
        }
    }
}

void Physics::Send(Scene& scene, const Pair& pair, bool enter) {
    // Callbacks may deactivate, disable or destroy either side: look again before every call.
    auto deliver = [&](TriggerVolume* self, TriggerVolume* other) {
        GameObject* o = self->gameObject();
        for (std::size_t k = 0;; ++k) {
            if (Removed(self) || Removed(other)) return;
            if (k >= o->Components().size() || !o->ActiveInHierarchy()) return;  // an inactive object hears nothing
            Component* c = o->Components()[k].get();
            try {
                if (enter)
                    c->OnTriggerEnter(*other);
                else
                    c->OnTriggerExit(*other);
            } catch (const std::exception& e) {
                scene.GetHost().log.Write(std::string(enter ? "Trigger enter" : "Trigger exit") + " of " +
                                          typeid(*c).name() + " on " + o->Path() + " failed: " + e.what());
            }
        }
    };
    deliver(pair.a, pair.b);
    deliver(pair.b, pair.a);
}

void Physics::Step(Scene& scene) {
    if (orderDirty_) SortInSceneOrder(scene);
    // The lists of the last step are kept and refilled: a frame allocates nothing here.
    FindOverlaps(now_);
    // The new state is in place before any callback, so a re-entrant Remove edits the right lists.
    before_.swap(contacts_);
    contacts_.assign(now_.begin(), now_.end());
    beforeSet_.swap(contactSet_);
    contactSet_.clear();
    contactSet_.insert(now_.begin(), now_.end());

    stepping_ = true;
    removedInStep_.clear();
    for (const Pair& p : before_)
        if (!contactSet_.count(p)) Send(scene, p, false);
    for (const Pair& p : now_) {
        if (beforeSet_.count(p)) continue;
        // Switched off by an earlier callback of this step: the pair never began, and no exit will follow.
        if (Removed(p.a) || Removed(p.b) || !p.a->IsActiveAndEnabled() || !p.b->IsActiveAndEnabled()) {
            std::erase(contacts_, p);
            contactSet_.erase(p);
            continue;
        }
        Send(scene, p, true);
    }
    stepping_ = false;
    removedInStep_.clear();
}

} // namespace engine
