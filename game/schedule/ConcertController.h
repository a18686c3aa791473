#pragma once
// Concert readiness: half from the share of the studio's equipment that is bought, half from the audience
// against a fixed target, shown as a percentage refreshed once a second. A display only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/ui/TextLabel.h"

namespace game {

class ConcertController : public engine::Component {
public:
    static inline engine::SceneSlot<ConcertController> Instance;

    // The readiness as text, for the dump, and the designer's label that shows it (may be left out).
    std::string ProgressForReadyLabelText;
    TextLabel ProgressForReadyLabel;
    float CountAllWorkPlace = 0;
    // Counted by the equipment as it is bought or restored as bought; never computed here.
    float CountWorkPlacePurchasing = 0;

    // One refresh of the label, as the routine does every second.
    void Refresh();
    // The label's text for a readiness in percent.
    static std::string ReadinessText(double _readiness);

    // Its part of the state dump: "day"'s "concert".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<ConcertController>& f);

    void Awake() override;

private:
    engine::Routine UpdateUI();

    int CountAudienceForReady = 100000;
};

} // namespace game
