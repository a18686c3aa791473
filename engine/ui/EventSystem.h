#pragma once
// Touches meet the interface: taps become button clicks, and the camera asks whether a finger is over
// the interface before it moves.
//
// Front to back: canvases by sorting order (then scene order); within a canvas, later siblings and
// children are drawn over earlier ones, so the last hit in drawing order is the front one. What can be
// hit: active, enabled buttons, and active, enabled labels and images with `raycastTarget`. A hit goes
// to the nearest enabled button at or above it; when that button is not interactable, or there is
// none, the tap stops there and nothing behind it is clicked.
//
// A tap is a touch that began and ended without wandering further than a small distance from where it
// began. It clicks the button it pressed, if that button is still the one under the finger.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Button;
class GameObject;
class Input;
class Scene;

struct UiTap {
    int fingerId = 0;
    glm::vec2 position{0.f};
    bool overInterface = false;  // it began over the interface
};

// Every object on an active canvas that is drawn, in drawing order (the renderer draws in this order).
std::vector<GameObject*> InterfaceDrawOrder(const Scene& scene);

class EventSystem {
public:
    // The scene and input are the host's; they must outlive this.
    EventSystem(const Scene& scene, const Input& input) : scene_(scene), input_(input) {}

    // A world point on screen (pixels, bottom-left), nothing when it is behind the view. The main camera
    // fills this in; scripted taps on scene objects need it.
    std::function<std::optional<glm::vec2>(const glm::vec3& world)> worldToScreen;

    // The input step, after the touches of the frame are known.
    void Step();

    // The front object a touch at this point hits, or null.
    GameObject* RaycastAt(glm::vec2 screenPoint) const;
    bool IsPointOverUI(glm::vec2 screenPoint) const { return RaycastAt(screenPoint) != nullptr; }
    // Whether this finger, if it is touching this frame, is over the interface.
    bool IsPointerOverUI(int fingerId) const;
    // This frame's taps, over the interface or not (the camera picks scene targets with the others).
    const std::vector<UiTap>& Taps() const { return taps_; }

    // Taps held to a few things (a guided lesson): while a focus is set, a tap clicks only buttons inside
    // one of these objects, and the camera picks only scene targets inside one of them; a press elsewhere
    // stops where it lands. Drags are left alone.
    void SetTapFocus(std::vector<const GameObject*> objects);
    void ClearTapFocus();
    bool HasTapFocus() const { return focused_; }
    // No focus, or the object is one of the focus objects or inside one.
    bool TakesTaps(const GameObject& object) const;

    // The screen point of an object by path: an interface element's centre, or a scene object's
    // position through the main camera; nothing, with the reason, when it cannot be placed on screen.
    std::optional<glm::vec2> ScreenPointOf(const std::string& path, std::string& why) const;

private:
    struct Press {
        glm::vec2 start{0.f};
        float travel = 0.f;
        bool overInterface = false;
        std::optional<int> button;  // the instance id of the pressed button's object
    };
    glm::vec2 ScreenSize() const;
    Button* ButtonAt(glm::vec2 screenPoint) const;

    const Scene& scene_;
    const Input& input_;
    std::map<int, Press> presses_;  // by finger
    std::vector<UiTap> taps_;
    bool focused_ = false;
    std::vector<const GameObject*> focus_;
};

} // namespace engine
