#include "game/ui/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
constexpr float kSoundsVolume = 0.65f;
} // namespace

void SoundController::DescribeFields(engine::Fields<SoundController>& f) {
    using S = SoundController;
    f.Custom("_reward", engine::ClipField(&S::_reward))
        .Custom("_windowOpen", engine::ClipField(&S::_windowOpen))
        .Custom("_buy", engine::ClipField(&S::_buy))
        .Custom("_boosterShow", engine::ClipField(&S::_boosterShow))
        .Custom("_uiClick", engine::ClipField(&S::_uiClick))
        .Add("_music", &S::_music);
}

void SoundController::Awake() {
    Instance.Claim(this, scene());
    SoundRequests::Current.Claim(this, scene());
    _soundsPoint = gameObject()->AddComponent<engine::AudioSource>();
    _soundsPoint->volume = kSoundsVolume;
}

void SoundController::Play(SoundType _type) {
    const engine::AudioClip* clip = nullptr;
    switch (_type) {
        case SoundType::Reward: clip = &_reward; break;
        case SoundType::WindowOpen: clip = &_windowOpen; break;
        case SoundType::Buy: clip = &_buy; break;
        case SoundType::BoosterShow: clip = &_boosterShow; break;
        case SoundType::UiClick: clip = &_uiClick; break;
    }
    if (clip && clip->IsSet() && _soundsPoint) _soundsPoint->PlayOneShot(*clip);
}

} // namespace game
