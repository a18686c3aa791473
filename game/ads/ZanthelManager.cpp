#include "game/ads/ZanthelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Zanthel::Manager {

void ZanthelManager::Helper::Awake() {
    // A second helper would run the library's routines twice. NOTE: the host has no object removal,
    // so the extra one is switched off (which ends anything started on it) and counts as gone.
    if (helper && helper != this && helper->gameObject()->ActiveInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    helper.Claim(this, scene());
    // The studio is the only scene: the object lives for the whole run as it is.
}

void ZanthelManager::InstantateHelper(engine::Scene& _scene) {
    if (helper && helper->gameObject()->ActiveInHierarchy()) return;
    // A switched-off helper counts as gone.
    helper.Claim(_scene.CreateObject(_helperName)->AddComponent<Helper>(), _scene);
}

} // namespace Zanthel::Manager
