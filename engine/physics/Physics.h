#pragma once
// The trigger step: which volumes overlap this frame, compared with the last one.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/physics/TriggerVolume.h"

namespace engine {

class Scene;
class TriggerVolume;

class Physics {
public:
    // Volumes join in their creation step and leave in their destroy step.
    void Add(TriggerVolume* volume);
    void Remove(TriggerVolume* volume);

    // Sends exits for pairs that ended, then enters for new pairs, each in scene order.
    void Step(Scene& scene);

    std::size_t VolumeCount() const { return volumes_.size(); }
    std::size_t ContactCount() const { return contacts_.size(); }

private:
    struct Pair {
        TriggerVolume* a;  // earlier in scene order
        TriggerVolume* b;
        bool operator==(const Pair&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const Pair& p) const noexcept;
    };

    void SortInSceneOrder(Scene& scene);
    struct Live;
    void FindOverlaps(std::vector<Pair>& pairs);
    void Test(const Live& a, const Live& b);
    void PairListeners(std::size_t listeners);
    void Sweep();
    void Send(Scene& scene, const Pair& pair, bool enter);
    bool Removed(const TriggerVolume* v) const;

    std::vector<TriggerVolume*> volumes_;  // scene order once sorted
    bool orderDirty_ = false;
    std::vector<Pair> contacts_;           // last step's overlaps, scene order
    std::unordered_set<Pair, PairHash> contactSet_;
    bool stepping_ = false;
    std::vector<const TriggerVolume*> removedInStep_;
    // Scratch of one step, kept for its memory.
    struct Live {
        TriggerBounds bounds;
        std::size_t index;  // into volumes_, so scene order
        bool hears;         // its object hears triggers
    };
    // Up to this many listeners, each is tested against every volume; beyond, the sweep.
    static constexpr std::size_t kFewListeners = 4;
    std::vector<Live> live_;
    std::vector<std::size_t> byX_;
    std::vector<std::pair<std::size_t, std::size_t>> found_;
    std::vector<Pair> now_, before_;
    std::unordered_set<Pair, PairHash> beforeSet_;
};

} // namespace engine
