#pragma once
// The interface sounds: five clips, one-shots on a source of its own.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "game/ui/FeedbackRequests.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundController : public engine::Component, public SoundRequests {
public:
    static inline engine::SceneSlot<SoundController> Instance;

    // Designer values, one clip per SoundType in its order.
    engine::AudioClip _reward;
    engine::AudioClip _windowOpen;
    engine::AudioClip _buy;
    engine::AudioClip _boosterShow;
    engine::AudioClip _uiClick;
    // NOTE: the music source is kept for the designers; nothing plays on it.
    engine::AudioSource* _music = nullptr;

    // Made at creation on this object; every interface sound plays on it.
    engine::AudioSource* _soundsPoint = nullptr;

    static void DescribeFields(engine::Fields<SoundController>& f);

    void Awake() override;
    void Play(SoundType _type) override;
    void MuteMusick() {}
    void SetVolume(bool /*_muteState*/) {}
};

} // namespace game
