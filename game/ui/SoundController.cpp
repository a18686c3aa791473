#include "game/ui/SoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"

namespace game {

namespace {
constexpr float kSoundsVolume = 0.65f;
constexpr float kMusicVolume = 0.35f;  // under the interface sounds
constexpr float kUnderAdvert = 0.25f;  // of the music's volume while an advert plays its own sound
constexpr const char* kSoundKey = "SettingsSound";
constexpr const char* kMusicKey = "SettingsMusic";
} // namespace

void SoundController::DescribeFields(engine::Fields<SoundController>& f) {
    using S = SoundController;
    f.Custom("_reward", engine::ClipField(&S::_reward))
        .Custom("_windowOpen", engine::ClipField(&S::_windowOpen))
        .Custom("_buy", engine::ClipField(&S::_buy))
        .Custom("_boosterShow", engine::ClipField(&S::_boosterShow))
        .Custom("_uiClick", engine::ClipField(&S::_uiClick))
        .Custom("_cheer", engine::ClipField(&S::_cheer))
        .Custom("_musicClip", engine::ClipField(&S::_musicClip))
        .Add("_music", &S::_music);
}

void SoundController::Awake() {
    Instance.Claim(this, scene());
    SoundRequests::Current.Claim(this, scene());
    _soundsPoint = gameObject()->AddComponent<engine::AudioSource>();
    _soundsPoint->volume = kSoundsVolume;
    soundOn_ = prefs().GetInt(kSoundKey, 1) != 0;
    musicOn_ = prefs().GetInt(kMusicKey, 1) != 0;
    _soundsPoint->mute = !soundOn_;
}

void SoundController::Start() { RefreshMusic(); }

// NOTE: the advert is looked at every frame; the host's music ignores a volume it already has.
void SoundController::Update() { RefreshMusic(); }

void SoundController::OnApplicationPause(bool _paused) {
    paused_ = _paused;
    RefreshMusic();
}

void SoundController::OnDestroy() {
    host().audio.StopMusic();
    Instance.Release(this);
}

void SoundController::RefreshMusic() {
    auto& audio = host().audio;
    if (!musicOn_ || !_musicClip.IsSet()) {
        audio.StopMusic();
        return;
    }
    // Paused, it goes silent but keeps its place for the return.
    const bool advert = host().services.HouseAds().Showing();
    audio.PlayMusic(_musicClip, paused_ ? 0.f : kMusicVolume * (advert ? kUnderAdvert : 1.f));
}

// A switch is a choice the player makes once in a while; it is saved at once, so a crash does not undo it.
void SoundController::SetVolume(bool _muteState) {
    soundOn_ = !_muteState;
    if (_soundsPoint) _soundsPoint->mute = _muteState;
    prefs().SetInt(kSoundKey, soundOn_ ? 1 : 0);
    prefs().Flush();
}

void SoundController::MuteMusick() { SetMusicOn(!musicOn_); }

void SoundController::SetMusicOn(bool _on) {
    musicOn_ = _on;
    prefs().SetInt(kMusicKey, musicOn_ ? 1 : 0);
    prefs().Flush();
    RefreshMusic();
}

void SoundController::Play(SoundType _type) {
    const engine::AudioClip* clip = nullptr;
    switch (_type) {
        case SoundType::Reward: clip = &_reward; break;
        case SoundType::WindowOpen: clip = &_windowOpen; break;
        case SoundType::Buy: clip = &_buy; break;
        case SoundType::BoosterShow: clip = &_boosterShow; break;
        case SoundType::UiClick: clip = &_uiClick; break;
        case SoundType::Cheer: clip = &_cheer; break;
    }
    if (clip && clip->IsSet() && _soundsPoint) _soundsPoint->PlayOneShot(*clip);
}

void SoundController::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    const auto* sound = scene.FindComponent<SoundController>();
    dump["settings"] = {{"language", dump["language"]},
                        {"sound", sound ? sound->SoundOn() : true},
                        {"music", sound ? sound->MusicOn() : true},
                        // What the music plays at now: 0 with none, lower under an advert.
                        {"music_volume", scene.GetHost().audio.MusicVolume()}};
}

} // namespace game
