#pragma once
// The install-attribution SDK, and its stand-in that writes every call to the analytics file.
// The API key picks the instance; it is never written anywhere.
#include <map>
#include <memory>
#include <string>

namespace engine {

class EventFile;

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void Connect() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    // An empty transaction id or signature is allowed.
    virtual void TrackTransaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                  double unitPrice, const std::string& transactionId, const std::string& receipt,
                                  const std::string& signature) = 0;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    // The same instance for the same key on every call.
    virtual AttributionClient& GetInstance(const std::string& apiKey) = 0;
};

class LocalAttributionSdk : public AttributionSdk {
public:
    explicit LocalAttributionSdk(EventFile& file) : file_(file) {}
    AttributionClient& GetInstance(const std::string& apiKey) override;
    int Instances() const { return static_cast<int>(clients_.size()); }

private:
    EventFile& file_;
    std::map<std::string, std::unique_ptr<AttributionClient>> clients_;
};

} // namespace engine
