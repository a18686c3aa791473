// The window's sound output: clips brought to the device's rate and channels, overlapping one-shots
// summed at their volumes and clipped, finished ones dropped; no device means no output at all.
#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlAudioOutput.h"

namespace {

engine::ClipData Constant(int rate, int channels, int frames, std::int16_t value) {
    engine::ClipData clip;
    clip.name = "tone";
    clip.sound.sampleRate = rate;
    clip.sound.channels = channels;
    clip.sound.samples.assign(static_cast<std::size_t>(frames * channels), value);
    return clip;
}

class WindowSound : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        out = app::SdlAudioOutput::Open(why);
        ASSERT_TRUE(out) << why;
        SDL_PauseAudioDevice(out->Device(), 1);  // the device's own callback must not take our samples
    }
    void TearDown() override {
        out.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::vector<Sint16> Mix(int frames) {
        std::vector<Sint16> s(static_cast<std::size_t>(frames) * 2);
        out->Mix(s.data(), frames);
        return s;
    }
    std::unique_ptr<app::SdlAudioOutput> out;
};

TEST_F(WindowSound, OneShotsAreSummedAtTheirVolumesClippedAndDroppedWhenDone) {
    const int rate = out->SampleRate();
    out->Play(Constant(rate / 2, 1, 100, 1000), 0.5f, 0.0);   // mono at half the rate: 200 frames here
    out->Play(Constant(rate, 2, 100, 20000), 1.f, 0.0);
    out->Play(Constant(rate, 2, 50, 20000), 1.f, 0.0);
    const auto a = Mix(40);
    EXPECT_EQ(a[0], 32767);  // 500 + 20000 + 20000, clipped
    EXPECT_EQ(a[1], 32767);
    Mix(60);  // to frame 100: the stereo clips are done
    const auto b = Mix(50);
    EXPECT_EQ(b[0], 500);
    EXPECT_EQ(b[1], 500);
    Mix(50);
    const auto silent = Mix(10);  // past frame 200 nothing sounds
    EXPECT_EQ(silent[0], 0);
    EXPECT_EQ(silent[19], 0);
}

TEST(WindowSoundDevice, NoDeviceGivesNoOutputAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string why;
    EXPECT_FALSE(app::SdlAudioOutput::Open(why));
    EXPECT_FALSE(why.empty());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
