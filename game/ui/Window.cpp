/*
 * Moves a window's rectangle between its shown and hidden heights and keeps the shared
 * WindowActive flag in step. ShowWindow raises the flag at once; CloseWindow drops shown_ and
 * starts the slide, and the delayed InvokeClose lowers the flag if no window is shown by then. The
 * closing window must clear shown_ first, or that scan would find the window itself and keep the
 * flag up.
 */
#include "game/ui/Window.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FeedbackRequests.h"
#include "game/ui/WindowsController.h"

namespace game {

void Window::Start() {
    if (!_RT) Log(gameObject()->Path() + ": the window has no _RT rectangle; it cannot slide");
    language_.Follow([this] { Retranslate(); });
}

void Window::ShowWindow() {
    shown_ = true;
    SlideTo(slide_.shownY, slide_.showSeconds);
    if (WindowsController::Instance) WindowsController::Instance->WindowActive = true;
    if (slide_.openSound) SoundRequests::Request(SoundType::WindowOpen);
}

void Window::CloseWindow() {
    shown_ = false;
    SlideTo(slide_.hiddenY, slide_.hideSeconds);
    // A show within this delay sets shown_ again, so the pending InvokeClose sees a shown window
    // and leaves the flag alone.
    Invoke(&Window::InvokeClose, slide_.closeDelaySeconds);
}

void Window::InvokeClose() {
    // A window that took this one's place keeps the studio's taps and the booster's corner.
    for (const Window* other : scene().FindComponents<Window>())
        if (other->IsShown()) return;
    if (WindowsController::Instance) WindowsController::Instance->WindowActive = false;
}

void Window::SlideTo(float _y, float _seconds) { host().tweens.Slide(_RT, 1, _y, _seconds); }

void Window::DumpState(const engine::Scene& scene, engine::StateDump& dump) {
    auto windows = engine::StateDump::array();
    for (const Window* w : scene.FindComponents<Window>()) {
        // Without a rectangle the position stays null, but the window still gets its entry.
        engine::StateDump at = nullptr;
        if (w->_RT) at = {w->_RT->anchoredPosition.x, w->_RT->anchoredPosition.y};
        engine::StateDump entry = {{"path", w->gameObject()->Path()},
                                   {"anchored_position", at},
                                   {"active", w->gameObject()->ActiveInHierarchy()},
                                   {"shown", w->IsShown()}};
        w->DumpOwnState(entry);
        windows.push_back(entry);
    }
    dump["windows"] = windows;
}

} // namespace game
