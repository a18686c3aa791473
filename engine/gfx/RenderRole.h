#pragma once
// What the renderer draws an object as, where that is more than its shapes: the scene says so, and
// nothing is read from an object's name.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

enum class RenderRoleKind {
    Figure,   // a person: a posed figure from its animator, in its skin's colour
    Door,     // its leaves slide apart while its animator is open
    Cover,    // a closed room: hides whoever stands under it, a lock hangs over it
    Effect,   // a burst that plays while the object is shown
    Barbell,  // held in both hands by the figure it hangs under
    Phone,    // held in the right hand by the figure it hangs under
};

inline constexpr std::array<EnumName, 6> kRenderRoleNames{{{"Figure", 0},
                                                           {"Door", 1},
                                                           {"Cover", 2},
                                                           {"Effect", 3},
                                                           {"Barbell", 4},
                                                           {"Phone", 5}}};

class RenderRole : public Component {
public:
    // Designer value.
    RenderRoleKind role = RenderRoleKind::Figure;

    static void DescribeFields(Fields<RenderRole>& f) { f.Enum("role", &RenderRole::role, kRenderRoleNames); }
};

// The role of `object`, when it has one.
inline std::optional<RenderRoleKind> RoleOf(const GameObject& object) {
    const auto* r = object.GetComponent<RenderRole>();
    return r ? std::optional<RenderRoleKind>(r->role) : std::nullopt;
}

} // namespace engine
