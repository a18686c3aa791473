#pragma once
// One entry of the room window's list: an equipment's picture, tinted by whether it is bought and
// whether it is the selected one.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {
class Image;
}

namespace game {

class Equipment;

class EquipmentContainerUI : public engine::Component {
public:
    bool Selected = false;
    bool LockSelectedTutor = false;  // the tutorial makes the entry ignore taps

    // Designer values.
    engine::Image* Icon = nullptr;
    engine::Image* Bacground = nullptr;
    engine::Image* IconBuy = nullptr;
    engine::Image* IconUpgrade = nullptr;
    glm::vec4 EquipmentContainerBG_Selected{1.f, 0.86f, 0.35f, 1.f};
    glm::vec4 EquipmentContainerBG_NotSelect{1.f, 1.f, 1.f, 1.f};
    glm::vec4 EquipmentContainerBG_NotBuyed{0.55f, 0.55f, 0.55f, 1.f};
    glm::vec4 EquipmentContainerIcon_Selected{1.f, 1.f, 1.f, 1.f};
    glm::vec4 EquipmentContainerIcon_NotSelect{0.8f, 0.8f, 0.8f, 1.f};

    Equipment* SelfEquipment = nullptr;

    void ClickMe();
    void RefreshUI();

    static void DescribeFields(engine::Fields<EquipmentContainerUI>& f);
};

} // namespace game
