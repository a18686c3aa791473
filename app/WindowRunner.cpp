/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context. Open brings up the window,
 * context, renderer and sound in that order; Run then loops until a quit, where Pump turns SDL
 * events into fingers, keys and scrolls queued on the host's input, the session steps one frame,
 * and the buffers are swapped. The picture itself is drawn through a callback that Open gives to
 * the host. The host can be replaced during play, so Window keeps only the session and asks it for
 * the host each time. The two C functions at the end are the entry points.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/QuitSignals.h"
#include "app/SdlAudioOutput.h"
#include "game/localization/LocalizationController.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace app {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr float kFixedStep = 1.f / 60.f;
constexpr float kLongestStep = 0.1f;  // after a stall the game catches up at most this much at once
constexpr int kMouseFinger = 0;
constexpr int kTwoFingerA = 1, kTwoFingerB = 2;
constexpr float kTwoFingerSpread = 60.f;  // pixels between the two fingers of a right-drag
// Mouse, right-drag and touch fingers share one range of ids in the game's input. Touches count up
// from 10, so they never meet ids 0 to 2.
constexpr int kFirstTouchFinger = 10;

using Clock = std::chrono::steady_clock;

// Processor time of every thread of the process (the software rasteriser's too), in milliseconds.
double ProcessCpuMs() {
    // User and system time are added: 2 s and 500000 microseconds give 2500 ms. With several
    // threads at work this can grow faster than the clock on the wall.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

std::string LanguageCode() {
    auto* loc = game::LocalizationController::Instance.get();
    return std::string(loc ? game::LocalizationController::CodeOf(loc->CurrentLanguage()) : "en");
}

std::optional<engine::KeyCode> GameKey(SDL_Keycode key) {
    // Relies on the digits being consecutive in both enumerations: SDLK_5 is SDLK_0 + 5 and
    // becomes Alpha0 + 5.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha0) + (key - SDLK_0));
    // SDL places the keypad's 0 after its 9, so the keypad range starts at 1 and 0 has a test of
    // its own.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return engine::KeyCode::Alpha0;
    if (key == SDLK_ESCAPE) return engine::KeyCode::Escape;
    if (key == SDLK_SPACE) return engine::KeyCode::Space;
    return std::nullopt;
}

// The passes' share of all frames and of the slowest twentieth: a steady cost shows in both, a stall
// (an upload, a flush, another process on the cores) only in the slowest.
void ReportParts(const std::vector<double>& frameMs, const std::vector<double>& sceneMs, const std::vector<double>& interfaceMs) {
    // The first ten frames are left out as warm-up. A shorter run still keeps its last frame: with
    // 4 frames the skip is 3.
    const std::size_t skip = std::min<std::size_t>(10, frameMs.size() > 0 ? frameMs.size() - 1 : 0);
    std::vector<std::size_t> order;
    for (std::size_t i = skip; i < frameMs.size(); ++i) order.push_back(i);
    if (order.empty()) return;
    // Indices are sorted and not the times, so the three lists stay matched; they must be equally
    // long. Slowest come first, which lets average(count) take the slowest frames simply by
    // reading from the front.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frameMs[a] > frameMs[b]; });
    const auto average = [&](std::size_t count) {
        double total = 0, scene = 0, ui = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = order[k];
            total += frameMs[i], scene += sceneMs[i], ui += interfaceMs[i];
        }
        const double n = static_cast<double>(count);
        return std::array<double, 4>{total / n, scene / n, ui / n, (total - scene - ui) / n};
    };
    const auto all = average(order.size());
    std::printf("of which the 3D pass %.2f ms and the interface %.2f ms on average\n", all[1], all[2]);
    // At least one frame is taken: 190 frames give the slowest 9, while 12 frames give 1 where the
    // division alone would give 0.
    const auto slow = average(std::max<std::size_t>(1, order.size() / 20));
    std::printf("the slowest 5 %% of frames: %.2f ms, of which the 3D pass %.2f, the interface %.2f and the rest "
                "(the game's step, the swap) %.2f ms on average, against %.2f, %.2f and %.2f for all frames\n",
                slow[0], slow[1], slow[2], slow[3], all[1], all[2], all[3]);
}

