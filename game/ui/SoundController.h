#pragma once
// The interface sounds: five clips, one-shots on a source of its own; the music, a calm loop under
// them, quieter while an advert shows; and the player's switches for both, kept in the save.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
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
    engine::AudioClip _cheer;
    engine::AudioClip _musicClip;  // the loop; unset: no music
    // NOTE: the music source is kept for the designers; the music plays on the host's own channel.
    engine::AudioSource* _music = nullptr;

    // Made at creation on this object; every interface sound plays on it.
    engine::AudioSource* _soundsPoint = nullptr;

    // Its part of the state dump: "settings", after "language".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<SoundController>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool _paused) override;
    void OnDestroy() override;
    void Play(SoundType _type) override;
    // The music switch flipped (the settings window's music control); saved at once.
    void MuteMusick();
    // The sound effects muted (true) or sounding (false); saved at once.
    void SetVolume(bool _muteState);

    bool SoundOn() const { return soundOn_; }
    bool MusicOn() const { return musicOn_; }
    void SetMusicOn(bool _on);

private:
    // Starts, stops or turns the music to what the switch, an advert and the pause ask for.
    void RefreshMusic();

    bool paused_ = false;
    bool soundOn_ = true;
    bool musicOn_ = true;
};

} // namespace game
