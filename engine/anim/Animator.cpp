#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace engine {

namespace {

// 500 people over hours of play: only the recent past is worth keeping.
constexpr std::size_t kHistoryLength = 64;

} // namespace

void Animator::DescribeFields(Fields<Animator>& f) {
    f.Add("defaultState", &Animator::defaultState)
        .Custom("poses", [](Animator& self, const SceneJson& v, FieldContext&) {
            if (!v.is_object()) FieldTypeError("an object of state: pose", v);
            self.poses.clear();
            for (const auto& [state, pose] : v.items()) self.poses[state] = static_cast<Pose>(ReadEnum(pose, kPoseNames));
        });
}

Pose Animator::PoseOf(std::string_view state) const {
    const auto it = poses.find(state);
    return it == poses.end() ? Pose::Idle : it->second;
}

// The default state is where the figure stands, not something it played.
void Animator::Awake() {
    current_ = defaultState;
    stateStart_ = gameObject() ? time().time : 0.0;
}

// Every call is recorded and restarts its state, the one already playing included.
void Animator::Play(std::string_view state) {
    if (state.empty()) return;
    current_ = state;
    stateStart_ = gameObject() ? time().time : 0.0;
    if (history_.size() >= kHistoryLength) history_.erase(history_.begin());
    history_.emplace_back(state);
}

std::size_t Animator::SetBool(std::string_view parameter, bool value) {
    for (std::size_t k = 0; k < bools_.size(); ++k)
        if (bools_[k].first == parameter) {
            bools_[k].second = value;
            return k;
        }
    bools_.emplace_back(std::string(parameter), value);
    return bools_.size() - 1;
}

bool Animator::GetBool(std::string_view parameter) const {
    for (const auto& [name, set] : bools_)
        if (name == parameter) return set;
    return false;
}

} // namespace engine
