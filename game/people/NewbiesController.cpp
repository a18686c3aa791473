#include "game/people/NewbiesController.h"

#include <algorithm>

#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/storage/ResourceStore.h"

namespace game {

namespace {
constexpr const char* kTable = "Newbies";
constexpr int kDrawnProfiles = 5;
} // namespace

// Loaded at creation, not at the first frame: members recreated in the scene's first frame draw their
// profiles before this controller's first frame would have run.
void NewbiesController::Awake() {
    Instance.Claim(this, scene());
    LoadTable();
}

void NewbiesController::Start() { StartRoutine(GetConfigFromServer("")); }

void NewbiesController::LoadTable() {
    AllNewbie.clear();
    auto text = resources().LoadText(kTable);
    if (!text) {
        Log(std::string(kTable) + ": table not found (" + resources().Describe(kTable) + "); people get no profile");
        return;
    }
    try {
        AllNewbie = engine::ReadRecords<NewbieConfig>(kTable, *text);
    } catch (const engine::DataError& e) {
        Log(std::string(e.what()) + "; people get no profile");
        return;
    }
    // The row count, not the text: the text is in the data folder.
    Log("Table " + std::string(kTable) + ": " + std::to_string(AllNewbie.size()) + (AllNewbie.size() == 1 ? " row" : " rows"));
}

// The table is already in (see Awake); what is left of the loading routine marks it done.
engine::Routine NewbiesController::GetConfigFromServer(std::string _UrlJson) {
    (void)_UrlJson;  // no network: the name only ever stood for the one-frame wait
    JsonIsGet = true;
    co_await engine::NextFrame();
}

const NewbieConfig* NewbiesController::GetRandomNewbieConfig() {
    if (AllNewbie.empty()) {
        if (!reportedEmpty_) Log(std::string(kTable) + ": no profiles to hand out; people go on without one");
        reportedEmpty_ = true;
        return nullptr;
    }
    // A table shorter than five draws among the rows it has.
    const int count = std::min(kDrawnProfiles, static_cast<int>(AllNewbie.size()));
    return &AllNewbie[static_cast<std::size_t>(random().Range(0, count))];
}

} // namespace game
