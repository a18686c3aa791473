// What the advert services add to every frame: the service step with both adverts loaded and waiting,
// and one failed load's round trip through the task facility's worker.
#include <benchmark/benchmark.h>

#include "engine/services/Services.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

void BM_ServicesStepIdle(benchmark::State& state) {
    engine::Services services;
    engine::HouseAdSettings s;
    s.loadSeconds = 0;
    services.HouseAds().Configure(s);
    services.Ads().InitializeSdk();
    services.Step(kStep);
    services.Ads().LoadInterstitial("00000000000000a1");
    services.Ads().LoadRewardedAd("00000000000000a2");
    services.Step(kStep);
    for (auto _ : state) services.Step(kStep);
}
BENCHMARK(BM_ServicesStepIdle);

// A 3000 ms delay that falls due at once, run on the worker, then the load it asks for.
void BM_DelayedReloadRoundTrip(benchmark::State& state) {
    engine::Services services;
    services.Ads().InitializeSdk();
    services.Step(kStep);
    auto& sdk = services.Ads();
    for (auto _ : state) {
        services.tasks.Delay(3000, [&sdk] { sdk.LoadInterstitial("00000000000000a1"); });
        services.Step(3.0);
    }
}
BENCHMARK(BM_DelayedReloadRoundTrip);

} // namespace
