#pragma once
// Sounds on the machine's audio device through SDL: one-shots mixed in the device's callback.
#include <memory>
#include <mutex>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioOutput.h"

namespace app {

class SdlAudioOutput : public engine::AudioOutput {
public:
    // Null when there is no device (the game then stays silent); the reason goes to `why`.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& why);
    ~SdlAudioOutput() override;

    void Play(const engine::ClipData& clip, float volume, double time) override;
    void SetMusic(std::shared_ptr<const engine::ClipData> clip, float volume) override;
    // What the device's callback does: the next `frames` stereo frames of every sounding clip, summed.
    void Mix(Sint16* out, int frames);
    int SampleRate() const { return rate_; }
    SDL_AudioDeviceID Device() const { return device_; }

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    struct Voice {
        std::shared_ptr<const std::vector<Sint16>> samples;  // stereo at the device's rate
        std::size_t at = 0;
        float volume = 1.f;
    };
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    std::mutex mutex_;
    std::vector<Voice> voices_;
    // The looping music; its volume glides to `target` so a change never clicks.
    struct Music {
        const engine::ClipData* clip = nullptr;  // which clip, to tell a new one from a volume change
        std::shared_ptr<const std::vector<Sint16>> samples;
        std::size_t at = 0;
        float volume = 0.f;
        float target = 0.f;
    };
    Music music_;
    void MixMusic(std::size_t n);
    std::vector<float> mix_;
};

} // namespace app
