// Drawing the studio's interface at the phone's full 1080 x 1920, in English and in Chinese, into an
// offscreen framebuffer: the labels laid out, the quads batched and sent, and (with the wait) drawn.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/Host.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/ResourceStore.h"
#include "game/Game.h"
#include "render/ui/UiRenderer.h"

namespace {

constexpr int kW = 1080, kH = 1920;

// The hidden 64 x 64 window only carries the GL context; drawing goes to a kW x kH renderbuffer.
// Any failure on the way leaves gl null, which BM_UiDraw checks.
struct Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    GLuint fbo = 0, color = 0;
    Context() {
        // Must come before SDL_Init, which picks the driver. The final 0 keeps a driver already
        // set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("ui bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) gl = SDL_GL_CreateContext(window);
        if (!gl) return;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    }
};

// Built on the first call and shared by every benchmark here, so SDL and the context are set up
// once.
Context& Gl() {
    static Context context;
    return context;
}

// A studio on in-memory preferences, so no run depends on a save. The stores are declared before
// the host because it is constructed from them.
struct Studio {
    engine::PreferenceStore prefs = engine::PreferenceStore::InMemory();
    engine::ResourceStore resources{TS_DATA_DIR "/Resources"};
    std::unique_ptr<engine::Host> host;

    explicit Studio(const std::string& language) {
        host = std::make_unique<engine::Host>(prefs, resources, 5);
        host->systemLanguage = language;
        host->input.SetScreenSize(kW, kH);
        std::ifstream in(TS_DATA_DIR "/Scenes/Studio.json");
        std::stringstream text;
        text << in.rdbuf();
        engine::ComponentRegistry registry;
        game::RegisterComponents(registry);
        engine::LoadScene(host->scene, registry, "Studio.json", text.str());
        host->Awake();
        // 120 steps of 1/60 s: two seconds of game time pass before anything is timed.
        for (int i = 0; i < 120; ++i) host->Frame(1.f / 60.f);
    }
    ~Studio() {
        // The host goes first, while the stores it was built with still exist.
        host.reset();
    }
};

void BM_UiDraw(benchmark::State& state, const char* language, bool wait) {
    // This first call to Gl() also makes the context current, which must happen before the
    // renderer's Init.
    if (!Gl().gl) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    Studio studio(language);
    render::UiRenderer ui;
    std::string error;
    if (!ui.Init(TS_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Gl().fbo);
    // Only this loop is timed. The scene does not advance inside it, so each iteration draws the
    // same moment.
    for (auto _ : state) {
        ui.Draw(studio.host->scene, 0, 0, kW, kH, language);
        // glFinish blocks until the drawing is complete; without it the time covers little more
        // than handing over the commands.
        if (wait) glFinish();
    }
}
BENCHMARK_CAPTURE(BM_UiDraw, en_submit, "en", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UiDraw, zh_submit, "zh", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UiDraw, en_drawn, "en", true)->Unit(benchmark::kMicrosecond);

} // namespace
