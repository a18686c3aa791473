#pragma once
// Stand-ins for the platform's services, each behind the interface a real SDK would fill: the
// ad-mediation SDK (house adverts), the attribution and app-events SDKs (an analytics file),
// network reachability and the task facility. The host steps them once a frame on the main thread.
#include "engine/services/AppEventsSdk.h"
#include "engine/services/AttributionSdk.h"
#include "engine/services/EventFile.h"
#include "engine/services/HouseAdSdk.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/TaskFacility.h"

namespace engine {

class Services {
public:
    Services() { houseAds.UseNetwork(&network); }
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Takes the account settings and the house adverts' behaviour.
    void Configure(const ServiceSettings& s) {
        settings = s;
        HouseAds().Configure(s.houseAds);
    }

    // The frame's service step: delayed tasks fall due, then SDK notifications go out.
    void Step(double realSeconds) {
        tasks.Advance(realSeconds);
        houseAdsInUse_->Step(realSeconds);
        localAppEvents.Step();
    }

    AdMediationSdk& Ads() { return *adSdk; }
    // The house adverts being served (and drawn by the panel); a test may put its own in.
    HouseAdSdk& HouseAds() { return *houseAdsInUse_; }
    void UseHouseAds(HouseAdSdk& sdk) {
        sdk.UseNetwork(&network);
        sdk.UseLog(log_);
        houseAdsInUse_ = &sdk;
        adSdk = &sdk;
    }
    // Where the stand-ins write what a real SDK would log.
    void UseLog(Log* log) {
        log_ = log;
        houseAds.UseLog(log);
    }
    AppEventsSdk& AppEvents() { return *appEventsSdk; }
    AttributionSdk& Attribution() { return *attributionSdk; }

    ServiceSettings settings;
    NetworkReachability network;
    EventFile events;
    HouseAdSdk houseAds;
    LocalAppEventsSdk localAppEvents{events};
    LocalAttributionSdk localAttribution{events};
    // What the game talks to; a real SDK may take a stand-in's place.
    AdMediationSdk* adSdk = &houseAds;
    AppEventsSdk* appEventsSdk = &localAppEvents;
    AttributionSdk* attributionSdk = &localAttribution;
    // Last, so it stops before the SDKs its continuations call.
    TaskFacility tasks;

private:
    HouseAdSdk* houseAdsInUse_ = &houseAds;
    Log* log_ = nullptr;
};

} // namespace engine
