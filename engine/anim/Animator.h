#pragma once
// The animation controller of a figure: the game plays states by name and sets boolean parameters;
// the renderer turns the state into a pose, tests read what was played.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

// What a figure's body does in a state, as the renderer draws it.
enum class Pose { Idle, Walk, Run, Dance, Sing, Sit, Visitor, Lift, Lie, Phone, Talk, Cheer, Sad };
inline constexpr std::array<EnumName, 13> kPoseNames{{{"Idle", 0},
                                                     {"Walk", 1},
                                                     {"Run", 2},
                                                     {"Dance", 3},
                                                     {"Sing", 4},
                                                     {"Sit", 5},
                                                     {"Visitor", 6},
                                                     {"Lift", 7},
                                                     {"Lie", 8},
                                                     {"Phone", 9},
                                                     {"Talk", 10},
                                                     {"Cheer", 11},
                                                     {"Sad", 12}}};

class Animator : public Component {
public:
    // Designer values: the state the figure starts in, and the pose of each state it may play
    // ({"An_Run": "Run"}); a state not listed is drawn standing.
    std::string defaultState = "Idle";
    std::map<std::string, Pose, std::less<>> poses;

    static void DescribeFields(Fields<Animator>& f);

    void Play(std::string_view state);
    // Gives the parameter's slot, which stays its own for the animator's life: a figure setting the same
    // flag every frame sets it by slot without looking its name up again.
    std::size_t SetBool(std::string_view parameter, bool value);
    void SetBoolAt(std::size_t slot, bool value) { bools_[slot].second = value; }
    bool GetBool(std::string_view parameter) const;
    Pose PoseOf(std::string_view state) const;

    // The state played last, and how long ago (scaled seconds) it started: the renderer poses from it.
    const std::string& CurrentState() const { return current_; }
    double StateStartTime() const { return stateStart_; }
    // Every state played, oldest first (tests read it).
    const std::vector<std::string>& History() const { return history_; }

    void Awake() override;

private:
    std::string current_;
    double stateStart_ = 0.0;
    std::vector<std::string> history_;
    // A figure has one or two parameters, set every frame: a short list beats a tree. Never shortened.
    std::vector<std::pair<std::string, bool>> bools_;
};

} // namespace engine
