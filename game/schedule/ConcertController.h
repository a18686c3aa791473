#pragma once
// The concert: its readiness, half from the share of the studio's equipment that is bought and half from
// the audience against the concert's target, shown as a percentage refreshed once a second. At 100 % the
// studio can hold the concert: a short show that spends the audience the target asks for and raises the
// studio's fame, which adds to every income; the next concert asks for more. During the show the team
// leaves its equipment (a round under way is finished first) for the places around the stage, dances
// there and goes back to work when the show ends.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "game/ui/TextLabel.h"

namespace game {

class Human;

class ConcertController : public engine::Component {
public:
    static inline engine::SceneSlot<ConcertController> Instance;

    // The readiness as text, for the dump, and the designer's label that shows it (may be left out).
    std::string ProgressForReadyLabelText;
    TextLabel ProgressForReadyLabel;
    TextLabel FameLabel;  // on the show: the fame reached and what it adds to every income
    // Designer values: the control shown once the concert can be held, the show's panel, the balance.
    engine::GameObject* HoldButton = nullptr;
    engine::GameObject* ShowPanel = nullptr;
    double FirstAudienceTarget = 100000;
    double TargetGrowth = 3;  // each concert held multiplies the next one's target
    double FameBonus = 0.25;  // every income grows by this for each fame level
    float ShowSeconds = 20;
    engine::GameObject* Stage = nullptr;             // where the camera looks during the show
    std::vector<engine::GameObject*> AllShowPlace;  // where the members stand, one each, facing the way the place does

    float CountAllWorkPlace = 0;
    // Counted by the equipment as it is bought or restored as bought; never computed here.
    float CountWorkPlacePurchasing = 0;
    // Saved: the fame level reached and the concerts held.
    int Fame = 0;
    int ConcertsHeld = 0;
    double Readiness = 0;  // percent, as of the last refresh
    bool Showing = false;

    // One refresh of the label, as the routine does every second.
    void Refresh();
    // The label's text for a readiness in percent.
    static std::string ReadinessText(double _readiness);
    // The audience the next concert asks for.
    double AudienceTarget() const;
    double IncomeMultiplier() const { return 1.0 + FameBonus * Fame; }
    bool CanHold() const { return !Showing && Readiness >= 100.0; }
    // The control's press: spends the target's audience, raises the fame and plays the show.
    void HoldConcert();
    // The show's skip control.
    void SkipShow();

    void SavePrefs();
    void LoadPrefs();

    // Its parts of the state dump: "day"'s "concert" (the label) and "concert".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<ConcertController>& f);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool _paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine UpdateUI();
    engine::Routine PlayShow();
    void ApplyFame();
    void ShowControls();
    void GatherTeam();
    void ReleaseTeam();

    struct Gathered {
        Human* member = nullptr;
        engine::GameObject* place = nullptr;
        bool dancing = false;
        float closest = 0;        // the nearest it has come to its place, and when
        double closestAt = 0;
    };
    std::vector<Gathered> gathered_;
    // The free place farthest from `_from`, or the nearest.
    engine::GameObject* FreePlace(const glm::vec3& _from, bool _farthest) const;
    void Claim(Gathered& _gathered, engine::GameObject* _place);
    bool skip_ = false;
    double loggedReadiness_ = -1;  // the log says the readiness only when it moves
};

} // namespace game
