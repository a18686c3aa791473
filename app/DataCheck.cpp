#include "app/DataCheck.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "app/GameSession.h"
#include "app/WaitingPointCheck.h"
#include "engine/core/Host.h"
#include "engine/json/RecordReader.h"
#include "engine/scene/FieldCheck.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/ServiceSettings.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "engine/storage/WholeFile.h"
#include "game/Game.h"
#include "game/config/CheckedTables.h"
#include "game/config/NewbieConfig.h"
#include "game/config/RoomConfig.h"
#include "game/config/RoomEquipmentConfig.h"
#include "game/localization/LocalizationController.h"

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

std::string FileOf(const std::string& _resource) { return "Resources/" + _resource + ".json"; }

std::string Quoted(const std::string& _text) { return "\"" + _text + "\""; }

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
            if (rows && std::string(table) == kCastingTable) tables_.castingRows = rows->size();
        }
        if (auto rows = Table<game::RoomEquipmentConfig>(kEquipmentTable)) {
            if (rows->empty()) Add(FileOf(kEquipmentTable) + ": no rows; no equipment could be bought");
            tables_.equipment = std::move(*rows);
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

    void CheckEquipmentRows() {
        const std::string file = FileOf(kEquipmentTable);
        std::map<std::string, std::size_t> firstRow;
        for (std::size_t r = 0; r < tables_.equipment.size(); ++r) {
            if (!tables_.equipment[r]) continue;
            const auto& row = *tables_.equipment[r];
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
        tables_.translations.emplace();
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
            tables_.translations->insert(key);
            if (!key.empty()) CheckTranslationTexts(*(*rows)[r], r);
        }
    }

    // Every language of a row has its own text, with the placeholders of the English one ("{0}"): a text
    // left empty shows nothing, one left in English shows it to a reader of another script, and a lost
    // placeholder drops the price or the name out of the sentence.
    void CheckTranslationTexts(const game::LocalizationController::LocalDictionaryWord& _row, std::size_t _r) {
        using Word = game::LocalizationController::LocalDictionaryWord;
        struct Column {
            const char* name;
            std::string Word::*text;
            bool ownScript;  // never the same as the English text
        };
        static constexpr Column kColumns[] = {
            {"Russian", &Word::Russian, true},     {"German", &Word::German, false},   {"French", &Word::French, false},
            {"Spanish", &Word::Spanish, false},    {"Chinese", &Word::Chinese, true},  {"Korean", &Word::Korean, true},
            {"Japanese", &Word::Japanese, true},   {"Portuguese", &Word::Portuguese, false},
        };
        const std::string at = FileOf(kTranslationTable) + ": row " + std::to_string(_r) + " (" + Quoted(_row.Key) + "), key ";
        if (_row.English.empty()) Add(at + "\"English\": no text");
        const std::set<std::string> wanted = Placeholders(_row.English);
        // A single word may be the same in a language of the Latin script ("Concert"); a sentence is not.
        const bool sentence = _row.English.find(' ') != std::string::npos;
        for (const Column& c : kColumns) {
            const std::string& text = _row.*c.text;
            if (text.empty()) {
                Add(at + Quoted(c.name) + ": no text; the label would be empty");
                continue;
            }
            if (text == _row.English && !_row.English.empty() && (c.ownScript || sentence))
                Add(at + Quoted(c.name) + ": still the English text " + Quoted(text));
            for (const std::string& p : wanted)
                if (!Placeholders(text).count(p)) Add(at + Quoted(c.name) + ": the placeholder " + p + " is missing");
        }
    }

    static std::set<std::string> Placeholders(const std::string& _text) {
        std::set<std::string> found;
        for (std::size_t at = _text.find('{'); at != std::string::npos; at = _text.find('{', at + 1)) {
            const std::size_t end = _text.find('}', at);
            if (end == std::string::npos) break;
            const std::string inside = _text.substr(at + 1, end - at - 1);
            if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos)
                found.insert("{" + inside + "}");
        }
        return found;
    }

    void CheckScene() {
        const fs::path path = fs::path(dataDir_) / sceneFile_;
        const auto text = engine::ReadWholeFile(path.string());
        if (!text) {
            Add(sceneFile_ + ": cannot read the scene (looked for " + path.string() + ")");
            return;
        }
        engine::ComponentRegistry registry;
        game::RegisterComponents(registry);
        auto prefs = engine::PreferenceStore::InMemory();
        engine::Host host(prefs, resources_);
        bool whole = true;
        try {
            engine::LoadScene(host.scene, registry, sceneFile_, *text);
        } catch (const engine::SceneError& e) {
            Add(e.what());
            whole = false;
        }
        // Each component's own rules for its designer fields, with what the tables said.
        engine::FieldCheckData data;
        data.Provide(tables_);
        for (std::string& fault : engine::CheckSceneFields(sceneFile_, host.scene, registry, data, whole)) Add(std::move(fault));
        // Where loafers go, from the rooms' floor plans, walls and doorways.
        if (whole)
            for (std::string& fault : WaitingPointFaults(host.scene, sceneFile_)) Add(std::move(fault));
        // Last, the game's own start: whatever stops it must be reported, in its words if nothing above has
        // said it already.
        if (whole) {
            host.Awake();
            if (host.HasFatalError() && faults_.empty()) Add(host.FatalError());
        }
    }

    std::string dataDir_;
    std::string sceneFile_;
    engine::ResourceStore resources_;
    std::vector<std::string> faults_;
    game::CheckedTables tables_;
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
