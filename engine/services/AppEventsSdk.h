#pragma once
// The social network's app-events SDK, and its stand-in that writes every call to the analytics file.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class EventFile;

class AppEventsSdk {
public:
    virtual ~AppEventsSdk() = default;
    virtual bool IsInitialized() const = 0;
    // The callback runs once, on the main thread, when initialisation ends, whether it worked or not.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                             const std::map<std::string, std::string>& parameters = {}) = 0;
};

class LocalAppEventsSdk : public AppEventsSdk {
public:
    explicit LocalAppEventsSdk(EventFile& file) : file_(file) {}

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                     const std::map<std::string, std::string>& parameters = {}) override;

    // Main thread, once a frame: a requested initialisation ends here.
    void Step();
    // A setting for tests: initialisation ends without success.
    bool failInit = false;
    int InitRequests() const { return initRequests_; }

private:
    EventFile& file_;
    bool initialized_ = false;
    int initRequests_ = 0;
    std::vector<std::function<void()>> pending_;
};

} // namespace engine
