/*
 * Turns attribution calls into lines of the analytics file. Each API key gets its own client, made
 * on first request, and all clients write through the one EventFile, so nothing in a line tells
 * which key it came from.
 */
#include "engine/services/AttributionSdk.h"

#include "engine/services/EventFile.h"

namespace engine {

namespace {

class LocalClient : public AttributionClient {
public:
    explicit LocalClient(EventFile& file) : file_(file) {}
    void Connect() override { file_.Write("attribution_connect", "", std::nullopt); }
    void SendEvent(const std::string& name) override { file_.Write("attribution_event", name, std::nullopt); }
    // Receipts and signatures are the store's proof of payment: they stay out of the file.
    void TrackTransaction(const std::string& productId, const std::string& currencyCode, int quantity,
                          double unitPrice, const std::string& transactionId, const std::string&,
                          const std::string&) override {
        file_.Write("attribution_transaction", productId, unitPrice,
                    {{"currency", currencyCode}, {"quantity", quantity}, {"transaction", transactionId}});
    }

private:
    EventFile& file_;
};

} // namespace

AttributionClient& LocalAttributionSdk::GetInstance(const std::string& apiKey) {
    auto& client = clients_[apiKey];
    // A key seen for the first time has just been given a null pointer by operator[]. The map
    // keeps ownership, so the caller's reference lasts as long as this object.
    if (!client) client = std::make_unique<LocalClient>(file_);
    return *client;
}

} // namespace engine
