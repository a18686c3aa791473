#include "app/WindowLibrary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace app {

namespace {

constexpr const char* kLibraryName = "libtalent-studio-window.so";
constexpr const char* kEntryPoint = "TalentStudioRunWindowed";

using RunWindowedFn = int (*)(GameSession*, const Options*, const std::chrono::steady_clock::time_point*);

} // namespace

std::string WindowLibraryPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kLibraryName;  // the loader's own search then
    return (self.parent_path() / kLibraryName).string();
}

int RunWindowedFromLibrary(GameSession& session, const Options& options, std::chrono::steady_clock::time_point started) {
    const std::string path = WindowLibraryPath();
    // Never closed: SDL's and the GL driver's threads and handlers may outlive the window.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto run = library ? reinterpret_cast<RunWindowedFn>(dlsym(library, kEntryPoint)) : nullptr;
    if (!run) {
        const char* why = dlerror();
        std::fprintf(stderr, "talent-studio: cannot open the window (%s): %s\n", path.c_str(), why ? why : "no entry point");
        session.Quit();  // saves what was loaded, unchanged
        return 3;
    }
    return run(&session, &options, &started);
}

} // namespace app