class Window {
public:
    Window(GameSession& session, const Options& options) : session_(session), options_(options) {}
    // Also runs after an Open that stopped halfway, so each part is checked before it is let go.
    // The order is the reverse of the making.
    ~Window() {
        renderer_.reset();  // its GL objects go while the context lives
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Stops at the first step that fails, with the reason in error, and leaves what was already
    // made to the destructor. A missing audio device is no failure: it is logged and the game goes
    // on.
    bool Open(std::string& error) {
        sessionReady_ = Clock::now();
        // Has to come before SDL_Init, which is where SDL would install its handlers.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the game's own handlers save first
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start the window system: ") + SDL_GetError();
            return false;
        }
        // SDL reads these attributes when the window and the context are created, so setting them
        // later would have no effect.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // real touches arrive once, as touches
        const int w = options_.sizeSet ? options_.width : kDefaultWidth;
        const int h = options_.sizeSet ? options_.height : kDefaultHeight;
        window_ = SDL_CreateWindow("Talent Studio", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        // epoxy gives the version as major times ten plus minor, so 3.3 is 33 and 4.6 is 46; the
        // division and remainder below take it apart again.
        if (epoxy_gl_version() < 33) {
            error = "OpenGL 3.3 is needed, this machine gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10);
            return false;
        }
        // A timed or captured run draws as fast as it can; play follows the display.
        SDL_GL_SetSwapInterval(options_.frames ? 0 : 1);
        contextReady_ = Clock::now();
        // Needs the context to be current, which SDL_GL_CreateContext has seen to.
        renderer_ = std::make_unique<render::Renderer>();
        if (!renderer_->Init(FindDataDir(options_.dataDir), error)) return false;
        renderer_->SetMeasuring(options_.report);
        rendererReady_ = Clock::now();

        std::string why;
        if (auto out = SdlAudioOutput::Open(why))
            session_.Host().audio.SetOutput(std::move(out));
        else
            session_.Host().log.Write("No audio device, playing silently: " + why);
        // Sets the drawable size, the letterbox and the input's screen size, which Draw and
        // ToScreen depend on, so it comes before the first event or frame.
        Resize();
        session_.Host().SetRenderCallback([this] { Draw(); });
        // A reset or an import starts the studio again on a new host: it takes over the window's sound,
        // picture size and drawing.
        session_.OnNewHost([this](engine::Host& _host) {
            // Why there is no sound was logged when the window opened, so the reason is dropped
            // here. The new host starts without the window's settings, hence the repeat of the
            // three steps above.
            std::string silent;
            if (auto out = SdlAudioOutput::Open(silent)) _host.audio.SetOutput(std::move(out));
            Resize();
            _host.SetRenderCallback([this] { Draw(); });
        });
        return true;
    }

    // Gives the process exit code: 1 for a required screenshot that failed, the session's own code
    // for its error, otherwise 0. A window close, a quit signal, the game's own quit and the frame
    // limit all lead to the same ending below the loop.
    int Run() {
        auto last = Clock::now();
        std::vector<double> frameMs;
        std::vector<double> sceneMs, interfaceMs;
        double cpuAtTenth = 0;
        bool captureAtEnd = false;
        while (!session_.Host().HasQuit() && !QuitSignalled()) {
            // Tested before the step, so a limit of 0 frames runs none.
            if (options_.frames && session_.Host().time.frameCount >= *options_.frames) break;
            Pump();
            // A close request handled in Pump ends the loop before another frame is stepped.
            if (session_.Host().HasQuit()) break;
            const auto now = Clock::now();
            float step = std::chrono::duration<float>(now - last).count();
            last = now;
            // Captures and timed runs step like the headless game, so they come out the same every time.
            if (options_.frames) step = kFixedStep;
            // A stall of 2 s counts as 0.1 s: the game falls behind the clock and does not leap
            // ahead in one huge step.
            step = std::clamp(step, 0.f, kLongestStep);
            const auto begin = Clock::now();
            session_.Frame(step);
            if (session_.Host().HasQuit()) break;
            const bool last_frame = options_.frames && session_.Host().time.frameCount >= *options_.frames;
            // The picture is read from this frame's buffer after the quit has saved: a picture that
            // cannot be made (too big for the memory left) never costs the session.
            if (last_frame && !options_.screenshotPath.empty()) {
                // Leaving here skips the swap, after which the content of the back buffer is
                // undefined. This last frame is therefore also not in the timing lists.
                captureAtEnd = true;
                break;
            }
            // Taken between drawing and swapping, while the back buffer still holds this frame's
            // picture.
            if (wantShot_) {
                wantShot_ = false;
                Capture(NumberedShot(), false);
            }
            // Minimised, the game is paused: nothing to draw, and no hurry.
            if (Minimised() && !options_.frames)
                SDL_Delay(16);
            else
                SDL_GL_SwapWindow(window_);
            if (options_.report) {
                // Waits for the graphics work to finish, so that the time measured includes it. It
                // would slow normal play, so it is done only for a report.
                glFinish();
                frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                sceneMs.push_back(renderer_->Stats().sceneMs);
                interfaceMs.push_back(renderer_->Stats().interfaceMs);
                if (frameMs.size() == 1) firstFrame_ = Clock::now();
                // The starting point for the processor time below: after 110 frames the difference
                // is divided by the 100 that followed.
                if (frameMs.size() == 10) cpuAtTenth = ProcessCpuMs();
            }
        }
        // Each way out of the loop passes here, including a quit signal, which by itself only ends
        // the loop.
        session_.Quit();
        session_.WriteDump();
        if (captureAtEnd) Capture(options_.screenshotPath, true);
        if (options_.report) {
            Report(frameMs);
            ReportParts(frameMs, sceneMs, interfaceMs);
            if (frameMs.size() > 10)
                std::printf("processor time per frame, all threads: %.2f ms\n",
                            (ProcessCpuMs() - cpuAtTenth) / static_cast<double>(frameMs.size() - 10));
            const struct mallinfo2 heap = mallinfo2();
            // Blocks from the heap proper and those mapped singly are counted apart by mallinfo2;
            // large blocks would be missed without hblkhd.
            std::printf("heap in use: %.1f MB\n", static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0));
        }
        // Looked at before the session's error, so when both are set the exit code is 1 and only
        // the picture's message is printed.
        if (!captureError_.empty()) {
            std::fprintf(stderr, "talent-studio: %s\n", captureError_.c_str());
            return 1;
        }
        if (!session_.Error().empty()) {
            std::fprintf(stderr, "talent-studio: %s\n", session_.Error().c_str());
            return session_.ErrorExitCode();
        }
        return 0;
    }

