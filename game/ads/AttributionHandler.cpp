/*
 * Connects to the attribution service in Start and sends events and purchases through static
 * methods, which need no component pointer. They share the services slot that Start claims, so a
 * report made before then is silently dropped.
 */
#include "game/ads/AttributionHandler.h"

#include "engine/core/Host.h"

namespace game {

void AttributionHandler::Start() {
    services_.Claim(&host().services, scene());
    services_->Attribution().GetInstance(services_->settings.attributionKey).Connect();
    // The studio is the only scene: the object lives for the whole run as it is.
}

void AttributionHandler::MethodWithCustomEvent(const std::string& name) {
    if (!services_) return;
    services_->Attribution().GetInstance(services_->settings.attributionKey).SendEvent(name);
}

// Android purchases carry a signature and no transaction id, so the fifth argument of
// TrackTransaction is left empty.
void AttributionHandler::CompletedAndroidPurchase(const std::string& productId, const std::string& currencyCode,
                                                  int quantity, double unitPrice, const std::string& receipt,
                                                  const std::string& signature) {
    if (!services_) return;
    services_->Attribution()
        .GetInstance(services_->settings.attributionKey)
        .TrackTransaction(productId, currencyCode, quantity, unitPrice, "", receipt, signature);
}

// The iOS counterpart fills the transaction id and leaves the last argument, the signature, empty;
// the receipt stays sixth in both.
void AttributionHandler::CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                                              int quantity, double unitPrice, const std::string& transactionId,
                                              const std::string& receipt) {
    if (!services_) return;
    services_->Attribution()
        .GetInstance(services_->settings.attributionKey)
        .TrackTransaction(productId, currencyCode, quantity, unitPrice, transactionId, receipt, "");
}

} // namespace game
