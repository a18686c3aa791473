#pragma once
// A host with an in-memory save and the game's data, stepped by hand at a fixed step.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Host.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"

namespace test {

constexpr float kStep = 1.f / 60.f;

class HostFixture : public ::testing::Test {
protected:
    HostFixture() : HostFixture(engine::PreferenceStore::InMemory()) {}
    explicit HostFixture(engine::PreferenceStore store, std::string resourcesRoot = TS_DATA_DIR "/Resources")
        : prefs(std::move(store)), resources(std::move(resourcesRoot)) {
        MakeHost();
    }

    // A new run on the same save, as after a restart.
    void MakeHost(std::uint64_t seed = 7) {
        host.reset();
        host = std::make_unique<engine::Host>(prefs, resources, seed);
        host->culture = culture;
        host->systemLanguage = systemLanguage;
        host->clock.now = [this] { return wallClock; };
        log = std::make_shared<engine::CaptureSink>();
        host->log.AddSink(log);
        prefs.SetLog(&host->log);  // what the store says about the save, the test reads too
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame(kStep);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }

    engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr, int id = 0) {
        return host->scene.CreateObject(name, parent, id);
    }

    engine::Culture culture = engine::Culture::Invariant();  // the device's, for the next host
    std::string systemLanguage = "en";                        // the device's, for the next host
    std::int64_t wallClock = 1'800'000'000;                   // the calendar, in seconds since 1970
    engine::PreferenceStore prefs;
    engine::ResourceStore resources;
    std::unique_ptr<engine::Host> host;
    std::shared_ptr<engine::CaptureSink> log;
};

} // namespace test
