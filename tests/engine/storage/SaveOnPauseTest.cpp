// A pause or quit is one save: the flushes every owner asks for in its handler become one transaction,
// so a kill in the middle of the handlers never leaves, say, the money of a purchase spent and the
// purchase itself unsaved.
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ScratchDir.h"
#include "engine/core/Host.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"

namespace {

using engine::PreferenceStore;
using storage_test::ScratchDir;

// What another program reading the file sees right now.
std::map<std::string, int> OnDisk(const std::string& path) {
    std::map<std::string, int> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            keys[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int(statement, 1);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return keys;
}

// Saves its key and flushes, as every owner of keys does, noting what the file held at that moment.
struct Owner : engine::Component {
    std::string key;
    std::string path;
    int value = 0;
    std::map<std::string, int> seenOnDisk;
    bool flushed = false;
    void Save() {
        seenOnDisk = OnDisk(path);
        prefs().SetInt(key, ++value);
        flushed = prefs().Flush();
    }
    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }
    void OnApplicationQuit() override { Save(); }
};

class SaveOnPause : public testing::Test {
protected:
    SaveOnPause() {
        prefs = std::make_unique<PreferenceStore>(PreferenceStore::Open(path, nullptr));
        host = std::make_unique<engine::Host>(*prefs, resources, 1);
        for (const char* key : {"Money", "Purchased_gym", "Level_gym"}) {
            auto* owner = host->scene.CreateObject(key)->AddComponent<Owner>();
            owner->key = key;
            owner->path = path;
            owners.push_back(owner);
        }
        host->Awake();
        host->Frame(1.f / 60.f);
    }

    ScratchDir dir;
    std::string path = dir.File("save.db");
    engine::ResourceStore resources{"unused"};
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<engine::Host> host;
    std::vector<Owner*> owners;
};

TEST_F(SaveOnPause, EveryOwnersKeysLandInOneFlushAfterTheLastHandler) {
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("pause " + std::to_string(round));
        host->Pause(true);
        for (Owner* owner : owners) {
            EXPECT_TRUE(owner->flushed);
            // No owner's handler finds the keys of this pause on disk: none is written before the last.
            for (const auto& [key, value] : owner->seenOnDisk) EXPECT_EQ(value, round - 1) << key;
        }
        EXPECT_EQ(OnDisk(path), (std::map<std::string, int>{{"Level_gym", round}, {"Money", round}, {"Purchased_gym", round}}));
        host->Pause(false);
    }
    host->Quit();
    EXPECT_EQ(OnDisk(path), (std::map<std::string, int>{{"Level_gym", 3}, {"Money", 3}, {"Purchased_gym", 3}}));
}

TEST(PreferenceStoreHolds, NestedHoldsFlushOnceAtTheOuterRelease) {
    ScratchDir dir;
    const std::string path = dir.File("save.db");
    PreferenceStore store = PreferenceStore::Open(path, nullptr);
    store.HoldFlushes();
    store.HoldFlushes();
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(store.ReleaseFlushes());
    EXPECT_TRUE(OnDisk(path).empty());
    EXPECT_TRUE(store.ReleaseFlushes());
    EXPECT_EQ(OnDisk(path), (std::map<std::string, int>{{"a", 1}}));
    // Outside a hold a flush is made at once again.
    store.SetInt("b", 2);
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(OnDisk(path).size(), 2u);
}

} // namespace