    Clock::time_point started = Clock::now();

private:
    void Resize() {
        // The drawable is in pixels, the window in its own units. On a high-density display a
        // window 540 wide may have 1080 pixels, a scale of 2. The game is told the size of the
        // letterboxed picture, not of the window.
        SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
        int winW = 1, winH = 1;
        SDL_GetWindowSize(window_, &winW, &winH);
        pixelScale_ = winW > 0 ? static_cast<float>(drawW_) / static_cast<float>(winW) : 1.f;
        picture_ = render::LetterBox(drawW_, drawH_);
        session_.Host().input.SetScreenSize(picture_.width, picture_.height);
    }

    // A window point (top-left origin, window units) as a point of the game's screen (bottom-left origin).
    glm::vec2 ToScreen(float x, float y) const { return WindowToScreen({x, y}, pixelScale_, picture_, drawH_); }

    // A button held while the window went away never comes up here: its finger is cancelled instead.
    void ReleaseFingers() {
        auto& input = session_.Host().input;
        if (leftDown_) input.QueueFingerCancel(kMouseFinger);
        if (rightDown_) {
            input.QueueFingerCancel(kTwoFingerA);
            input.QueueFingerCancel(kTwoFingerB);
        }
        for (const auto& [sdl, finger] : fingers_) input.QueueFingerCancel(finger);
        // With the flags cleared, a button release that still arrives later is ignored by Pump and
        // the finger does not end twice.
        leftDown_ = rightDown_ = false;
        fingers_.clear();
        nextFinger_ = kFirstTouchFinger;
    }

    void SetPaused(bool paused) {
        auto& host = session_.Host();
        // Minimising can bring more than one event; the test keeps the host from being paused or
        // resumed twice in a row.
        if (host.IsPaused() != paused) host.Pause(paused);
    }

