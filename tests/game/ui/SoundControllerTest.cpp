// Interface sounds: each kind plays its own clip once, on the controller's one source at 0.65; the music
// loops under them and follows its switch.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/ui/SoundController.h"
#include "support/GameFixture.h"

namespace {

using game::SoundController;
using game::SoundType;

// The shipped clips are named after their kinds; the reward clip is left empty where a case asks.
std::string Scene(const std::string& reward = "\"Reward\"", const std::string& music = "null") {
    // Both arguments are pasted in as raw JSON, so a clip name must bring its own quotes, while a
    // bare null leaves the clip empty.
    return R"({"objects": [{"id": 1, "name": "Sounds", "components": [{"type": "SoundController",
        "_reward": )" + reward + R"(, "_windowOpen": "WindowOpen", "_buy": "Buy", "_boosterShow": "BoosterShow",
        "_uiClick": "UiClick", "_cheer": "Cheer", "_musicClip": )" + music + "}]}]}";
}

class Sounds : public test::GameFixture {
protected:
    // Goes through the host on each call, so after a restart it reads the current output.
    const std::deque<engine::SilentAudioOutput::Played>& Plays() const { return host->audio.Silent()->Plays(); }
};

TEST_F(Sounds, EachKindPlaysItsOwnClipOnTheControllersSource) {
    LoadScene(Scene());
    auto* sounds = SoundController::Instance.get();
    ASSERT_NE(sounds, nullptr);
    // Loading the scene is enough to make the controller the receiver of requests; the loop below
    // reaches it only by this way.
    EXPECT_EQ(game::SoundRequests::Current, sounds);
    // The scene names no source and gives the object no other component, so the controller has to
    // provide one on its own object.
    ASSERT_NE(sounds->_soundsPoint, nullptr);
    EXPECT_EQ(sounds->_soundsPoint->gameObject(), sounds->gameObject());
    Frames(1);
    const std::pair<SoundType, const char*> kinds[] = {{SoundType::Reward, "Reward"},
                                                       {SoundType::WindowOpen, "WindowOpen"},
                                                       {SoundType::Buy, "Buy"},
                                                       {SoundType::BoosterShow, "BoosterShow"},
                                                       {SoundType::UiClick, "UiClick"},
                                                       {SoundType::Cheer, "Cheer"}};
    for (const auto& [kind, clip] : kinds) {
        game::SoundRequests::Request(kind);
        // An ASSERT, because back() on an empty deque is undefined.
        ASSERT_FALSE(Plays().empty()) << clip;
        EXPECT_EQ(Plays().back().clip, clip);
        EXPECT_FLOAT_EQ(Plays().back().volume, 0.65f) << clip;
        Frames(1);
    }
    // Six kinds, one play each. The total also catches a kind that plays twice, which looking at
    // the last play would miss.
    EXPECT_EQ(Plays().size(), 6u);
    sounds->Play(static_cast<SoundType>(6));  // no such kind: nothing
    EXPECT_EQ(Plays().size(), 6u);
}

TEST_F(Sounds, PlaysInOneFrameOverlapAndAnEmptyClipIsSilent) {
    LoadScene(Scene("null"));
    Frames(1);
    SoundController::Instance->Play(SoundType::Buy);
    SoundController::Instance->Play(SoundType::Buy);
    SoundController::Instance->Play(SoundType::Reward);  // the designer left it empty
    ASSERT_EQ(Plays().size(), 2u);
    // Both plays of the same clip sound at the same moment: the second does not cut off the first.
    // The empty reward adds nothing to the count.
    EXPECT_EQ(host->audio.Silent()->SoundingAt(host->time.unscaledTime), 2u);
    // A clip left empty is a valid choice and must not be logged as a problem.
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(Sounds, TheMusicLoopsFollowsItsSwitchAcrossARestartAndFallsSilentWhilePaused) {
    const std::string scene = Scene("\"Reward\"", "\"Music\"");
    LoadScene(scene);
    Frames(1);
    // Good only until the restart below; after it the output is fetched from the host again.
    const auto* out = host->audio.Silent();
    EXPECT_EQ(out->Music(), "Music");
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.35f);
    EXPECT_GT(host->audio.clips.Get("Music")->sound.Seconds(), 10.0) << "a loop, not a jingle";

    host->Pause(true);
    EXPECT_EQ(out->Music(), "Music") << "it keeps its place";
    // Pausing turns the volume to 0 but keeps the clip, unlike the switch, which leaves no music
    // at all.
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.f);
    host->Pause(false);
    Frames(1);
    EXPECT_FLOAT_EQ(out->MusicVolume(), 0.35f);

    // This call toggles: here it turns the music off, and the same call after the restart turns it
    // on again.
    SoundController::Instance->MuteMusick();
    EXPECT_EQ(out->Music(), "");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt("SettingsMusic", -1), 0);
    Restart(scene);
    Frames(1);
    EXPECT_FALSE(SoundController::Instance->MusicOn());
    EXPECT_EQ(host->audio.Silent()->Music(), "");
    SoundController::Instance->MuteMusick();
    EXPECT_EQ(host->audio.Silent()->Music(), "Music");
    // The effects' switch is the other one: muted, a play makes no sound.
    SoundController::Instance->SetVolume(true);
    SoundController::Instance->Play(SoundType::Buy);
    // Empty, not merely unchanged, because no effect has been played since the restart. The music
    // is running but does not count as a play.
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(host->audio.Silent()->Music(), "Music");
}

} // namespace
