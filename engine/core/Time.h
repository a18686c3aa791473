#pragma once
// Game time as the components see it. Scaled time drives the game; real time ignores the time scale.

namespace engine {

struct Time {
    float deltaTime = 0.f;          // scaled seconds of this frame
    float unscaledDeltaTime = 0.f;  // real seconds of this frame
    float timeScale = 1.f;
    double time = 0.0;              // scaled seconds since the scene started
    double unscaledTime = 0.0;      // real seconds since the scene started
    long frameCount = 0;            // frames begun so far; the first frame is 1

    void Advance(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = realSeconds * timeScale;
        unscaledTime += realSeconds;
        time += deltaTime;
        ++frameCount;
    }
    // A frame in which the game does not run: no scaled time passes.
    void AdvancePaused(float realSeconds) {
        unscaledDeltaTime = realSeconds;
        deltaTime = 0.f;
        unscaledTime += realSeconds;
        ++frameCount;
    }
};

} // namespace engine
