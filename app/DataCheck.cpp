#include "app/DataCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/GameSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/ServiceSettings.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"
#include "game/ads/Booster.h"
#include "game/config/NewbieConfig.h"
#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/localization/LocalizationController.h"
#include "game/localization/TranslateMe.h"
#include "game/people/HumanSpawner.h"
#include "game/people/LocationController.h"
#include "game/people/PodiumEntity.h"
#include "game/rooms/Equipment.h"
#include "game/rooms/Room.h"
#include "game/schedule/ScheduleDayController.h"
#include "game/ui/WindowBuyRoom.h"
#include "game/ui/WindowRoom.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEquipmentTable = "Rooms/Room_Equipment";
constexpr const char* kCastingTable = "Rooms/Casting";
constexpr const char* kProfileTable = "Newbies";
constexpr const char* kTranslationTable = "Localizations/Localization";
// The room tables, as the rooms' controller loads them at start.
constexpr const char* kRoomTables[] = {"Rooms/Interview", "Rooms/Casting", "Rooms/DanceRoom",
                                       "Rooms/Kithcen",   "Rooms/Bedroom", "Rooms/Gym"};
// A task pays its groups' rooms only when its first group lists at least this many equipments.
constexpr std::size_t kRewardMinEquipments = 2;

std::string FileOf(const std::string& _resource) { return "Resources/" + _resource + ".json"; }

std::string Quoted(const std::string& _text) { return "\"" + _text + "\""; }

