#pragma once
// The save's keeper: a copy set aside once per day of play (the last three kept), a reset that sets the
// save aside as a dated backup before the studio starts afresh, and export and import of the whole save.
// Nothing it sets aside is ever deleted, except the daily copies past the last three.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/storage/PreferenceStore.h"

namespace game {

class SaveKeeper : public engine::Component {
public:
    static constexpr int kDailyKept = 3;

    // What the last export, import or reset said, for the settings window.
    std::string LastMessage;

    void Start() override;

    // The save as it is now, written beside it as talent-studio-export-<stamp>.db; the file, or empty.
    std::string ExportSave();
    // The save replaced by the keys of `_path` once they pass the checks a save gets on open and the
    // values' own rules; the replaced save is kept as a backup, and the studio starts again from the new
    // one. Refused, the current save stays as it was.
    bool ImportSave(const std::string& _path);
    // The newest export beside the save (what the import button takes without a dropped file).
    std::string NewestExport() const;
    // The save set aside as <save>.reset-<stamp>, then a fresh studio; the player's settings stay.
    bool ResetProgress();

    // Why a save's keys cannot be played: a key no part of the game writes (or the current save does not
    // have), or a value out of its range. Nothing when they are sound.
    static std::optional<std::string> CheckValues(const engine::PreferenceStore::Values& _values,
                                                  const engine::PreferenceStore::Values& _current);
    // The daily copies beside `_save`, oldest first.
    static std::vector<std::string> DailyBackups(const std::string& _save);

    static void DescribeFields(engine::Fields<SaveKeeper>&) {}

private:
    bool SetAside(const std::string& _suffix, std::string& _file);
    void Say(const std::string& _key, const std::string& _detail);
};

} // namespace game
