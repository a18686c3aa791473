#pragma once
// A thing a person may hold: for now the phone.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace game {

class LogicObjectInHand : public engine::Component {
public:
    enum class TypeObject { Phone = 0 };

    engine::GameObject* Phone = nullptr;  // designer value

    static void DescribeFields(engine::Fields<LogicObjectInHand>& f) { f.Add("Phone", &LogicObjectInHand::Phone); }

    void ShowObject(TypeObject _TypeObject) { ActionToObject(_TypeObject, true); }
    void HideObject(TypeObject _TypeObject) { ActionToObject(_TypeObject, false); }
    // NOTE: the flag is named the other way round from what it does: true shows the thing.
    void ActionToObject(TypeObject _TypeObject, bool _needHide) {
        switch (_TypeObject) {
        case TypeObject::Phone:
            if (Phone) Phone->SetActive(_needHide);
            break;
        }
    }
};

} // namespace game
