/*
 * Plays sounds and music through one SDL device as 16-bit stereo. Play and SetMusic convert a clip
 * to the device's rate on the caller's thread, then hand the finished samples over under mutex_.
 * SDL calls Callback on its own thread, where Mix adds the voices and the music into mix_ and
 * writes the clamped sum out. The lock covers voices_ and music_, which both threads use.
 */
#include "app/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr int kMaxVoices = 32;  // a burst of clicks must not pile up without end

// The clip as stereo at `rate`, by linear interpolation.
std::vector<Sint16> ToDevice(const engine::PcmSound& s, int rate) {
    const int channels = std::max(1, s.channels);
    const std::size_t frames = s.samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0 || s.sampleRate <= 0) return {};
    const double step = static_cast<double>(s.sampleRate) / rate;
    // A clip at 22050 for a device at 44100 has a step of 0.5, so 100 frames become 200.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / step);
    std::vector<Sint16> out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const auto a = std::min(static_cast<std::size_t>(pos), frames - 1);
        // On the last frame b equals a, so the end of the clip holds its last sample instead of
        // reading past it.
        const std::size_t b = std::min(a + 1, frames - 1);
        const double f = pos - static_cast<double>(a);
        for (int c = 0; c < 2; ++c) {
            // Mono goes to both sides; of more than two channels only the first two are heard.
            const int src = std::min(c, channels - 1);
            const double va = s.samples[a * static_cast<std::size_t>(channels) + static_cast<std::size_t>(src)];
            const double vb = s.samples[b * static_cast<std::size_t>(channels) + static_cast<std::size_t>(src)];
            out[i * 2 + static_cast<std::size_t>(c)] = static_cast<Sint16>(va + (vb - va) * f);
        }
    }
    return out;
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& why) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = out.get();
    // Only the rate may differ from what was asked, so Callback can count on 16-bit stereo.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device_ == 0) {
        why = SDL_GetError();
        return nullptr;
    }
    out->rate_ = have.freq;
    // SDL opens a device paused; it starts only once rate_ is set.
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudioOutput::Play(const engine::ClipData& clip, float volume, double) {
    auto samples = std::make_shared<const std::vector<Sint16>>(ToDevice(clip.sound, rate_));
    if (samples->empty()) return;
    std::lock_guard lock(mutex_);
    // The oldest voice gives way, as new ones are added at the back.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(samples), 0, std::clamp(volume, 0.f, 1.f)});
}

void SdlAudioOutput::SetMusic(std::shared_ptr<const engine::ClipData> clip, float volume) {
    std::shared_ptr<const std::vector<Sint16>> samples;
    {
        std::lock_guard lock(mutex_);
        // Asking for the clip already playing only moves the target volume, so the music does not
        // start over.
        if (clip && clip.get() == music_.clip) {
            music_.target = std::clamp(volume, 0.f, 1.f);
            return;
        }
    }
    // Resampled outside the lock: the device's callback must not wait for it.
    if (clip) samples = std::make_shared<const std::vector<Sint16>>(ToDevice(clip->sound, rate_));
    std::lock_guard lock(mutex_);
    if (!clip || samples->empty()) {
        music_ = {};
        return;
    }
    // Starts at volume 0, and MixMusic raises it to the target.
    music_ = {clip.get(), std::move(samples), 0, 0.f, std::clamp(volume, 0.f, 1.f)};
}

void SdlAudioOutput::MixMusic(std::size_t n) {
    if (!music_.samples) return;
    const auto& s = *music_.samples;
    // A full change of volume takes about a quarter of a second.
    const float step = 4.f / static_cast<float>(rate_ * 2);
    // i counts single samples, two to a frame: at 44100 a step is 4/88200, so going from 0 to 1
    // takes 22050 samples, or 11025 frames.
    for (std::size_t i = 0; i < n; ++i) {
        if (music_.volume < music_.target) music_.volume = std::min(music_.target, music_.volume + step);
        else if (music_.volume > music_.target) music_.volume = std::max(music_.target, music_.volume - step);
        mix_[i] += static_cast<float>(s[music_.at]) * music_.volume;
        if (++music_.at >= s.size()) music_.at = 0;
    }
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
    // A frame is four bytes: two channels of two bytes each.
    static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<Sint16*>(stream), bytes / 4);
}

void SdlAudioOutput::Mix(Sint16* out, int frames) {
    const auto n = static_cast<std::size_t>(frames) * 2;
    mix_.assign(n, 0.f);
    {
        std::lock_guard lock(mutex_);
        for (auto& v : voices_) {
            const std::size_t take = std::min(n, v.samples->size() - v.at);
            for (std::size_t i = 0; i < take; ++i) mix_[i] += static_cast<float>((*v.samples)[v.at + i]) * v.volume;
            v.at += take;
        }
        std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
        MixMusic(n);
    }
    // Sums can leave the 16-bit range: two samples of 30000 make 60000, which is cut to 32767
    // rather than wrapping.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<Sint16>(std::clamp(mix_[i], -32768.f, 32767.f));
}

} // namespace app
