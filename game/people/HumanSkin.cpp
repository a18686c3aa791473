/*
 * Hides every body in the list, then shows one drawn at random; drawing a null entry shows none.
 */
#include "game/people/HumanSkin.h"

#include "engine/core/Host.h"

namespace game {

void HumanSkin::Start() {
    for (auto* skin : AllSkin)
        if (skin) skin->SetActive(false);
    if (AllSkin.empty()) return;
    if (auto* shown = AllSkin[static_cast<std::size_t>(random().Range(0, static_cast<int>(AllSkin.size())))])
        shown->SetActive(true);
}

} // namespace game