    // Empties SDL's queue before each step. On a quit or close it returns at once and the events
    // behind it are left unread.
    void Pump() {
        auto& host = session_.Host();
        auto& input = host.input;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: host.Quit(); return;
            case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                // As on a phone: out of sight the game is in the background and stops; a window that
                // only lost the focus is still seen and keeps running, saved in case it is killed.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A game already paused is left alone, since the second call would otherwise
                    // wake a minimised one.
                    if (!host.IsPaused()) {
                        SetPaused(true);
                        SetPaused(false);
                    }
                    ReleaseFingers();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SetPaused(true);
                    ReleaseFingers();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    // The window's present state decides and not the event, so gaining focus while
                    // still hidden does not resume the game.
                    if (!Minimised()) SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: Resize(); break;
                case SDL_WINDOWEVENT_CLOSE: host.Quit(); return;
                }
                break;
            case SDL_KEYDOWN:
                // A key held down counts as one press.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F12) {
                    wantShot_ = true;
                } else if (e.key.keysym.sym == SDLK_F11) {
                    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    // The size is taken over at once, so the events that follow in this same Pump
                    // are already converted with the new scale.
                    Resize();
                } else if (auto key = GameKey(e.key.keysym.sym)) {
                    input.QueueKeyDown(*key);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes out of touches are dropped here and below; the
                // finger cases handle the touch itself.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.QueueFingerDown(kMouseFinger, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    leftDown_ = true;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    const glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    // A right press at x 200 puts fingers at 170 and 230. Both move by the same
                    // amount while dragging, so their distance stays 60 and the gesture is a
                    // two-finger drag with no pinch in it.
                    input.QueueFingerDown(kTwoFingerA, p - glm::vec2(kTwoFingerSpread * 0.5f, 0.f));
                    input.QueueFingerDown(kTwoFingerB, p + glm::vec2(kTwoFingerSpread * 0.5f, 0.f));
                    rightDown_ = true;
                }
                break;
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (leftDown_) input.QueueFingerMove(kMouseFinger, p);
                if (rightDown_) {
                    input.QueueFingerMove(kTwoFingerA, p - glm::vec2(kTwoFingerSpread * 0.5f, 0.f));
                    input.QueueFingerMove(kTwoFingerB, p + glm::vec2(kTwoFingerSpread * 0.5f, 0.f));
                }
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Only a press that was queued can be lifted: one that began outside the window,
                // or was cancelled by ReleaseFingers, has no finger to end.
                if (e.button.button == SDL_BUTTON_LEFT && leftDown_) {
                    input.QueueFingerUp(kMouseFinger, p);
                    leftDown_ = false;
                } else if (e.button.button == SDL_BUTTON_RIGHT && rightDown_) {
                    input.QueueFingerUp(kTwoFingerA);
                    input.QueueFingerUp(kTwoFingerB);
                    rightDown_ = false;
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                input.QueueScroll(e.wheel.preciseY);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int winW = 1, winH = 1;
                SDL_GetWindowSize(window_, &winW, &winH);
                // SDL gives touches as fractions of the window, while ToScreen expects window
                // units: 0.5 across a window 540 wide is 270.
                const glm::vec2 p = ToScreen(e.tfinger.x * static_cast<float>(winW), e.tfinger.y * static_cast<float>(winH));
                // Gives a touch not seen before the next free id and finds the old one for a known
                // touch, so a finger keeps its id from down to up.
                auto [it, fresh] = fingers_.try_emplace(e.tfinger.fingerId, nextFinger_);
                if (fresh) ++nextFinger_;
                if (e.type == SDL_FINGERDOWN) {
                    input.QueueFingerDown(it->second, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    input.QueueFingerMove(it->second, p);
                } else {
                    input.QueueFingerUp(it->second, p);
                    fingers_.erase(it);
                    // Ids start again at 10 only when no touch is left, so two fingers held at
                    // once never share one.
                    if (fingers_.empty()) nextFinger_ = kFirstTouchFinger;
                }
                break;
            }
            default: break;
            }
        }
    }

    void Draw() {
        // Keeps the renderer idle while nothing can be seen, even if the host still calls the
        // callback.
        if (Minimised()) return;
        renderer_->Draw(session_.Host().scene, drawW_, drawH_, picture_, LanguageCode());
    }
    bool Minimised() const { return SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN); }

    // A failed --screenshot fails the run; a failed F12 picture is only logged.
    void Capture(const std::string& path, bool mustWrite) {
        // All drawing must be complete before the pixels are read.
        glFinish();
        std::string error;
        bool written = false;
        try {
            written = render::WriteScreenshot(path, drawW_, drawH_, error);
        } catch (const std::bad_alloc&) {
            // The memory a picture needs grows with the drawable, so the message names its size.
            // The exception ends here and the session goes on.
            error = "not enough memory for a picture of " + std::to_string(drawW_) + " x " + std::to_string(drawH_) +
                    " pixels; " + path + " was not written";
        }
        if (written)
            session_.Host().log.Write("Screenshot written to " + path);
        else if (mustWrite)
            captureError_ = error;
        else
            session_.Host().log.Write(error);
    }

    // F12's pictures: "shot.png" gives shot-1.png, shot-2.png...; without --screenshot, beside the save.
    std::string NumberedShot() {
        std::filesystem::path base = options_.screenshotPath.empty()
                                         ? std::filesystem::path(options_.savePath.empty() ? engine::PreferenceStore::DefaultPath()
                                                                                           : options_.savePath)
                                                   .parent_path() /
                                               "screenshot.png"
                                         : std::filesystem::path(options_.screenshotPath);
        base.replace_filename(base.stem().string() + "-" + std::to_string(++shots_) + base.extension().string());
        return base.string();
    }

    void Report(const std::vector<double>& ms) const {
        if (ms.empty()) return;
        // Leaves out the same first frames as ReportParts, so both speak of the same set; at least
        // one frame always remains.
        std::vector<double> sorted(ms.begin() + std::min<std::ptrdiff_t>(10, static_cast<std::ptrdiff_t>(ms.size()) - 1), ms.end());
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : sorted) sum += v;
        const double mean = sum / static_cast<double>(sorted.size());
        // With 190 times the 95th percentile is entry 190 * 95 / 100 = 180 of the ascending list,
        // counted from 0. The min keeps the index inside the list.
        const auto percentile = [&](std::size_t p) { return sorted[std::min(sorted.size() - 1, sorted.size() * p / 100)]; };
        const auto& r = renderer_->Stats();
        // Each figure counts from the start of the program, so they are cumulative: the renderer's
        // time includes the loading and the window before it.
        const auto since = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - started).count(); };
        std::printf("first frame drawn %.0f ms after start (game loaded %.0f ms, window and GL context %.0f ms, "
                    "renderer %.0f ms)\n",
                    since(firstFrame_), since(sessionReady_), since(contextReady_), since(rendererReady_));
        std::printf("%zu frames at %dx%d: mean %.2f ms (%.0f fps), 95th percentile %.2f ms, 99th percentile %.2f ms; "
                    "%zu solids, %zu shadows, %d draw calls\n",
                    sorted.size(), drawW_, drawH_, mean, 1000.0 / mean, percentile(95), percentile(99), r.solids,
                    r.shadows, r.drawCalls);
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }

    // Session and options are only borrowed and must outlive the window.
    GameSession& session_;
    const Options& options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<render::Renderer> renderer_;
    int drawW_ = 1, drawH_ = 1;
    float pixelScale_ = 1.f;
    render::Viewport picture_;
    bool leftDown_ = false, rightDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = kFirstTouchFinger;
    std::string captureError_;
    bool wantShot_ = false;
    int shots_ = 0;
    Clock::time_point sessionReady_, contextReady_, rendererReady_, firstFrame_;
};

} // namespace

