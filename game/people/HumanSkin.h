#pragma once
// A person's look: one of its alternative bodies, drawn at its first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class HumanSkin : public engine::Component {
public:
    std::vector<engine::GameObject*> AllSkin;  // designer value

    static void DescribeFields(engine::Fields<HumanSkin>& f) { f.Add("AllSkin", &HumanSkin::AllSkin); }

    void Start() override;
};

} // namespace game
