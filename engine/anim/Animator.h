#pragma once
// The animation controller of a figure: the game plays states by name and sets boolean parameters;
// the renderer turns the state into a pose, tests read what was played.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class Animator : public Component {
public:
    // Designer value: the state the figure starts in.
    std::string defaultState = "Idle";

    static void DescribeFields(Fields<Animator>& f);

    void Play(std::string_view state);
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;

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
    std::map<std::string, bool, std::less<>> bools_;
};

} // namespace engine