// Scales to pixels, takes off the letterbox bars and turns y upwards. With scale 2, a drawable
// 1920 high and a picture 1720 high at y 100, a window y of 50 is pixel 100; the upper bar is 100
// too, so fromTop is 0 and the result is 1720, the picture's top. Points on the bars give values
// outside the picture; nothing is clamped.
glm::vec2 WindowToScreen(glm::vec2 window, float pixelScale, render::Viewport picture, int drawableHeight) {
    const float x = window.x * pixelScale - static_cast<float>(picture.x);
    const float fromTop = window.y * pixelScale - static_cast<float>(drawableHeight - picture.y - picture.height);
    return {x, static_cast<float>(picture.height) - fromTop};
}

void ShowStartMessage(const Options& options, const std::string& message) {
    // The box waits until someone closes it, which would hang a run of a fixed number of frames.
    if (options.frames) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Talent Studio", message.c_str(), nullptr);
    SDL_Quit();
}

int RunWindowed(GameSession& session, const Options& options, std::chrono::steady_clock::time_point started) {
    Window window(session, options);
    // Replaces the window's own creation time, so the report counts from the caller's start and
    // includes the loading before it.
    window.started = started;
    std::string error;
    if (!window.Open(error)) {
        std::fprintf(stderr, "talent-studio: %s\n", error.c_str());
        session.Quit();  // saves what was loaded, unchanged
        return 3;
    }
    return window.Run();
}

} // namespace app

// What the game binary finds in the window's library.
extern "C" int TalentStudioRunWindowed(app::GameSession* session, const app::Options* options,
                                       const std::chrono::steady_clock::time_point* started) {
    // C linkage keeps the name unmangled, as the lookup by name needs. All three pointers are
    // dereferenced at once and must not be null; the objects stay the caller's.
    return app::RunWindowed(*session, *options, *started);
}

extern "C" void TalentStudioShowStartMessage(const app::Options* options, const std::string* message) {
    app::ShowStartMessage(*options, *message);
}
