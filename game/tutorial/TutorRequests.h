#pragma once
// How far the player is in the tutorial, for the parts that wait for it. The tutorial controller
// fills it in; a studio without a tutorial counts as having finished it.
#include "engine/core/SceneSlot.h"

namespace game {

class TutorRequests {
public:
    virtual ~TutorRequests() = default;
    virtual bool TutorComplete() const = 0;
    virtual int CurTutorStep() const = 0;
    // How many members of the saved team the tutorial's own figures stand for while it is unfinished.
    virtual int TutorMembers() const { return 0; }

    static inline engine::SceneSlot<TutorRequests> Current;
    static bool IsComplete() { return !Current || Current->TutorComplete(); }
    // Complete, or past the given step.
    static bool IsPast(int _step) { return IsComplete() || Current->CurTutorStep() > _step; }
    static int MembersShownByTutorial() { return Current ? Current->TutorMembers() : 0; }
};

} // namespace game
