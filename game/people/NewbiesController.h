#pragma once
// The talent profiles of the "Newbies" table, handed out to people as they arrive.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "game/config/NewbieConfig.h"

namespace game {

class NewbiesController : public engine::Component {
public:
    static inline engine::SceneSlot<NewbiesController> Instance;

    // Owned here; people point at them, so two people may share one profile.
    std::vector<NewbieConfig> AllNewbie;

    // One of the first five profiles, uniformly; later rows are never drawn. Null when there are none.
    const NewbieConfig* GetRandomNewbieConfig();

    void Awake() override;
    void Start() override;

private:
    // Fills AllNewbie; a missing or broken table leaves it empty with one line in the log. Unlike the room
    // tables it does not stop the start: no rule reads the scores, so a person without a profile plays alike.
    void LoadTable();
    engine::Routine GetConfigFromServer(std::string _UrlJson);

    bool JsonIsGet = false;
    bool reportedEmpty_ = false;
};

} // namespace game
