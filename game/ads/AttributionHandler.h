#pragma once
// Connects the install-attribution service on the first frame and reports custom events and purchases.
// The API key is an account setting read at start.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneSlot.h"

namespace engine {
class Services;
}

namespace game {

class AttributionHandler : public engine::Component {
public:
    void Start() override;

    static void MethodWithCustomEvent(const std::string& name);
    static void CompletedAndroidPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                         double unitPrice, const std::string& receipt, const std::string& signature);
    static void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode, int quantity,
                                     double unitPrice, const std::string& transactionId, const std::string& receipt);

private:
    // Where the static reports go: the services of the running scene.
    static inline engine::SceneSlot<engine::Services> services_;
};

} // namespace game
