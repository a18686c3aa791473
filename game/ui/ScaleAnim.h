#pragma once
// Makes an interface element pulse: its scale grows by `size` and back, for ever.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"

namespace game {

class ScaleAnim : public engine::Component {
public:
    float size = 0.3f;

    static void DescribeFields(engine::Fields<ScaleAnim>& f) { f.Add("size", &ScaleAnim::size); }

    void Start() override;
    void Update() override;

private:
    void Pulse();

    engine::Tween pulse_;
    glm::vec3 restScale_{1.f};
    float topScale_ = 1.f;
};

} // namespace game
