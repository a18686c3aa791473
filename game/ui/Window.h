#pragma once
// The base of the sliding windows: a rectangle moved up into view and down out of it. While one is shown,
// taps on the studio behind it open nothing; that ends a moment after it has slid out.
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/StateDump.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/LanguageSubscription.h"

namespace game {

class Window : public engine::Component {
public:
    // Where and how fast a window slides; each window sets its own.
    struct Slide {
        float shownY = 0.f;
        float hiddenY = -2000.f;
        float showSeconds = 0.2f;
        float hideSeconds = 0.1f;
        double closeDelaySeconds = 0.1;
        bool openSound = false;
    };

    Window() = default;
    explicit Window(const Slide& _slide) : slide_(_slide) {}

    // Designer values.
    engine::RectTransform* _RT = nullptr;

    virtual void ShowWindow();
    virtual void CloseWindow();
    // The end of a close, called after the window has slid out: with no other window shown, the studio
    // takes taps again.
    void InvokeClose();

    // Between a show and the close that follows it (for the state dump).
    bool IsShown() const { return shown_; }

    void Start() override;
    // Writes the window's texts again after a language change (the windows that write texts by code).
    virtual void Retranslate() {}

    // For the windows built on this one, which add fields of their own.
    template <class T>
    static void DescribeWindowFields(engine::Fields<T>& f) {
        f.Add("_RT", static_cast<engine::RectTransform* T::*>(&T::_RT))
            .Method("ShowWindow", &T::ShowWindow)
            .Method("CloseWindow", &T::CloseWindow);
    }
    // Its part of the state dump: "windows".
    static void DumpState(const engine::Scene& scene, engine::StateDump& dump);
    static void DescribeFields(engine::Fields<Window>& f) { DescribeWindowFields(f); }

protected:
    // What a window built on this one adds to its entry of the dump.
    virtual void DumpOwnState(engine::StateDump& /*entry*/) const {}
    // Eases `_RT`'s anchored height to `_y`; a slide under way is replaced, so the last request wins.
    void SlideTo(float _y, float _seconds);
    bool shown_ = false;
    Slide slide_;

private:
    LanguageSubscription language_;
};

} // namespace game
