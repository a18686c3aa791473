/*
 * Records app events through file_ and delays the completion of Init: callbacks wait in pending_
 * until the next Step.
 */
#include "engine/services/AppEventsSdk.h"

#include "engine/services/EventFile.h"

namespace engine {

void LocalAppEventsSdk::Init(std::function<void()> onInitComplete) {
    ++initRequests_;
    file_.Write("app_events_init", "", std::nullopt);
    // An empty callback becomes one that does nothing, because Step calls each entry unchecked.
    pending_.push_back(onInitComplete ? std::move(onInitComplete) : [] {});
}

void LocalAppEventsSdk::ActivateApp() { file_.Write("activate_app", "", std::nullopt); }

void LocalAppEventsSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                    const std::map<std::string, std::string>& parameters) {
    nlohmann::ordered_json extra = nullptr;
    if (!parameters.empty()) extra = {{"parameters", parameters}};
    file_.Write("app_event", name, valueToSum ? std::optional<double>(*valueToSum) : std::nullopt, extra);
}

void LocalAppEventsSdk::Step() {
    if (pending_.empty()) return;
    // Moved out first, so a callback that calls Init again queues for the next Step. Callbacks run
    // even when failInit is set.
    auto callbacks = std::move(pending_);
    pending_.clear();
    if (!failInit) initialized_ = true;
    for (auto& callback : callbacks) callback();
}

} // namespace engine
