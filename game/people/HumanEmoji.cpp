#include "game/people/HumanEmoji.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Host.h"
#include "engine/gfx/SpriteRenderer.h"

namespace game {

namespace {
constexpr const char* kMainCameraTag = "MainCamera";
constexpr float kShownScale = 0.1f;
constexpr float kPopSeconds = 0.2f;
constexpr double kShowSeconds = 1.0;
} // namespace

void HumanEmoji::DescribeFields(engine::Fields<HumanEmoji>& f) {
    f.Add("AllEmoji", &HumanEmoji::AllEmoji).Add("EmojiContainer", &HumanEmoji::EmojiContainer);
}

void HumanEmoji::Start() { MainCamera = scene().FindWithTag(kMainCameraTag); }

void HumanEmoji::ShowEmoji(int _id) {
    if (_id < 0 || static_cast<std::size_t>(_id) >= AllEmoji.size() || !EmojiContainer) return;
    if (auto* picture = EmojiContainer->GetComponent<engine::SpriteRenderer>())
        picture->sprite = AllEmoji[static_cast<std::size_t>(_id)];
    StartRoutine(PlayShowAnimation());
}

// Shows may overlap; the first to end shrinks the bubble and clears Showing for all of them.
engine::Routine HumanEmoji::PlayShowAnimation() {
    Showing = true;
    SetStepping(true);
    EmojiContainer->transform.localScale = glm::vec3(0.f);
    host().tweens.Scale(EmojiContainer, glm::vec3(kShownScale), kPopSeconds);
    co_await engine::WaitForSeconds(kShowSeconds);
    host().tweens.Scale(EmojiContainer, glm::vec3(0.f), kPopSeconds);
    Showing = false;
}

void HumanEmoji::Update() {
    // A hidden bubble has nothing to face; the next show wakes the step.
    if (!Showing) {
        SetStepping(false);
        return;
    }
    // Where the bubble faces is for the eye only: nothing reads it on a frame that is not drawn.
    if (!MainCamera || !EmojiContainer || !host().Draws()) return;
    const glm::vec3 toCamera = MainCamera->Position() - EmojiContainer->Position();
    if (glm::length(toCamera) < 1e-4f) return;
    const glm::vec3 forward = glm::normalize(toCamera);
    // Straight above or below the bubble the world's up gives no facing; any other up does.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0.f, 0.f, 1.f) : glm::vec3(0.f, 1.f, 0.f);
    // Left-handed look-at: the object's forward (+z) ends up along `forward`.
    EmojiContainer->SetRotation(glm::quatLookAtLH(forward, up));
}

} // namespace game