std::optional<std::string> ReadFile(const fs::path& _path) {
    std::ifstream in(_path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t Levels(const auto& _values) { return _values ? _values->size() : 0; }

class Checker {
public:
    Checker(const std::string& _dataDir, const std::string& _sceneName)
        : dataDir_(_dataDir),
          sceneFile_("Scenes/" + _sceneName + ".json"),
          resources_((fs::path(_dataDir) / "Resources").string()) {}

    std::vector<std::string> Run() {
        // The game refuses to start on a settings file it cannot use, so the checker says so too.
        try {
            engine::LoadServiceSettings((fs::path(dataDir_) / "Settings").string(), engine::ReadProcessEnvironment);
        } catch (const engine::SettingsError& e) {
            Add(e.what());
        }
        for (const char* table : kRoomTables) {
            auto rows = Table<game::RoomConfig>(table);
            // Rooms read their row by level, clamped to the last: a room table needs one.
            if (rows && rows->empty()) Add(FileOf(table) + ": no rows; a room needs at least one level");
            if (rows && std::string(table) == kCastingTable) casting_ = rows->size();
        }
        if (auto rows = Table<game::RoomEquipmentConfig>(kEquipmentTable)) {
            if (rows->empty()) Add(FileOf(kEquipmentTable) + ": no rows; no equipment could be bought");
            equipment_ = std::move(*rows);
        }
        CheckEquipmentRows();
        if (auto rows = Table<game::NewbieConfig>(kProfileTable); rows && rows->empty())
            Add(FileOf(kProfileTable) + ": no rows; people would get no profile");
        CheckTranslationRows();
        CheckScene();
        return std::move(faults_);
    }

private:
    void Add(std::string _fault) { faults_.push_back(std::move(_fault)); }

    void SceneFault(const engine::GameObject* _object, const std::string& _field, const std::string& _what) {
        std::string fault = sceneFile_ + ": object " + Quoted(_object->Path());
        if (!_field.empty()) fault += ", field " + Quoted(_field);
        Add(fault + ": " + _what);
    }

    // One table read with the game's record reader, row by row, so that every broken row is reported.
    // A broken row stays empty, so that row numbers remain those of the file and nothing else is said of it.
    template <class T>
    std::optional<std::vector<std::optional<T>>> Table(const std::string& _resource) {
        const std::string file = FileOf(_resource);
        const auto text = resources_.LoadText(_resource);
        if (!text) {
            Add(file + ": table not found (looked for " + resources_.Describe(_resource) + ")");
            return std::nullopt;
        }
        engine::Json table;
        try {
            table = engine::ParseRecordTable(file, *text);
        } catch (const engine::DataError& e) {
            Add(e.what());
            return std::nullopt;
        }
        std::vector<std::optional<T>> rows(table.size());
        for (std::size_t r = 0; r < table.size(); ++r) {
            try {
                rows[r] = engine::ReadRecord<T>(file, r, table[r]);
            } catch (const engine::DataError& e) {
                Add(e.what());
                continue;
            }
            std::vector<std::string> findings;
            engine::CheckRecordRules(*rows[r], file, r, table[r], findings, &findings);
            for (std::string& f : findings) Add(std::move(f));
        }
        return rows;
    }

    const game::RoomEquipmentConfig* Row(const std::string& _id) const {
        for (const auto& row : equipment_)
            if (row && row->NameWorkPlace == _id) return &*row;
        return nullptr;
    }

    void CheckEquipmentRows() {
        const std::string file = FileOf(kEquipmentTable);
        std::map<std::string, std::size_t> firstRow;
        for (std::size_t r = 0; r < equipment_.size(); ++r) {
            if (!equipment_[r]) continue;
            const auto& row = *equipment_[r];
            const std::string at = file + ": row " + std::to_string(r) + ", key ";
            if (row.NameWorkPlace.empty()) continue;  // the row's own rules say so
            if (auto [it, added] = firstRow.emplace(row.NameWorkPlace, r); !added) {
                Add(at + "\"id\": " + Quoted(row.NameWorkPlace) + " is the id of row " + std::to_string(it->second) +
                    " as well; equipment binds to that row only");
            }
        }
    }

    void CheckTranslationRows() {
        using Word = game::LocalizationController::LocalDictionaryWord;
        auto rows = Table<Word>(kTranslationTable);
        if (!rows) return;
        translations_.emplace();
        std::map<std::string, std::size_t> firstRow;
        for (std::size_t r = 0; r < rows->size(); ++r) {
            if (!(*rows)[r]) continue;
            const std::string& key = (*rows)[r]->Key;
            const std::string at = FileOf(kTranslationTable) + ": row " + std::to_string(r) + ", key \"Key\": ";
            if (key.empty()) {
                Add(at + "missing; the row's texts can never be shown");
            } else if (auto [it, added] = firstRow.emplace(key, r); !added) {
                Add(at + Quoted(key) + " is the key of row " + std::to_string(it->second) + " as well; only that row is shown");
            }
            translations_->insert(key);
        }
    }

    void CheckScene() {
        const fs::path path = fs::path(dataDir_) / sceneFile_;
        const auto text = ReadFile(path);
        if (!text) {
            Add(sceneFile_ + ": cannot read the scene (looked for " + path.string() + ")");
            return;
        }
        engine::ComponentRegistry registry;
        game::RegisterComponents(registry);
        auto prefs = engine::PreferenceStore::InMemory();
        {
            engine::Host host(prefs, resources_);
            bool whole = true;
            try {
                engine::LoadScene(host.scene, registry, sceneFile_, *text);
            } catch (const engine::SceneError& e) {
                Add(e.what());
                // The references after the broken one are never filled in: checks that follow references would
                // only repeat this fault under other names.
                whole = false;
            }
            CheckEquipment(host.scene, whole);
            if (whole) {
                CheckDayPlans(host.scene);
                CheckPeoplePlaces(host.scene);
            }
            CheckTranslationKeys(host.scene);
            // Last, the game's own start: whatever stops it must be reported, in its words if nothing above
            // has said it already.
            if (whole) {
                host.Awake();
                if (host.HasFatalError() && faults_.empty()) Add(host.FatalError());
            }
        }
    }

    void CheckEquipment(const engine::Scene& _scene, bool _whole) {
        for (const game::Equipment* e : _scene.FindComponents<game::Equipment>()) {
            const game::RoomEquipmentConfig* row = e->Id.empty() ? nullptr : Row(e->Id);
            if (e->Id.empty())
                SceneFault(e->gameObject(), "Id", "missing; the equipment binds to no row of " + FileOf(kEquipmentTable));
            else if (!row && !equipment_.empty())
                SceneFault(e->gameObject(), "Id", Quoted(e->Id) + " is no id of " + FileOf(kEquipmentTable));
            if (row && row->CurrentTypeRoom == game::TypeRoom::danceRoom) danceRoomEquipment_ = true;
            if (const auto* podium = dynamic_cast<const game::PodiumEntity*>(e)) CheckPodium(*podium, row, _whole);
            if (!_whole) continue;
            if (!e->SelfRoomController)
                SceneFault(e->gameObject(), "SelfRoomController", "missing; the equipment belongs to no room");
            else if (row && row->CurrentTypeRoom != e->SelfRoomController->TypeThisRoom)
                SceneFault(e->gameObject(), "SelfRoomController",
                           "a room of kind " + game::TypeRoomName(e->SelfRoomController->TypeThisRoom) + ", but " +
                               FileOf(kEquipmentTable) + " puts " + Quoted(e->Id) + " in the " +
                               game::TypeRoomName(row->CurrentTypeRoom));
        }
    }

    void CheckPodium(const game::PodiumEntity& _podium, const game::RoomEquipmentConfig* _row, bool _whole) {
        if (_whole && !_podium.ParentRoom) SceneFault(_podium.gameObject(), "ParentRoom", "missing; the podium never calls a guest");
        const std::size_t levels = _row ? Levels(_row->AllPrice) : 0;
        if (casting_ > 0 && casting_ < levels)
            Add(FileOf(kCastingTable) + ": " + std::to_string(casting_) + " rows, but the podium " +
                Quoted(_podium.gameObject()->Path()) + " has " + std::to_string(levels) +
                " levels; past the last row it casts on the last row's time and income");
    }

    void CheckDayPlans(const engine::Scene& _scene) {
        for (game::ScheduleDayController* day : _scene.FindComponents<game::ScheduleDayController>()) {
            const std::pair<const char*, const std::vector<game::Task>*> plans[] = {
                {"AllDayTaskForGym", &day->AllDayTaskForGym},
                {"AllDayTaskForGymAndDanceroom", &day->AllDayTaskForGymAndDanceroom},
                {"AllDayTask", &day->AllDayTask},
            };
            for (const auto& [field, plan] : plans) {
                if (plan->empty()) SceneFault(day->gameObject(), field, "no tasks; with these rooms bought nobody is sent to work");
                for (std::size_t t = 0; t < plan->size(); ++t) {
                    const game::Task& task = (*plan)[t];
                    const std::string at = "task " + std::to_string(t + 1) + " " + Quoted(task.TaskName);
                    if (task.AllGroupHuman.empty()) {
                        SceneFault(day->gameObject(), field, at + " has no groups; it pays and hands out nothing");
                        continue;
                    }
                    const std::size_t first = task.AllGroupHuman.front().AllAvailableEquipments.size();
                    if (first < kRewardMinEquipments)
                        SceneFault(day->gameObject(), field,
                                   at + ": its first group lists " + std::to_string(first) +
                                       " equipment; the task pays no room revenue unless it lists two");
                    for (std::size_t g = 0; g < task.AllGroupHuman.size(); ++g)
                        for (const game::Equipment* e : task.AllGroupHuman[g].AllAvailableEquipments)
                            if (dynamic_cast<const game::PodiumEntity*>(e))
                                SceneFault(day->gameObject(), field,
                                           at + ", group " + std::to_string(g + 1) +
                                               ": lists the casting podium; a member sent there is never cast and stops the casting");
                }
            }
        }
    }

    static bool AnyPoint(const std::vector<engine::GameObject*>& _points) {
        for (const auto* p : _points)
            if (p) return true;
        return false;
    }

    void CheckPeoplePlaces(const engine::Scene& _scene) {
        for (const game::HumanSpawner* spawner : _scene.FindComponents<game::HumanSpawner>()) {
            if (!_scene.HasTemplate(spawner->HumanTemplate))
                SceneFault(spawner->gameObject(), "HumanTemplate", Quoted(spawner->HumanTemplate) + " is no template of the scene");
            if (!AnyPoint(spawner->SpawnPonts)) SceneFault(spawner->gameObject(), "SpawnPonts", "empty; no candidate can arrive");
            if (!AnyPoint(spawner->SpawnPontsInside))
                SceneFault(spawner->gameObject(), "SpawnPontsInside", "empty; the team cannot come back after a restart");
        }
        for (const game::LocationController* places : _scene.FindComponents<game::LocationController>()) {
            // People without equipment loaf towards the first five room kinds; the dance room's points are
            // drawn only for its own equipment.
            const std::pair<const char*, const std::vector<engine::GameObject*>*> lists[] = {
                {"AllWaitcCastingPoints", &places->AllWaitcCastingPoints},
                {"AllWaitInterviewPoints", &places->AllWaitInterviewPoints},
                {"AllWaitBedroomPoints", &places->AllWaitBedroomPoints},
                {"AllWaitGymPoints", &places->AllWaitGymPoints},
                {"AllWaitKithcenPoints", &places->AllWaitKithcenPoints},
                {"AllWaitDanceRoomPoints", danceRoomEquipment_ ? &places->AllWaitDanceRoomPoints : nullptr},
            };
            for (const auto& [field, list] : lists)
                if (list && !AnyPoint(*list))
                    SceneFault(places->gameObject(), field, "empty; people loafing towards this room stand still");
        }
    }

    void CheckTranslationKeys(const engine::Scene& _scene) {
        if (!translations_) return;
        std::set<std::pair<const engine::GameObject*, std::string>> reported;
        auto use = [&](const engine::GameObject* _object, const std::string& _field, const std::string& _key) {
            if (translations_->count(_key) || !reported.emplace(_object, _key).second) return;
            SceneFault(_object, _field, "translation key " + Quoted(_key) + " is missing from " + FileOf(kTranslationTable));
        };
        for (const game::TranslateMe* t : _scene.FindComponents<game::TranslateMe>()) use(t->gameObject(), "_key", t->_key);
        for (const game::Room* room : _scene.FindComponents<game::Room>()) {
            use(room->gameObject(), "TypeThisRoom", room->GetKeyName());
            use(room->gameObject(), "TypeThisRoom", room->GetKeyDesc());
        }
        if (const auto* window = _scene.FindComponent<game::WindowRoom>()) {
            for (const char* key : {"Buy", "Upgrade"}) use(window->gameObject(), "", key);
            for (const game::Equipment* e : _scene.FindComponents<game::Equipment>()) {
                // An id the table lacks is reported already; its texts would only say it again.
                if (e->NoAddedToList || e->Id.empty() || (!equipment_.empty() && !Row(e->Id))) continue;
                use(e->gameObject(), "Id", e->Id + "_name");
                use(e->gameObject(), "Id", e->Id + "_desc");
            }
        }
        if (const auto* window = _scene.FindComponent<game::WindowBuyRoom>()) use(window->gameObject(), "", "BuyRoom");
        // The task label shows each task's name, and "Start Day" before the first, in the player's language.
        for (const game::ScheduleDayController* day : _scene.FindComponents<game::ScheduleDayController>()) {
            if (day->NameTaskLabel) use(day->gameObject(), "NameTaskLabel", "Start Day");
            for (const auto* plan : {&day->AllDayTaskForGym, &day->AllDayTaskForGymAndDanceroom, &day->AllDayTask})
                for (const game::Task& task : *plan)
                    if (!task.TaskName.empty()) use(day->gameObject(), "TaskName", task.TaskName);
        }
        for (const game::Booster* booster : _scene.FindComponents<game::Booster>()) {
            if (!booster->NameLabel.empty()) use(booster->gameObject(), "NameLabel", booster->NameLabel);
            if (!booster->DescLabel.empty()) use(booster->gameObject(), "DescLabel", booster->DescLabel);
        }
    }

    std::string dataDir_;
    std::string sceneFile_;
    engine::ResourceStore resources_;
    std::vector<std::string> faults_;
    std::size_t casting_ = 0;  // rows of the casting table
    std::vector<std::optional<game::RoomEquipmentConfig>> equipment_;
    std::optional<std::set<std::string>> translations_;
    bool danceRoomEquipment_ = false;
};

} // namespace

std::vector<std::string> CheckData(const std::string& dataDir, const std::string& sceneName) {
    return Checker(dataDir, sceneName).Run();
}

int RunDataCheck(const Options& options) {
    const std::string dataDir = FindDataDir(options.dataDir);
    const auto faults = CheckData(dataDir, options.scene);
    if (faults.empty()) {
        std::printf("talent-studio: the data in %s is sound\n", dataDir.c_str());
        return 0;
    }
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::fprintf(stderr, "talent-studio: %zu fault%s in the data in %s\n", faults.size(), faults.size() == 1 ? "" : "s",
                 dataDir.c_str());
    return 3;
}

} // namespace app
