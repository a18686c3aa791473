/*
 * Draws one entry of the room window's list and hands a tap on it over to that window. RefreshUI
 * works from SelfEquipment's purchase state and the Selected flag, and nothing here changes
 * either, so it has to be called again after one of them does.
 */
#include "game/ui/EquipmentContainerUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/rooms/Equipment.h"
#include "game/ui/WindowRoom.h"
#include "game/ui/WindowsController.h"

namespace game {

namespace {

void Tint(engine::Image* _image, const glm::vec4& _color) {
    if (_image) _image->color = _color;
}

// Switches the object that carries the picture, not just the picture; an unset picture is skipped.
void Show(engine::Image* _image, bool _shown) {
    if (_image) _image->gameObject()->SetActive(_shown);
}

} // namespace

void EquipmentContainerUI::DescribeFields(engine::Fields<EquipmentContainerUI>& f) {
    f.Add("Icon", &EquipmentContainerUI::Icon)
        .Add("Bacground", &EquipmentContainerUI::Bacground)
        .Add("IconBuy", &EquipmentContainerUI::IconBuy)
        .Add("IconUpgrade", &EquipmentContainerUI::IconUpgrade)
        .Color("EquipmentContainerBG_Selected", &EquipmentContainerUI::EquipmentContainerBG_Selected)
        .Color("EquipmentContainerBG_NotSelect", &EquipmentContainerUI::EquipmentContainerBG_NotSelect)
        .Color("EquipmentContainerBG_NotBuyed", &EquipmentContainerUI::EquipmentContainerBG_NotBuyed)
        .Color("EquipmentContainerIcon_Selected", &EquipmentContainerUI::EquipmentContainerIcon_Selected)
        .Color("EquipmentContainerIcon_NotSelect", &EquipmentContainerUI::EquipmentContainerIcon_NotSelect)
        .Method("ClickMe", &EquipmentContainerUI::ClickMe);
}

void EquipmentContainerUI::ClickMe() {
    // The tutorial's lock drops the tap before the room window hears of it, so the selection stays
    // as it was.
    if (LockSelectedTutor) return;
    if (WindowsController::Instance && WindowsController::Instance->RoomWindow)
        WindowsController::Instance->RoomWindow->SelectEquipmentContainer(this);
}

void EquipmentContainerUI::RefreshUI() {
    // An entry without equipment counts as not bought.
    const bool purchased = SelfEquipment && SelfEquipment->Purchased;
    Tint(Icon, EquipmentContainerIcon_NotSelect);
    Tint(Bacground, purchased ? EquipmentContainerBG_NotSelect : EquipmentContainerBG_NotBuyed);
    Show(IconUpgrade, purchased);
    Show(IconBuy, !purchased);
    // Applied last so that selection wins over both tints: a selected entry that is not bought
    // gets the selected background but keeps its buy icon.
    if (Selected) {
        Tint(Icon, EquipmentContainerIcon_Selected);
        Tint(Bacground, EquipmentContainerBG_Selected);
    }
}

} // namespace game
