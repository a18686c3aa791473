#pragma once
// A host running the game's own components from a scene given as JSON text.
#include <fstream>
#include <sstream>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "support/HostFixture.h"

namespace test {

// A file of the shipped data as text, such as "Scenes/Studio.json".
inline std::string ShippedData(const std::string& _path) {
    std::ifstream in(std::string(TS_DATA_DIR) + "/" + _path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameFixture : public HostFixture {
protected:
    GameFixture() = default;
    explicit GameFixture(engine::PreferenceStore store, std::string resourcesRoot = TS_DATA_DIR "/Resources")
        : HostFixture(std::move(store), std::move(resourcesRoot)) {}
    ~GameFixture() override { host.reset(); }

    // Loads the scene and runs the creation steps.
    void LoadScene(const std::string& json) {
        if (!registered_) game::RegisterComponents(registry);
        registered_ = true;
        engine::LoadScene(host->scene, registry, "Scenes/Test.json", json);
        host->Awake();
    }

    // Quits the running game (saving as it does) and starts a new run on the same save.
    void Restart(const std::string& json) {
        host->Quit();
        host.reset();
        MakeHost();
        LoadScene(json);
    }

    // A first run writes every room's and piece's keys; they are then all marked bought with the tutorial
    // done, for a run of a studio a player has finished building (it is not started here).
    void SaveEverythingBought(const std::string& json) {
        LoadScene(json);
        Frames(1);
        host->Quit();
        for (const std::string& key : prefs.Keys())
            if (key.starts_with("Purchased_")) prefs.SetInt(key, 1);
        prefs.SetInt("TutorComplete", 1);
    }

    // A new run on an empty save, as on a fresh install.
    void StartOver(const std::string& json) {
        host.reset();
        prefs.DeleteAll();
        MakeHost();
        LoadScene(json);
    }

    // A finger down in one frame and up in the next, at a screen point.
    void TapScreen(glm::vec2 _at) {
        host->input.QueueFingerDown(0, _at);
        Frames(1);
        host->input.QueueFingerUp(0);
        Frames(1);
    }
    // Where an interface element or a scene object is on screen, as a finger would find it.
    glm::vec2 ScreenPointOf(const std::string& _path) {
        std::string why;
        const auto at = host->ui.ScreenPointOf(_path, why);
        EXPECT_TRUE(at) << _path << ": " << why;
        return at.value_or(glm::vec2(-1.f));
    }

    // The scene's templates build from it at run time, so it lives as long as the fixture.
    engine::ComponentRegistry registry;

private:
    bool registered_ = false;
};

} // namespace test
