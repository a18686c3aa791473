/*
 * Adds up scaled frame time, so the wait stretches or stops with the time scale.
 */
#include "engine/gfx/AutoHide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

void AutoHide::Update() {
    shownFor_ += time().deltaTime;
    if (shownFor_ < seconds) return;
    // Zeroed so that the next showing lasts its full time.
    shownFor_ = 0.f;
    gameObject()->SetActive(false);
}

void AutoHide::DescribeFields(Fields<AutoHide>& f) { f.Add("seconds", &AutoHide::seconds); }

} // namespace engine
