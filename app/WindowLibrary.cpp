/*
 * Finds the window's library beside the running binary, looks up its C entry points by name at the
 * moment they are called for, and hands the game's objects to them as pointers.
 */
#include "app/WindowLibrary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace app {

namespace {

constexpr const char* kLibraryName = "libtalent-studio-window.so";

using RunWindowedFn = int (*)(GameSession*, const Options*, const std::chrono::steady_clock::time_point*);
using ShowStartMessageFn = void (*)(const Options*, const std::string*);

// Never closed: SDL's and the GL driver's threads and handlers may outlive the window.
void* Entry(const char* name, std::string& why) {
    const std::string path = WindowLibraryPath();
    // RTLD_NOW binds all functions at once, so a library with an unresolved function fails here
    // with a message and not in the middle of play.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = library ? dlsym(library, name) : nullptr;
    if (!entry) {
        // Covers a failure of either dlopen or dlsym; reading the text also clears it, so it is
        // fetched once.
        const char* error = dlerror();
        why = "cannot open the window (" + path + "): " + (error ? error : "no entry point");
    }
    return entry;
}

} // namespace

std::string WindowLibraryPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kLibraryName;  // the loader's own search then
    return (self.parent_path() / kLibraryName).string();
}

int RunWindowedFromLibrary(GameSession& session, const Options& options, std::chrono::steady_clock::time_point started) {
    std::string why;
    // The compiler cannot check this cast: RunWindowedFn must be kept equal to the exported
    // function's signature by hand.
    const auto run = reinterpret_cast<RunWindowedFn>(Entry("TalentStudioRunWindowed", why));
    if (!run) {
        std::fprintf(stderr, "talent-studio: %s\n", why.c_str());
        session.Quit();  // saves what was loaded, unchanged
        return 3;
    }
    return run(&session, &options, &started);
}

void ShowStartMessageFromLibrary(const Options& options, const std::string& message) {
    std::string why;
    if (const auto show = reinterpret_cast<ShowStartMessageFn>(Entry("TalentStudioShowStartMessage", why)))
        show(&options, &message);
}

} // namespace app
