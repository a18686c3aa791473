#pragma once
// One place of the waiting line: where its guest stands, and whether somebody holds it.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class WaitingLinePlace : public engine::Component {
public:
    // Designer values.
    engine::GameObject* Place = nullptr;  // where the guest stands; the place's own object when left empty
    bool IsEmpty = true;

    static void DescribeFields(engine::Fields<WaitingLinePlace>& f) {
        f.Add("Place", &WaitingLinePlace::Place).Add("IsEmpty", &WaitingLinePlace::IsEmpty);
    }

    engine::GameObject* StandSpot() const { return Place ? Place : gameObject(); }
};

} // namespace game
