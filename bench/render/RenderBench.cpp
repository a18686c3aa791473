// The windowed game's cost: one whole frame of the full studio (every room bought, a full team) drawn at
// 540 x 960, the game's step and both passes included, and the time from starting the game to its first
// frame on screen. Offscreen through EGL, so no display is needed; for the software renderer on two
// cores run it as
//   LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/render_benchmarks
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/GameSession.h"
#include "bench/support/FullStudioSave.h"
#include "render/Renderer.h"

namespace {

constexpr int kW = 540, kH = 960;
constexpr int kWarmFrames = 600;  // the team walks out to its equipment first

class Window {
public:
    static Window& Get() {
        static Window w;
        return w;
    }
    bool ok = false;

private:
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        ok = context_ != nullptr;
    }
    ~Window() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

struct DrawnSession {
    explicit DrawnSession(const std::filesystem::path& dir) {
        auto options = bench::SessionOptions(dir);
        options.width = kW;
        options.height = kH;
        session = std::make_unique<app::GameSession>(options);
        if (!session->Start()) throw std::runtime_error(session->Error());
        std::string error;
        if (!renderer.Init(app::FindDataDir(""), error)) throw std::runtime_error(error);
        session->Host().SetRenderCallback(
            [this] { renderer.Draw(session->Host().scene, kW, kH, render::LetterBox(kW, kH), "en"); });
    }
    void Frame() {
        session->Frame(bench::kStep);
        glFinish();
    }
    render::Renderer renderer;
    std::unique_ptr<app::GameSession> session;
};

void BM_FullStudioFrame(benchmark::State& state) {
    if (!Window::Get().ok) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    const auto dir = bench::ScratchDir("render-frame");
    bench::MakeFullStudioSave(dir);
    DrawnSession s(dir);
    for (int i = 0; i < kWarmFrames; ++i) s.Frame();
    for (auto _ : state) s.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["solids"] = static_cast<double>(s.renderer.Stats().solids);
}
BENCHMARK(BM_FullStudioFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

// Loading the save, the tables and the scene, the renderer's start and the first frame drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!Window::Get().ok) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    const auto dir = bench::ScratchDir("render-start");
    bench::MakeFullStudioSave(dir);
    for (auto _ : state) {
        DrawnSession s(dir);
        s.Frame();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
